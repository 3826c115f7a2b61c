#pragma once

#include "definitions/elementhistory.h"
#include "common/ovgridmodel.h"
#include "definitions/catalogue.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitionsfiles.h"
#include "definitions/definitiontable.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/configurationfiles.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionsfilehost.h"
#include "definitions/definitionstate.h"
#include "mainwindow/programstate.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class ConfigOptions;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

// The main window: its life from start-up (the configurations folder, the start-up keys of the
// settings file, the command line, the CAD link, the choice and load of a configuration) to
// shutdown (the start-up keys written back, a changed configuration offered for saving, the
// link released). A start-up stopped at any step shuts down cleanly.
class TVelmarFrm : public QMainWindow, public DefinitionOptions, public DefinitionsFileHost
{
    Q_OBJECT
public:
    explicit TVelmarFrm(QWidget* parent = nullptr);
    ~TVelmarFrm() override;

    // The start-up; runs once, after the window is first shown.
    void FormShow();
    // "Koniec" and the window's close: the confirmation and the shutdown.
    bool FormCloseQuery();
    bool FormClose();
    // "Wybór konfiguracji...".
    void Zmianakonfiguracji1Click();

    ProgramState& program() { return m_program; }
    ConfigurationFiles& configurationFiles() { return m_configurationFiles; }
    DefinitionTable& definitionTable() { return m_table; }
    Catalogue& catalogue() { return m_catalogue; }
    ConfigOptions* options() { return m_options; }
    const QList<THistElm>* ElementHistory() const { return m_elementHistory.get(); }
    bool shutDown() const { return m_shutDown; }
    // The run's temporary base name (no extension); the rule caches add their endings.
    const QString& TempBaseName() const { return m_tempBaseName; }

    // The program's arguments (without the program itself); the process's by default.
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    // The configuration chooser of the start-up and of the menu; the real one by default.
    using Chooser = std::function<QString(ProgramState&, const QString& loadedName)>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    // DefinitionOptions
    bool HideUndefinedDefs() const override;
    bool AutoFirstElm() const override;
    void SetAutoFirstElm(bool on) override;
    void SetDrawingTabVisible(bool visible) override;
    QString HistoryScheme() const override;
    QString LayerNameScheme() const override;
    bool LevelDelSpaces() const override;
    bool LevelDelDia() const override;
    bool AcLevelDelSpaces() const override;
    bool AcLevelDelDia() const override;
    // DefinitionsFileHost
    QString ConfigurationsFolder() const override { return m_program.ConfigsFolder; }
    QString ActiveConfigurationName() const override { return m_program.ConfigName; }
    QString ObjDefFileName() const override;
    void SetObjDefFileName(const QString& fileName) override;
    void ClearHistory() override;

    QTabWidget* PageControl1;
    QWidget* TabSheetKreslenie;
    QWidget* TabSheetKonfiguracja;
    QComboBox* CBe1;
    QLabel* LabelConfiguration;
    QLineEdit* DirectoryEditConfigsPath;
    QLineEdit* EditHistoryScheme;
    QCheckBox* CheckBoxAcSmartTextEnable;
    QCheckBox* CheckBoxSetPrefTextDialog;
    QCheckBox* CheckBoxHideUndefinedDefs;
    QCheckBox* CheckBoxCloseQuery;

signals:
    // The window closed after its shutdown.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool startUp();
    void abortStartup();
    void findConfigsFolder();
    void applyCommandLine();
    bool chooseAndLoad();
    void loadChosenConfiguration();
    void showCategories();
    QList<QObject*> startupControls() const;

    ProgramState m_program;
    DefinitionState m_state;
    TOvGridModel m_grid;
    DefinitionTable m_table{m_grid, m_state};
    ResolvingActivation m_activation{m_table};
    ConfigOptions* m_options;
    Catalogue m_catalogue;
    DefinitionsFiles m_definitionsFiles;
    ConfigurationFiles m_configurationFiles;
    CadLibraryCheck m_libraryCheck;
    std::unique_ptr<QList<THistElm>> m_elementHistory;
    QStringList m_arguments;
    Chooser m_chooser;
    QString m_tempBaseName;
    bool m_started = false;
    bool m_shutDown = false;
};
