/*
 * Resolves folder paths in two steps: an environment variable wins when it is set and not empty,
 * otherwise a fixed path or one from QStandardPaths is used. The variables are read at every call,
 * so a change takes effect at once, while the fallback temp folder is chosen once per process.
 * Redirected paths come back as given apart from trailing slashes, and just the temp folder is
 * created here.
 */
#include "platform/specialfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct FolderRule
{
    SpecialFolder folder;
    const char* variable;
};

constexpr FolderRule kRules[] = {
    {SpecialFolder::Documents, "VELMAR_DOCUMENTS_DIR"},
    {SpecialFolder::AppData, "VELMAR_APPDATA_DIR"},
    {SpecialFolder::LocalAppData, "VELMAR_LOCAL_APPDATA_DIR"},
    {SpecialFolder::CommonAppData, "VELMAR_COMMON_APPDATA_DIR"},
    {SpecialFolder::CommonDocuments, "VELMAR_COMMON_DOCUMENTS_DIR"},
    {SpecialFolder::ProgramFiles, "VELMAR_PROGRAM_FILES_DIR"},
    {SpecialFolder::CommonProgramFiles, "VELMAR_COMMON_PROGRAM_FILES_DIR"},
    {SpecialFolder::Windows, "VELMAR_WINDOWS_DIR"},
    {SpecialFolder::System, "VELMAR_SYSTEM_DIR"},
};

QString withoutTrailingSeparator(QString path)
{
    // The size check keeps the root: "/tmp//" becomes "/tmp", but "/" stays "/".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString firstLocation(QStandardPaths::StandardLocation location, bool last = false)
{
    const QStringList paths = QStandardPaths::standardLocations(location);
    if (paths.isEmpty())
        return {};
    // Qt lists the user's own location first and the system ones after it, so the last entry is
    // the shared one. With XDG_DATA_DIRS at its default that is /usr/share.
    return last ? paths.last() : paths.first();
}

QString defaultPath(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::Documents:
    case SpecialFolder::CommonDocuments:
        return firstLocation(QStandardPaths::DocumentsLocation);
    case SpecialFolder::AppData:
        return firstLocation(QStandardPaths::GenericConfigLocation);
    case SpecialFolder::LocalAppData:
        return firstLocation(QStandardPaths::GenericDataLocation);
    case SpecialFolder::CommonAppData:
        return firstLocation(QStandardPaths::GenericDataLocation, true);
    case SpecialFolder::ProgramFiles:
        return QStringLiteral("/opt");
    case SpecialFolder::CommonProgramFiles:
        return QStringLiteral("/usr/local/share");
    case SpecialFolder::Windows:
        return QStringLiteral("/etc");
    case SpecialFolder::System:
        return QStringLiteral("/usr/bin");
    }
    return {};
}

// The folder is ours only when it is a real directory owned by this user; then it is made private.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link fails the directory test below even when
    // it leads to a folder of this user.
    if (lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    // A mode such as 0755 is tightened to 0700; the folder is refused when that fails.
    return (st.st_mode & 0777) == 0700 || chmod(path.constData(), 0700) == 0;
}

} // namespace

QString specialFolderPath(SpecialFolder folder)
{
    for (const FolderRule& rule : kRules) {
        if (rule.folder == folder) {
            const QString redirected = qEnvironmentVariable(rule.variable);
            if (!redirected.isEmpty())
                return withoutTrailingSeparator(redirected);
        }
    }
    return withoutTrailingSeparator(defaultPath(folder));
}

QString programFolder()
{
    const QString redirected = qEnvironmentVariable("VELMAR_PROGRAM_DIR");
    if (!redirected.isEmpty())
        return withoutTrailingSeparator(redirected);
    // applicationDirPath needs the application object, so a call made before it exists gets the
    // current directory.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

QString tempFolder()
{
    const QString redirected = qEnvironmentVariable("VELMAR_TEMP_DIR");
    if (!redirected.isEmpty()) {
        QDir().mkpath(redirected);
        return withoutTrailingSeparator(redirected);
    }
    const QString path = QDir::tempPath() + QStringLiteral("/velmar-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(path);
    // The result is left unchecked because mkdir also fails when the folder exists from an earlier
    // call; isPrivateFolder judges both cases.
    mkdir(native.constData(), 0700);
    if (isPrivateFolder(native))
        return path;
    // Someone else holds the name: take a fresh private folder for this run.
    static const QString fallback = [] {
        QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/velmar-XXXXXX"));
        // mkdtemp writes the chosen name over the X's in place, so templ holds the real path
        // afterwards.
        return mkdtemp(templ.data()) ? QFile::decodeName(templ) : QDir::tempPath();
    }();
    return fallback;
}

} // namespace platform
