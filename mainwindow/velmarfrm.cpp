#include "mainwindow/velmarfrm.h"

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
#include "common/paths.h"
#include "common/shfolders.h"
#include "mainwindow/cfgf.h"
#include "mainwindow/configoptions.h"
#include "platform/specialfolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kStartup = QStringLiteral("STARTUP");

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The settings file open for one piece of work.
struct AppIniScope
{
    AppIniScope() { OpenAppIni(); }
    ~AppIniScope() { CloseAppIni(); }
};

} // namespace

TVelmarFrm::TVelmarFrm(QWidget* parent)
    : QMainWindow(parent)
    , m_options(new ConfigOptions)
    , m_catalogue(m_table, *this, m_activation)
    , m_definitionsFiles(m_table, m_catalogue, *this)
    , m_configurationFiles(m_program, *m_options, m_table, m_catalogue, m_definitionsFiles)
    , m_libraryCheck(m_program, *m_options, m_configurationFiles)
    , m_chooser([this](ProgramState& program, const QString& loaded) {
        return ChooseConfiguration(program, loaded, this);
    })
{
    setObjectName(QStringLiteral("VelmarFrm"));
    // FormCreate
    QApplication::setApplicationName(VersionName + ReleaseSuffix);
    setWindowTitle(VersionName + ReleaseSuffix);
    m_tempBaseName = GetTempFileNameEx();

    QMenu* file = menuBar()->addMenu(QStringLiteral("Plik"));
    QAction* choose = file->addAction(QStringLiteral("Wybór konfiguracji..."));
    choose->setObjectName(QStringLiteral("Zmianakonfiguracji1"));
    connect(choose, &QAction::triggered, this, &TVelmarFrm::Zmianakonfiguracji1Click);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("Koniec"));
    quit->setObjectName(QStringLiteral("Koniec1"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheetKreslenie = new QWidget;
    TabSheetKreslenie->setObjectName(QStringLiteral("TabSheetKreslenie"));
    auto* drawing = new QVBoxLayout(TabSheetKreslenie);
    LabelConfiguration = new QLabel;
    LabelConfiguration->setObjectName(QStringLiteral("LabelConfiguration"));
    LabelConfiguration->setWordWrap(true);
    CBe1 = new QComboBox;
    CBe1->setObjectName(QStringLiteral("CBe1"));
    drawing->addWidget(LabelConfiguration);
    drawing->addWidget(new QLabel(QStringLiteral("Kategoria:")));
    drawing->addWidget(CBe1);
    drawing->addStretch();
    PageControl1->addTab(TabSheetKreslenie, QStringLiteral("Kreślenie"));

    TabSheetKonfiguracja = new QWidget;
    TabSheetKonfiguracja->setObjectName(QStringLiteral("TabSheetKonfiguracja"));
    auto* settings = new QVBoxLayout(TabSheetKonfiguracja);
    auto* program = new QGroupBox(QStringLiteral("Program"));
    auto* form = new QFormLayout(program);
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    DirectoryEditConfigsPath = named(new QLineEdit, "DirectoryEditConfigsPath");
    form->addRow(QStringLiteral("Folder konfiguracji:"), DirectoryEditConfigsPath);
    EditHistoryScheme = named(new QLineEdit(QStringLiteral("$KTG - $OBJ - $ELM")), "EditHistoryScheme");
    form->addRow(QStringLiteral("Schemat historii:"), EditHistoryScheme);
    CheckBoxHideUndefinedDefs =
        named(new QCheckBox(QStringLiteral("Ukryj elementy niezdefiniowane dla danej skali")), "CheckBoxHideUndefinedDefs");
    CheckBoxHideUndefinedDefs->setChecked(true);
    form->addRow(CheckBoxHideUndefinedDefs);
    CheckBoxAcSmartTextEnable =
        named(new QCheckBox(QStringLiteral("Ułatwione wstawianie tekstów")), "CheckBoxAcSmartTextEnable");
    form->addRow(CheckBoxAcSmartTextEnable);
    CheckBoxSetPrefTextDialog =
        named(new QCheckBox(QStringLiteral("Edytor tekstu w oknie dialogowym")), "CheckBoxSetPrefTextDialog");
    form->addRow(CheckBoxSetPrefTextDialog);
    CheckBoxCloseQuery = named(new QCheckBox(QStringLiteral("Potwierdzaj zamknięcie programu")), "CheckBoxCloseQuery");
    form->addRow(CheckBoxCloseQuery);
    settings->addWidget(program);
    settings->addWidget(m_options, 1);
    PageControl1->addTab(TabSheetKonfiguracja, QStringLiteral("Konfiguracja"));
    setCentralWidget(PageControl1);

    m_arguments = QCoreApplication::arguments().mid(1);
    resize(338, 435);
}

TVelmarFrm::~TVelmarFrm()
{
    // A window destroyed without being closed still lets go of the CAD.
    if (!m_shutDown && m_started) {
        m_elementHistory.reset();
        if (vkLinkOpen)
            vkDisconnect();
        vkReleaseCadLink();
    }
}

QList<QObject*> TVelmarFrm::startupControls() const
{
    return {EditHistoryScheme, CheckBoxAcSmartTextEnable, CheckBoxSetPrefTextDialog,
            CheckBoxHideUndefinedDefs};
}

void TVelmarFrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_started)
        QTimer::singleShot(0, this, &TVelmarFrm::FormShow);
}

void TVelmarFrm::FormShow()
{
    if (m_started)
        return;
    m_started = true;
    if (!startUp())
        abortStartup();
}

void TVelmarFrm::abortStartup()
{
    m_program.StartupAborted = true;
    // Closed from the event loop: the start-up may run inside a show.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TVelmarFrm::findConfigsFolder()
{
    const QString documents = GetSpecialFolder(CSIDL_COMMON_DOCUMENTS);
    const QString defaultFolder =
        documents.isEmpty() ? QString() : withSlash(documents) + QStringLiteral("Ovra/Velmar/Cfg/");
    m_program.ConfigsFolder = defaultFolder;
    if (defaultFolder.isEmpty() || !QFileInfo(defaultFolder).isDir())
        m_program.ConfigsFolder = m_program.ProgramFolder + QStringLiteral("Cfg/");
}

bool TVelmarFrm::startUp()
{
    m_program.ProgramFolder = withSlash(platform::programFolder());
    m_elementHistory.reset();
    PageControl1->setCurrentWidget(TabSheetKreslenie);
    if (m_program.StartupAborted)
        return false;

    findConfigsFolder();
    bool addOns = false;
    {
        const AppIniScope ini;
        m_program.ShowConfigDialog = AppIniReadBool(kStartup, QStringLiteral("showcfgdialog"), true);
        const QString stored = LocalPath(AppIniReadString(kStartup, QStringLiteral("configspath2"), m_program.ConfigsFolder));
        if (!stored.isEmpty() && QFileInfo(stored).isDir())
            m_program.ConfigsFolder = stored;
        DirectoryEditConfigsPath->setText(QDir::toNativeSeparators(m_program.ConfigsFolder));
        m_program.ConfigsFolder = withSlash(m_program.ConfigsFolder);
        if (AppIni())
            RestoreControlStates(*AppIni(), startupControls());
        addOns = AppIniReadBool(kStartup, QStringLiteral("Dodatki"), false);
    }
    Q_UNUSED(addOns); // the add-on commands come with the menus

    if (!QFileInfo(m_program.ConfigsFolder).isDir()) {
        DialogService::current().showMessage(MessageRequest(
            LangMsg(QStringLiteral("MainMsgNoConfigs"),
                    QStringLiteral("Nie znaleziono folderu z konfiguracjami. Zainstaluj ponownie program Velmar.")),
            MsgDlgType::Error, mbOK));
        return false;
    }

    vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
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
    vkDisconnect();

    m_elementHistory = std::make_unique<QList<THistElm>>();
    m_program.ConfigName.clear();
    if (!chooseAndLoad())
        return false;
    m_state.SelectionPath[0] = DefinitionRows::Root;
    return true;
}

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

bool TVelmarFrm::chooseAndLoad()
{
    if (m_program.ShowConfigDialog) {
        const QString chosen = m_chooser(m_program, QString());
        if (chosen.isEmpty())
            return false;
        m_program.ConfigName = chosen;
    } else {
        const QString fallback = QFileInfo(m_program.ConfigsFolder + QStringLiteral("Mapa zasadnicza 500.cfg")).isFile()
                                     ? QStringLiteral("Mapa zasadnicza 500.cfg")
                                     : QStringLiteral("K1-98-1000.cfg");
        const AppIniScope ini;
        m_program.ConfigName = AppIniReadString(kStartup, QStringLiteral("config"), fallback);
    }
    loadChosenConfiguration();
    return true;
}

void TVelmarFrm::loadChosenConfiguration()
{
    m_configurationFiles.LoadConfiguration();
    m_libraryCheck.CheckCadLibraries();
    showCategories();
}

void TVelmarFrm::showCategories()
{
    CBe1->clear();
    for (const CatalogueEntry& entry : m_catalogue.categories())
        CBe1->addItem(entry.caption);
    const QString description = m_configurationFiles.ConfigurationLoaded()
                                    ? m_program.ConfigName.chopped(qMin<qsizetype>(4, m_program.ConfigName.size()))
                                    : QStringLiteral("(nie wczytano)");
    LabelConfiguration->setText(QStringLiteral("Konfiguracja: ") + description);
}

void TVelmarFrm::Zmianakonfiguracji1Click()
{
    if (!m_configurationFiles.SaveConfigurationIfChanged())
        return;
    const QString chosen = m_chooser(m_program, m_program.ConfigName);
    if (chosen.isEmpty())
        return;
    m_program.ConfigName = chosen;
    loadChosenConfiguration();
}

bool TVelmarFrm::FormCloseQuery()
{
    if (!CheckBoxCloseQuery->isChecked() || m_program.StartupAborted)
        return true;
    return DialogService::current().showMessage(MessageRequest(
               QStringLiteral("Zamknąć program?"), MsgDlgType::Confirmation, mbOKCancel)) == mrOk;
}

bool TVelmarFrm::FormClose()
{
    if (m_shutDown)
        return true;
    {
        const AppIniScope ini;
        const QString typed = LocalPath(DirectoryEditConfigsPath->text());
        if (!typed.isEmpty() && QFileInfo(typed).isDir())
            AppIniWriteString(kStartup, QStringLiteral("configspath2"), QDir::toNativeSeparators(typed));
        if (AppIni())
            SaveControlStates(*AppIni(), startupControls());
        AppIniWriteBool(kStartup, QStringLiteral("showcfgdialog"), m_program.ShowConfigDialog);
    }
    if (!m_configurationFiles.SaveConfigurationIfChanged())
        return false;

    // What exists is freed; a start-up stopped early has made less of it.
    m_elementHistory.reset();
    if (vkLinkOpen)
        vkDisconnect();
    vkReleaseCadLink();
    m_shutDown = true;
    return true;
}

void TVelmarFrm::closeEvent(QCloseEvent* event)
{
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
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetKreslenie), visible);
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
    if (m_elementHistory)
        m_elementHistory->clear();
}
