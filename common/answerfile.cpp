/*
 * Clears old answer files before a request and afterwards waits for the companion file that
 * signals a finished answer.
 */
#include "common/answerfile.h"

#include "common/waitforfile.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool removeIfThere(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return true;
    // A file that vanished by other means after the first check still counts as removed.
    return QFile::remove(fileName) || !QFileInfo::exists(fileName);
}

} // namespace

bool DeleteStaleAnswerFile(const QString& answerFile, const QString& companionFile)
{
    // Both removals run before the results are combined, since && on the calls would skip the
    // companion when the first failed.
    const bool answerGone = removeIfThere(answerFile);
    const bool companionGone = removeIfThere(companionFile);
    return answerGone && companionGone;
}

bool WaitForAnswerWithCompanion(const QString& answerFile, const QString& companionFile,
                                const QString& infoText, int showMode, int seconds,
                                const QString& timeoutText)
{
    const int arrived = WaitForFile(companionFile, 2, infoText, showMode, seconds, timeoutText);
    QFile::remove(companionFile);
    return arrived > 0 && QFileInfo(answerFile).isFile();
}
