#pragma once

#include <QString>

// Where the program runs and which configuration it works with. The main window owns one for
// the run; the configuration files, the chooser and the library check read and set it. Folders
// are paths of this machine with a trailing "/".
struct ProgramState
{
    QString ProgramFolder;
    QString DefaultConfigsFolder; // the common documents' "Ovra/Velmar/Cfg/"
    QString ConfigsFolder;
    QString ConfigName; // file name of the active configuration with ".cfg"; empty until chosen
    bool ShowConfigDialog = true;
    bool StartupAborted = false;

    QString ConfigurationPath() const { return ConfigsFolder + ConfigName; }
    // The template of new configurations and of keys a configuration leaves out.
    QString TemplatePath() const { return ProgramFolder + QStringLiteral("_new.cf_"); }
    // The configuration taken when the settings file names none: the sample base map when the
    // configurations folder has it. Start-up and the chooser show the same one.
    QString FallbackConfigName() const;
};

inline const QString VersionName = QStringLiteral("Velmar v2.5");
inline const QString ReleaseSuffix = QStringLiteral(".6");
// The full version without the program's name: "2.5.6".
QString VersionNumber();
