#pragma once

#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QString>

#include <functional>

class ConfigOptions;
class DefinitionsFiles;
class DefinitionTable;
class Catalogue;
struct ProgramState;
namespace platform {
class ProfileFile;
}

// Loading the active configuration into the option controls and saving it when it changed.
// The template supplies every key the configuration leaves out. A configuration that could not
// be read is never offered for saving, so that the template's values cannot replace it.
class ConfigurationFiles
{
public:
    ConfigurationFiles(ProgramState& program, ConfigOptions& options, DefinitionTable& table,
                       Catalogue& catalogue, DefinitionsFiles& definitions);
    ~ConfigurationFiles();
    ConfigurationFiles(const ConfigurationFiles&) = delete;
    ConfigurationFiles& operator=(const ConfigurationFiles&) = delete;

    // Loads ProgramState::ConfigName. A missing, unreadable or damaged file is reported (the
    // controls then hold the template's values) and false is returned; the definitions and
    // dictionaries are loaded in every case.
    bool LoadConfiguration();
    // Offers to save a changed configuration; false only when the user cancels or the file
    // could not be written (the close is then refused and nothing is lost).
    bool SaveConfigurationIfChanged();
    // The symbol scale from the design's resolution: the units of resolution per master unit
    // over the cell library's resolution, when "Dopasuj skalę symboli..." is ticked.
    void UpdateCellScaleFactor();
    // True when the active configuration was read from its file.
    bool ConfigurationLoaded() const { return m_loaded; }

    // The configuration follows the K-1 instruction (its name says so).
    static bool IsK1Name(const QString& configName);

    bool K1Mode = false;
    QString ElmHelpFolder;
    QString CadResourceFolder;
    double TextRescale = 1.0;
    double SymbolRescale = 1.0;
    double GlobalRescale = 1.0;
    double CellScaleFactor = 1.0;
    // The GML rule caches may be reused: set by a load of the definitions, cleared by any edit
    // of the definitions table other than the working row.
    bool RulesCacheValid = false;
    QList<QPair<QString, QString>> ColumnOverrides;

    // The main window's view settings (size, lists, tabs, band, toolbars): in the configuration
    // when "Zapisz ustawienia wyglądu w konfiguracji" is ticked, in the settings file otherwise.
    std::function<void(platform::ProfileFile&)> SaveViewSettings;
    std::function<void(const platform::ProfileFile&)> LoadViewSettings;

private:
    enum class FileCheck { Good, Missing, Unreadable, Damaged };
    static FileCheck checkConfigurationFile(const QString& path);
    // A map scale that is no positive number is replaced by 1:1000, which is then used, and said.
    void checkMapScale();
    void restoreFromConfiguration(const QString& path);
    void loadDefinitions();
    void setCadResourceFolder();
    bool isChanged(const QString& path) const;
    bool writeConfiguration(const QString& path, bool controls, bool view);
    void viewIntoSettingsFile();
    void loadViewSettings(const QString& path);
    // The drawing engine's symbol scale: 1, or from the design's resolution on MicroStation.
    void UpdateCellScale();

    ProgramState& m_program;
    ConfigOptions& m_options;
    DefinitionTable& m_table;
    Catalogue& m_catalogue;
    DefinitionsFiles& m_definitions;
    bool m_loaded = false;
    QList<QMetaObject::Connection> m_tableWatch;
};
