/*
 * Finds a Python that can import ezdxf by trying the import in a child process, and runs test
 * scripts with it. The result is not cached, so each runOracle call probes again.
 */
#include "tests/support/pythonoracle.h"

#include <QProcess>

namespace {

QString scriptFolder()
{
    // The variable names the source root, hence the added "/tests"; without it the parent of the
    // compiled-in fixtures folder is used.
    const QByteArray source = qgetenv("VELMAR_SOURCE_DIR");
    return source.isEmpty() ? QStringLiteral(VELMAR_FIXTURES_DIR "/..")
                            : QString::fromLocal8Bit(source) + QStringLiteral("/tests");
}

} // namespace

QString pythonWithEzdxf()
{
    // The system's python first: the ezdxf package of the distribution belongs to it.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0) {
            return python;
        }
    }
    return {};
}

int runOracle(const QString& script, const QStringList& arguments, QString* output)
{
    QProcess process;
    // Error text, such as a traceback, thus reaches the caller's output too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(pythonWithEzdxf(),
                  QStringList{scriptFolder() + QLatin1Char('/') + script} + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Lets the killed process end before its QProcess is destroyed.
        process.waitForFinished();
        *output = QStringLiteral("timed out");
        return -1;
    }
    *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}
