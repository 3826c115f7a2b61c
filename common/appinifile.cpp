/*
 * Finds the program's settings file and reads or writes single keys through one shared
 * ProfileFile. Each key function creates an AppIniUse, which opens the file if it is closed and
 * closes it again on return. A caller with many keys to handle can bracket them with OpenAppIni()
 * and CloseAppIni(), and the calls between then share the open object. The path comes from
 * SetProgramPath(), so that has to run before the first opening.
 */
#include "common/appinifile.h"

#include "common/paths.h"
#include "common/shfolders.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

QString g_programPath;
std::unique_ptr<platform::ProfileFile> g_appIni;

QString sectionOrOther(const QString& section)
{
    return section.isEmpty() ? QStringLiteral("Other") : section;
}

// Opens the shared object for the length of one call when nobody holds it open.
class AppIniUse
{
public:
    // Remembers whether this object did the opening, so that the destructor leaves a file opened
    // by an outer caller open.
    AppIniUse()
        : m_opened(OpenAppIni())
    {
    }
    ~AppIniUse()
    {
        if (m_opened)
            CloseAppIni();
    }
    // A copy would carry the same flag and close the file a second time.
    AppIniUse(const AppIniUse&) = delete;
    AppIniUse& operator=(const AppIniUse&) = delete;

    platform::ProfileFile& ini() const { return *AppIni(); }

private:
    bool m_opened;
};

} // namespace

void SetProgramPath(const QString& path)
{
    // A relative path is resolved now, so a later change of the current directory does not move
    // the settings file.
    g_programPath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString ProgramPath()
{
    return g_programPath;
}

QString GetAppIniFileName()
{
    const QString program = ProgramPath();
    const QString folder = ExtractFilePath(program);
    const QString iniName = FileNameNoExt(program) + QStringLiteral(".ini");
    if (QFileInfo::exists(folder + iniName))
        return folder + iniName;

    const QString localAppData = GetSpecialFolder(CSIDL_LOCAL_APPDATA);
    if (localAppData.isEmpty())
        return folder + iniName;
    QString settingsFolder = localAppData + QStringLiteral("/Ovra/");
    if (!QFileInfo(settingsFolder).isDir())
        QDir().mkpath(settingsFolder);
    // Looks again because mkpath may have failed; the program's own folder then serves instead.
    if (!QFileInfo(settingsFolder).isDir())
        settingsFolder = folder;
    return settingsFolder + iniName;
}

bool OpenAppIni()
{
    if (g_appIni)
        return false;
    // The file name is worked out at this moment only; a program path set while the file is open
    // takes effect at the next opening.
    g_appIni = std::make_unique<platform::ProfileFile>(GetAppIniFileName());
    return true;
}

void CloseAppIni()
{
    // Destroys the object, so pointers obtained from AppIni() must not be used afterwards.
    g_appIni.reset();
}

platform::ProfileFile* AppIni()
{
    // Null while the file is closed.
    return g_appIni.get();
}

QString AppIniReadString(const QString& section, const QString& key, const QString& defaultValue)
{
    const AppIniUse use;
    return use.ini().readString(sectionOrOther(section), key, defaultValue);
}

void AppIniWriteString(const QString& section, const QString& key, const QString& value)
{
    const AppIniUse use;
    use.ini().writeString(sectionOrOther(section), key, value);
}

bool AppIniReadBool(const QString& section, const QString& key, bool defaultValue)
{
    const AppIniUse use;
    return use.ini().readBool(sectionOrOther(section), key, defaultValue);
}

void AppIniWriteBool(const QString& section, const QString& key, bool value)
{
    const AppIniUse use;
    use.ini().writeBool(sectionOrOther(section), key, value);
}

int AppIniReadInteger(const QString& section, const QString& key, int defaultValue)
{
    const AppIniUse use;
    return use.ini().readInteger(sectionOrOther(section), key, defaultValue);
}

void AppIniWriteInteger(const QString& section, const QString& key, int value)
{
    const AppIniUse use;
    use.ini().writeInteger(sectionOrOther(section), key, value);
}

void AppIniDeleteKey(const QString& section, const QString& key)
{
    const AppIniUse use;
    use.ini().deleteKey(sectionOrOther(section), key);
}
