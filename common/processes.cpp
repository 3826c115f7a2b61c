/*
 * Opens programs, documents, folders and addresses by handing them to the shared process launcher.
 * RunProgram sorts its target into an address, an existing path or a name on the search path, then
 * starts it directly or leaves it to xdg-open. The code it returns is what OpenFailureMessage
 * turns into text for the user.
 */
#include "common/processes.h"

#include "common/clock.h"
#include "common/paths.h"
#include "platform/processlauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr int kStarted = 33;
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;

bool isAddress(const QString& file)
{
    const QUrl url(file);
    // A one-letter scheme is taken for a drive letter: "C:/plans/a.txt" parses with the scheme "c"
    // and so stays a path. "file:" URLs are treated as paths too.
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

} // namespace

int RunProgram(const QString& file, const QString& parameters, const QString& folder,
               int /*showCommand: windows are shown the desktop's way*/)
{
    platform::ProcessLauncher& launcher = platform::ProcessLauncher::instance();
    const QString workingFolder = folder.isEmpty() ? QString() : LocalPath(folder);
    if (isAddress(file))
        return launcher.start(QStringLiteral("xdg-open"), {file}, workingFolder) ? kStarted
                                                                                 : kNoAssociation;
    QString local = LocalPath(file);
    QFileInfo info(local);
    if (!info.exists()) {
        // The name is searched as the caller gave it, so a bare command name can still be found.
        const QString onPath = QStandardPaths::findExecutable(file);
        if (onPath.isEmpty())
            return kFileNotFound;
        local = onPath;
        // The old info describes the path that did not exist; the check below needs the program
        // found.
        info = QFileInfo(local);
    }
    // Folders carry the execute permission as well, hence isFile. The parameters are used only in
    // this branch; a document or folder is opened without them.
    if (info.isFile() && info.isExecutable())
        return launcher.start(local, QProcess::splitCommand(parameters), workingFolder)
                   ? kStarted
                   : kNoAssociation;
    return launcher.start(QStringLiteral("xdg-open"), {local}, workingFolder) ? kStarted
                                                                              : kNoAssociation;
}

QString OpenFailureMessage(const QString& target, int result)
{
    if (result == kFileNotFound)
        return QStringLiteral("Nie znaleziono pliku ani folderu „%1”.").arg(target);
    return QStringLiteral("Nie można otworzyć „%1”: nie udało się uruchomić programu xdg-open "
                          "(pakiet xdg-utils).")
        .arg(target);
}

bool ShowInExplorer(const QString& fileName)
{
    const QString local = LocalPath(fileName);
    if (!QFileInfo::exists(local))
        return false;
    // The file managers of this desktop open a folder; the file's folder stands for "/select,".
    return platform::ProcessLauncher::instance().start(
        QStringLiteral("xdg-open"), {QFileInfo(local).absolutePath()}, QString());
}

bool IsWow64(QString& message)
{
    message = QStringLiteral("Process is NOT running on Wow64");
    return false;
}

void SleepMs(int milliseconds)
{
    Clock::current().sleepMs(milliseconds);
}
