/*
 * Assembles the main window from its helpers and takes it through start-up, changes of
 * configuration and shutdown. The constructor only builds and connects; the first show queues
 * FormShow, and startUp then finds the configurations folder, checks that a CAD answers and loads
 * a configuration, with any failure leading to abortStartup. Closing saves first and releases the
 * CAD last, so a refused save leaves a working window. The flags m_started, m_shutDown and
 * m_historyExists keep these steps from running twice or touching what is not there. The short
 * accessors at the end let the helpers read the option controls.
 */
#include "mainwindow/velmarfrm.h"

#include "common/numbers.h"

#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/commandlineswitches.h"
#include "cadbridge/state/operationframe.h"
#include "common/appinifile.h"
#include "common/controlstates.h"
#include "common/dialogservice.h"
#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/ovgrid.h"
#include "common/paths.h"
#include "common/screenplacement.h"
#include "common/shfolders.h"
#include "definitions/k1codelist.h"
#include "mainwindow/cfgf.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/coordinatestab.h"
#include "mainwindow/coordsexportfrm.h"
#include "mainwindow/designfiles.h"
#include "mainwindow/elementimporthost.h"
#include "mainwindow/filehistory.h"
#include "mainwindow/heighttexts.h"
#include "mainwindow/surveycalculations.h"
#include "platform/specialfolders.h"
#include "tools/closeline/closelinefrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

const QString kFrameStartup = QStringLiteral("STARTUP");

// Folders are joined with file names by plain concatenation, hence the closing slash. An empty
// folder would become "/", the root, so findConfigsFolder tests for empty before calling.
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The settings file open for one piece of work.
struct AppIniScope
{
    // The destructor closes the settings file however the block is left. AppIni() may still be
    // null inside the scope, so it is tested before its object is used.
    AppIniScope() { OpenAppIni(); }
    ~AppIniScope() { CloseAppIni(); }
};

} // namespace

// Nothing here talks to the CAD or loads a configuration: that waits for startUp, which can fail
// and close the window. The helpers receive references to one another, so the order in which the
// class declares these members matters.
TVelmarFrm::TVelmarFrm(QWidget* parent)
    : QMainWindow(parent)
    , ODG(new TOvGrid)
    , m_table(ODG->gridModel(), m_state)
    , m_options(new ConfigOptions)
    , m_catalogue(m_table, *this, m_activationRelay)
    , m_definitionsFiles(m_table, m_catalogue, *this)
    , m_configurationFiles(m_program, *m_options, m_table, m_catalogue, m_definitionsFiles)
    , m_libraryCheck(m_program, *m_options, m_configurationFiles)
    , m_chooser([this](ProgramState& program, const QString& loaded) {
        // The leading "::" picks the free function; the member of the same name goes through
        // m_chooser itself.
        return ::ChooseConfiguration(program, loaded, this);
    })
{
    setObjectName(QStringLiteral("VelmarFrm"));
    m_activation = &m_engine;
    // The name of the definitions file is passed as a function because it changes with the
    // configuration; the host asks for the current one.
    m_importHost = std::make_unique<MainImportHost>(*this, m_table, *this, m_engine,
                                                    [this] { return ObjDefFileName(); });
    m_engine.SetElementImportHost(m_importHost.get());
    // FormCreate
    QApplication::setApplicationName(VersionName + ReleaseSuffix);
    setWindowTitle(VersionName + ReleaseSuffix);
    m_tempBaseName = GetTempFileNameEx();

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(false);
    createDrawingTab();
    createDefinitionsTab();
    createOptionsTab();
    setCentralWidget(PageControl1);
    StatusBar2 = new QStatusBar;
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    setStatusBar(StatusBar2);
    createToolbars();
    createMenus();
    connectOptionHandlers();
    m_coordinatesTab = new CoordinatesTab(*this);
    new SurveyCalculations(*this); // a child of the window
    new HeightTexts(*this);        // a child of the window
    // FileHistory takes the menu by reference, so createMenus must have run before this.
    m_fileHistory = new FileHistory(*MenuFileHistory, *this);
    m_designFiles = new DesignFileCommands(*this);
    m_draftingTools.setPointLabels(&m_pointLabels);
    m_draftingTools.setDescriptionHost(m_descriptionHost);
    // Reads the box at each question, so a change of the option needs no further notice to the
    // tools.
    m_draftingTools.context().decimalSeparatorDot = [this] {
        return m_options->CheckBoxDecimalSeparatorDot->isChecked();
    };
    m_draftingTools.setGridGenerator([this] { Generatorsiatki1Click(); });
    connectSpecialTools();
    m_closeLineFrm = new TCloseLineFrm(this);
    m_coordsExportFrm = new TCoordsExportFrm(this);

    // The view settings belong to the window's controls, so the configuration files call back here
    // to store and fetch them.
    m_configurationFiles.SaveViewSettings = [this](platform::ProfileFile& ini) { SaveViewSettings(ini); };
    m_configurationFiles.LoadViewSettings = [this](const platform::ProfileFile& ini) { LoadViewSettings(ini); };
    m_catalogue.history().onChanged = [this] { rebuildHistoryMenu(); };

    // The first argument is the program itself; applyCommandLine looks only at what follows.
    m_arguments = QCoreApplication::arguments().mid(1);
    resize(338, 435);
    qApp->installEventFilter(new WindowsOnMainScreen(this));
}

// Null brings back the built-in engine, so m_activation is never null. The window does not take
// ownership of what is set.
void TVelmarFrm::setActivation(DefinitionActivation* activation)
{
    m_activation = activation ? activation : &m_engine;
}

// Inside the lambda m_activation is read when the work runs, so a replacement made by
// setActivation is honoured.
void TVelmarFrm::Activation::ActivateDefinition(int row)
{
    // The engine and the labels its user commands place read the options as the controls
    // stand now.
    m_frm.activationOptions();
    m_frm.labelOptions();
    m_frm.runAtCommandBoundary([this, row] { m_frm.m_activation->ActivateDefinition(row); });
}

TVelmarFrm::~TVelmarFrm()
{
    // Goes first, while the window's other members still exist.
    m_exchangeWiring.reset();
    // A window destroyed without being closed still lets go of the CAD.
    if (!m_shutDown && m_started) {
        // From here ElementHistory gives null. A window that was never started skips this branch,
        // as it has not reached for the CAD; one closed normally did this work in FormClose.
        m_historyExists = false;
        if (vkLinkOpen)
            vkDisconnect();
        vkReleaseCadLink();
    }
}

// Used for both restoring and saving, so a control added here is covered at start-up and at
// closing.
QList<QObject*> TVelmarFrm::startupControls() const
{
    return {EditHistoryScheme, CheckBoxAcSmartTextEnable, CheckBoxSetPrefTextDialog,
            CheckBoxHideUndefinedDefs};
}

void TVelmarFrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    keepOnScreen();
    // Start-up may open dialogs and wait for the CAD, so it is left to the event loop instead of
    // running inside the show event.
    if (!m_started)
        QTimer::singleShot(0, this, &TVelmarFrm::FormShow);
}

void TVelmarFrm::FormShow()
{
    if (m_started)
        return;
    // Set before the work and not after it: dialogs within startUp run their own event loops,
    // where another queued FormShow could arrive.
    m_started = true;
    if (!startUp())
        abortStartup();
}

// The flag also makes FormCloseQuery skip its question, so the aborted program closes without
// asking.
void TVelmarFrm::abortStartup()
{
    m_program.StartupAborted = true;
    // Closed from the event loop: the start-up may run inside a show.
    QTimer::singleShot(0, this, &QWidget::close);
}

// DefaultConfigsFolder keeps the shared documents path even if no such folder exists, while
// ConfigsFolder falls back to "Cfg/" beside the program. The fallback is not checked here; startUp
// does that after the stored setting had its say.
void TVelmarFrm::findConfigsFolder()
{
    const QString documents = GetSpecialFolder(CSIDL_COMMON_DOCUMENTS);
    const QString defaultFolder =
        documents.isEmpty() ? QString() : withSlash(documents) + QStringLiteral("Ovra/Velmar/Cfg/");
    m_program.DefaultConfigsFolder = defaultFolder;
    m_program.ConfigsFolder = defaultFolder;
    if (defaultFolder.isEmpty() || !QFileInfo(defaultFolder).isDir())
        m_program.ConfigsFolder = m_program.ProgramFolder + QStringLiteral("Cfg/");
}

// The order matters: the folder comes from the settings before it is tested, the CAD is set up
// before it is contacted, and the configuration is loaded last. False means that the program must
// close.
bool TVelmarFrm::startUp()
{
    m_program.ProgramFolder = withSlash(platform::programFolder());
    m_historyExists = false;
    PageControlOpcje->setCurrentWidget(TabSheetKonfiguracja);
    PageControl1->setCurrentWidget(TabSheetKreslenie);
    if (m_program.StartupAborted)
        return false;

    findConfigsFolder();
    bool addOns = false;
    {
        const AppIniScope ini;
        m_program.ShowConfigDialog = AppIniReadBool(kFrameStartup, QStringLiteral("showcfgdialog"), true);
        // A stored folder counts only if it still exists; otherwise the one from findConfigsFolder
        // stays.
        const QString stored = LocalPath(AppIniReadString(kFrameStartup, QStringLiteral("configspath2"), m_program.ConfigsFolder));
        if (!stored.isEmpty() && QFileInfo(stored).isDir())
            m_program.ConfigsFolder = stored;
        DirectoryEditConfigsPath->setText(QDir::toNativeSeparators(m_program.ConfigsFolder));
        m_program.ConfigsFolder = withSlash(m_program.ConfigsFolder);
        if (AppIni())
            RestoreControlStates(*AppIni(), startupControls());
        addOns = AppIniReadBool(kFrameStartup, QStringLiteral("Dodatki"), false);
    }
    if (!addOns)
        removeAddOnItems();

    if (!QFileInfo(m_program.ConfigsFolder).isDir()) {
        DialogService::current().showMessage(MessageRequest(
            LangMsg(QStringLiteral("MainMsgNoConfigs"),
                    QStringLiteral("Nie znaleziono folderu z konfiguracjami. Zainstaluj ponownie program Velmar.")),
            MsgDlgType::Error, mbOK));
        return false;
    }

    // The permitted CAD kinds and the choice from the command line must be in place before
    // vkInitialize looks for a CAD.
    AllowCadKinds();
    applyCommandLine();
    vkInitialize();
    if (!vkConnected)
        return false; // the bridge has told the user why
    if (vkCadKind != CadKind::Ustn7 && !vkUseOle) {
        DialogService::current().showMessage(MessageRequest(
            LangMsg(QStringLiteral("MainMsgNoOle"),
                    QStringLiteral("Ustawienia systemowe spowodowały ograniczenie funkcjonalności programu.\n"
                                   "Skontaktuj się z producentem programu w celu rozwiązania problemu.")),
            MsgDlgType::Warning, mbOK));
    }
    // The link served to check that a CAD is there and what it can do; it is not held while the
    // user chooses a configuration.
    vkDisconnect();

    m_catalogue.history().ClearHistory();
    // From now on ElementHistory hands out the entries instead of null.
    m_historyExists = true;
    m_program.ConfigName.clear();
    if (!chooseAndLoad())
        return false;
    // The restored state of the box is put into effect by calling its handler directly, and only
    // when it is on; the handler after it runs in both states.
    if (CheckBoxSetPrefTextDialog->isChecked())
        CheckBoxSetPrefTextDialogClick();
    // The easier text of the AutoCAD family follows its box from the start.
    CheckBoxAcSmartTextEnableClick();
    m_state.SelectionPath[0] = DefinitionRows::Root;
    return true;
}

void TVelmarFrm::AllowCadKinds()
{
    vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
}

// Any argument first makes Ustn the assumed kind. "USTN7" replaces it, "USTNXM" keeps it and sets
// the sub-version, and any other first word hands the whole list to the bridge.
void TVelmarFrm::applyCommandLine()
{
    if (m_arguments.isEmpty())
        return;
    vkCadKind = CadKind::Ustn;
    const QString first = m_arguments.first();
    if (first == QLatin1String("USTN7"))
        vkCadKind = CadKind::Ustn7;
    else if (first == QLatin1String("USTNXM"))
        vkCadSubVersion = CadSubVersion::UstnXM;
    else
        vkApplyCadCommandLine(m_arguments);
}

// Either asks the user or takes the name stored in the settings, with a fallback when none is
// stored. False comes only from a cancelled choice; a configuration that fails to load still gives
// true and shows in the label.
bool TVelmarFrm::chooseAndLoad()
{
    if (m_program.ShowConfigDialog) {
        BeginCadInteraction(false);
        const QString chosen = m_chooser(m_program, QString());
        EndCadInteraction(true);
        if (chosen.isEmpty())
            return false;
        m_program.ConfigName = chosen;
    } else {
        const AppIniScope ini;
        m_program.ConfigName =
            AppIniReadString(kFrameStartup, QStringLiteral("config"), m_program.FallbackConfigName());
    }
    loadChosenConfiguration();
    return true;
}

// Expects ConfigName to be set already. Both start-up and later changes come through here, so the
// libraries, categories and label are brought up to date in the same order.
void TVelmarFrm::loadChosenConfiguration(bool checkLibraries)
{
    m_configurationFiles.LoadConfiguration();
    if (!m_options->EditObjDefFile->text().isEmpty())
        m_lastSeedFile.clear();
    afterConfigurationLoaded();
    if (checkLibraries)
        m_libraryCheck.CheckCadLibraries();
    showCategories();
    // Drops a four-character extension: "plan.cfg" is shown as "plan". The minimum protects names
    // shorter than four characters, as chopped may not take more than the string holds.
    const QString description = m_configurationFiles.ConfigurationLoaded()
                                    ? m_program.ConfigName.chopped(qMin<qsizetype>(4, m_program.ConfigName.size()))
                                    : QStringLiteral("(nie wczytano)");
    LabelConfiguration->setText(QStringLiteral("Konfiguracja: ") + description);
}

// The current configuration is saved before the choice. If that save is refused or the choice is
// cancelled, the loaded configuration stays.
void TVelmarFrm::Zmianakonfiguracji1Click()
{
    if (!m_configurationFiles.SaveConfigurationIfChanged())
        return;
    BeginCadInteraction(false);
    const QString chosen = ChooseConfiguration();
    EndCadInteraction(true);
    if (chosen.isEmpty())
        return;
    m_program.ConfigName = chosen;
    loadChosenConfiguration();
}

QString TVelmarFrm::ChooseConfiguration()
{
    // A configuration that failed to load is not the loaded one.
    return m_chooser(m_program, m_configurationFiles.ConfigurationLoaded() ? m_program.ConfigName : QString());
}

// The same change without a question to the user; false means that the save was refused and
// nothing changed. The name is taken as given, and whether it could be loaded is not part of the
// result.
bool TVelmarFrm::ChangeConfiguration(const QString& name, bool checkLibraries)
{
    if (!m_configurationFiles.SaveConfigurationIfChanged())
        return false;
    m_program.ConfigName = name;
    loadChosenConfiguration(checkLibraries);
    return true;
}

bool TVelmarFrm::FormCloseQuery()
{
    if (!CheckBoxCloseQuery->isChecked() || m_program.StartupAborted)
        return true;
    return DialogService::current().showMessage(MessageRequest(
               QStringLiteral("Zamknąć program?"), MsgDlgType::Confirmation, mbOKCancel)) == mrOk;
}

// Returns false to keep the window open, which happens only when saving the configuration is
// refused. By then the start-up settings are written but nothing is released, so work can go on. A
// second call after success does nothing.
bool TVelmarFrm::FormClose()
{
    if (m_shutDown)
        return true;
    {
        const AppIniScope ini;
        // Only an existing folder is stored, so a mistyped path leaves the earlier setting. The
        // running program keeps its ConfigsFolder; the new one is read at the next start.
        const QString typed = LocalPath(DirectoryEditConfigsPath->text());
        if (!typed.isEmpty() && QFileInfo(typed).isDir())
            AppIniWriteString(kFrameStartup, QStringLiteral("configspath2"), QDir::toNativeSeparators(typed));
        if (AppIni())
            SaveControlStates(*AppIni(), startupControls());
        AppIniWriteBool(kFrameStartup, QStringLiteral("showcfgdialog"), m_program.ShowConfigDialog);
    }
    if (!m_configurationFiles.SaveConfigurationIfChanged())
        return false;

    // What exists is freed; a start-up stopped early has made less of it.
    m_catalogue.history().ClearHistory();
    m_historyExists = false;
    m_attributeWindow.reset();
    // An open link is disconnected before the bridge lets go of the CAD altogether.
    if (vkLinkOpen)
        vkDisconnect();
    vkReleaseCadLink();
    m_shutDown = true;
    return true;
}

void TVelmarFrm::closeEvent(QCloseEvent* event)
{
    // The question comes first: if the user declines, FormClose is not reached and nothing is
    // saved. The closed signal is sent only when both agree.
    if (!FormCloseQuery() || !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

bool TVelmarFrm::HideUndefinedDefs() const { return CheckBoxHideUndefinedDefs->isChecked(); }
bool TVelmarFrm::AutoFirstElm() const { return m_options->CheckBoxAutoFirstElm->isChecked(); }
void TVelmarFrm::SetAutoFirstElm(bool on) { m_options->CheckBoxAutoFirstElm->setChecked(on); }
void TVelmarFrm::SetDrawingTabVisible(bool visible)
{
    // Hidden while the catalogue is walked or an import works, which may hide it again inside;
    // shown again at the end, the page that was current before comes back.
    if (!visible) {
        // Only the outermost hiding remembers the page, and does so before the tab goes, since
        // hiding the current tab makes another one current.
        if (m_drawingTabHidings++ == 0)
            m_pageBeforeHiding = PageControl1->currentWidget();
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheetKreslenie), false);
        return;
    }
    // Hide, hide, show, show counts 1, 2, 1, 0: the first show returns here and the second brings
    // the tab back. A show without a hiding passes through and leaves the current page alone, as
    // none is remembered.
    if (m_drawingTabHidings > 0 && --m_drawingTabHidings > 0)
        return;
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetKreslenie), true);
    if (m_pageBeforeHiding)
        PageControl1->setCurrentWidget(m_pageBeforeHiding);
    m_pageBeforeHiding = nullptr;
}
QString TVelmarFrm::HistoryScheme() const { return EditHistoryScheme->text(); }
QString TVelmarFrm::LayerNameScheme() const { return m_options->EditLayerNameScheme->text(); }
bool TVelmarFrm::LevelDelSpaces() const { return m_options->CheckBoxLevelDelSpaces->isChecked(); }
bool TVelmarFrm::LevelDelDia() const { return m_options->CheckBoxLevelDelDia->isChecked(); }
bool TVelmarFrm::AcLevelDelSpaces() const { return m_options->CheckBoxAcLevelDelSpaces->isChecked(); }
bool TVelmarFrm::AcLevelDelDia() const { return m_options->CheckBoxAcLevelDelDia->isChecked(); }
QString TVelmarFrm::ObjDefFileName() const { return m_options->EditObjDefFile->text(); }
void TVelmarFrm::SetObjDefFileName(const QString& fileName) { m_options->EditObjDefFile->setText(fileName); }
void TVelmarFrm::ClearHistory()
{
    m_catalogue.history().ClearHistory();
}

// Null before start-up has set up the history and again after closing, so callers must test it.
// The pointer leads to the live list, not to a copy.
const QList<THistElm>* TVelmarFrm::ElementHistory() const
{
    return m_historyExists ? &m_catalogue.history().entries() : nullptr;
}

// Adds the user's choice of decimal separator to the free function; without the "::" the name
// would mean this method.
QString TVelmarFrm::FormatNumber(int decimals, double value) const
{
    return ::FormatNumber(decimals, value, m_options->CheckBoxDecimalSeparatorDot->isChecked());
}
