/*
 * Pipes lines through a command line program, allowing 10 seconds for its start and 60 for its
 * end.
 */
#include "tests/support/projprogram.h"

#include <QProcess>
#include <QStandardPaths>

QString RunProjProgram(const QString& program, const QStringList& arguments, const QStringList& lines)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(lines.join(u'\n').toLatin1() + '\n');
    // The end of input tells the program that no more points follow; without it, it could wait
    // until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromLatin1(process.readAllStandardOutput());
}
