/*
 * Runs a script in a child process and measures wall time, interpreter start-up included.
 */
#include "bench/support/ezdxfrun.h"

#include <QElapsedTimer>
#include <QProcess>

std::optional<double> EzdxfSeconds(const QString& script, const QStringList& arguments)
{
    static const QString python = QStringLiteral("/usr/bin/python3");
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(python, QStringList{QStringLiteral(VELMAR_BENCH_DIR "/") + script} + arguments);
    // -1 waits without a time limit; false also covers a process that could not start.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return double(timer.nsecsElapsed()) / 1e9;
}
