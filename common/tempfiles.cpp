/*
 * Keeps a list of temporary files in the settings file, so that they can be deleted even by a
 * later run. Registering writes a numbered path entry and, under the same section and number, an
 * owner entry with the process id. Deleting walks one section, skips entries owned by another
 * running instance and drops both entries once the file is gone. Name reservations are separate:
 * they live only in memory until FinalizeTempFiles() removes their files.
 */
#include "common/tempfiles.h"

#include "common/appinifile.h"

#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

const QString kNewSection = QStringLiteral("NewTmpFiles");
const QString kOldSection = QStringLiteral("OldTmpFiles");
const QString kOwnersSection = QStringLiteral("TmpFileOwners");

std::vector<QString> g_reservations;

QString ownerKey(const QString& section, const QString& key)
{
    // The section is part of the key because both lists number their entries independently:
    // "NewTmpFiles:3" and "OldTmpFiles:3" belong to different files.
    return section + u':' + key;
}

QString executableOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

// Another instance of this program that is still running.
bool isOtherLiveInstance(const QString& ownerText)
{
    bool ok = false;
    const qint64 pid = ownerText.toLongLong(&ok);
    if (!ok || pid <= 0 || pid == qint64(getpid()))
        return false;
    // Signal 0 sends nothing and only tests whether the process exists; EPERM means that it does
    // but may not be signalled by us.
    if (kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // The system can give the id of an ended process to an unrelated program, so the executables
    // are compared as well.
    const QString theirs = executableOf(pid);
    return !theirs.isEmpty() && theirs == executableOf(getpid());
}

int highestKey(const platform::ProfileFile& ini, const QString& section)
{
    // Keys that are not numbers are ignored; an empty section gives 0, so numbering starts at 1.
    int highest = 0;
    for (const QString& key : ini.readSection(section)) {
        bool ok = false;
        const int n = key.toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return highest;
}

} // namespace

void RegisterTempFile(const QString& fileName, int mode)
{
    const QString section = mode == 1 ? kOldSection : kNewSection;
    const bool opened = OpenAppIni();
    platform::ProfileFile& ini = *AppIni();
    // Numbered after the highest entry, so entries left by earlier runs are never overwritten.
    const QString key = QString::number(highestKey(ini, section) + 1);
    ini.writeString(section, key, fileName);
    ini.writeString(kOwnersSection, ownerKey(section, key), QString::number(getpid()));
    if (opened)
        CloseAppIni();
}

void DeleteTempFiles(const QString& section)
{
    platform::ProfileFile ini(GetAppIniFileName());
    for (const auto& [key, path] : ini.readSectionValues(section)) {
        // An entry without an owner reads as an empty text, which does not count as a live
        // instance, so its file is deleted.
        const QString owner = ini.readString(kOwnersSection, ownerKey(section, key), QString());
        if (isOtherLiveInstance(owner))
            continue;
        const QFileInfo info(path);
        // Only plain files (or links) are ours to delete; a folder of that name is left alone.
        if (info.isFile() || info.isSymLink())
            QFile::remove(path);
        // A file that was already missing loses its entry too. isSymLink() is needed because
        // exists() is false for a link whose target is gone.
        const QFileInfo after(path);
        if (!after.exists() && !after.isSymLink()) {
            ini.deleteKey(section, key);
            ini.deleteKey(kOwnersSection, ownerKey(section, key));
        }
    }
}

void InitTempFiles()
{
    DeleteTempFiles(kOldSection);
    DeleteTempFiles(kNewSection);
}

void FinalizeTempFiles()
{
    DeleteTempFiles(kNewSection);
    for (const QString& name : g_reservations)
        QFile::remove(name);
    g_reservations.clear();
}

void KeepTempNameReservation(const QString& fileName)
{
    g_reservations.push_back(fileName);
}
