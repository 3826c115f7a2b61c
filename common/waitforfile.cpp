/*
 * Waits in two stages: a blocking poll that sleeps between checks, then a modal window that goes
 * on checking by timer. Both stages use the same arrival test, so they agree on when the answer is
 * there.
 */
#include "common/waitforfile.h"

#include "common/clock.h"
#include "common/language.h"
#include "common/waitfrm.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

constexpr int kExistsPollMs = 10;
constexpr int kContentPollMs = 700;

} // namespace

bool FileHasArrived(const QString& fileName, int mode)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return false;
    if (mode == 1)
        return true;
    // A file that cannot be opened yet is still being written.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char first = 0;
    return file.read(&first, 1) == 1;
}

int WaitForFile(const QString& fileName, int mode, const QString& infoText, int showMode,
                int seconds, const QString& timeoutText)
{
    Clock& clock = Clock::current();
    // With seconds 5 the silent stage lasts about 4000 ms. The widening to 64 bits comes before
    // the multiplication, so large values do not overflow there.
    const qint64 deadline = clock.nowMs() + qint64(seconds - 1) * 1000;
    const int result = mode == 1 ? 1 : 2;
    const int pollMs = mode == 1 ? kExistsPollMs : kContentPollMs;
    do {
        if (FileHasArrived(fileName, mode))
            return result;
        clock.sleepMs(pollMs);
    } while (clock.nowMs() <= deadline && showMode != 0);
    if (showMode == 2)
        return 0;

    TWaitFrm window;
    GlobalLanguage().Translate();
    window.Info->setText(infoText);
    window.prepare(fileName, mode, showMode, seconds, timeoutText);
    // Closing the window by its title bar leaves waitResult() at 0.
    return window.exec() == TWaitFrm::AbortResult ? 0 : window.waitResult();
}
