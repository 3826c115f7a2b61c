/*
 * Loads the chosen configuration into the option controls and the definition table, and saves it
 * back when it has changed. LoadConfiguration restores the template's values, lays the
 * configuration's values over them, and then derives scales, definitions and folders from the
 * controls. SaveConfigurationIfChanged works only after a load that succeeded: it compares the
 * controls with the configuration and the template, asks the user and writes by way of a copy. The
 * view settings travel through two callbacks, either into the configuration or into the program's
 * own settings file.
 */
#include "mainwindow/configurationfiles.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activestate.h"
#include "common/appinifile.h"
#include "common/controlstates.h"
#include "common/dialogservice.h"
#include "common/fileerrors.h"
#include "common/files.h"
#include "common/language.h"
#include "common/ovgridmodel.h"
#include "common/paths.h"
#include "common/smallmessage.h"
#include "common/valedit.h"
#include "definitions/catalogue.h"
#include "definitions/cellrules.h"
#include "definitions/definitionscsv.h"
#include "definitions/definitionsfiles.h"
#include "definitions/definitiontable.h"
#include "definitions/dictionaries.h"
#include "mainwindow/configoptions.h"
#include "definitions/definitionstate.h"
#include "mainwindow/programstate.h"
#include "platform/atomicfile.h"
#include "platform/profilefile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

void showWarning(const QString& text, MsgDlgType type = MsgDlgType::Warning)
{
    // The wait notice of the load would cover the message.
    HideSmallMessage();
    DialogService::current().showMessage(MessageRequest(text, type, mbOK));
}

// Hides the notice however the load ends.
struct SmallMessageScope
{
    explicit SmallMessageScope(const QString& text) { ShowSmallMessage(text); }
    ~SmallMessageScope() { HideSmallMessage(); }
};

} // namespace

ConfigurationFiles::ConfigurationFiles(ProgramState& program, ConfigOptions& options,
                                       DefinitionTable& table, Catalogue& catalogue,
                                       DefinitionsFiles& definitions)
    : m_program(program)
    , m_options(options)
    , m_table(table)
    , m_catalogue(catalogue)
    , m_definitions(definitions)
{
    TOvGridModel& grid = m_table.grid();
    // A changed cell outside the active row makes the cached rules stale; changes in the active
    // row leave them valid.
    m_tableWatch.append(QObject::connect(&grid, &TOvGridModel::cellChanged, &grid, [this](int, int row) {
        if (row != DefinitionRows::Active)
            RulesCacheValid = false;
    }));
    // A reshaped grid is treated as changed as a whole, so no row is exempt here.
    m_tableWatch.append(
        QObject::connect(&grid, &TOvGridModel::reshaped, &grid, [this] { RulesCacheValid = false; }));
}

ConfigurationFiles::~ConfigurationFiles()
{
    // The lambdas hold this object, but their context is the grid. If the grid lives longer, its
    // next change would otherwise write into a destroyed object.
    for (const QMetaObject::Connection& connection : m_tableWatch)
        QObject::disconnect(connection);
}

bool ConfigurationFiles::IsK1Name(const QString& configName)
{
    for (const char* mark : {"K1", "K-1", "D-19", "D19", "REVOZUZ", "R-Edudeva"}) {
        // A mark counts anywhere in the name and in either case, so "mapa_k-1_nowa" is a K-1 name.
        if (configName.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

ConfigurationFiles::FileCheck ConfigurationFiles::checkConfigurationFile(const QString& path)
{
    // A folder of that name counts as missing too, because isFile is false for it.
    if (!QFileInfo(path).isFile())
        return FileCheck::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileCheck::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileCheck::Unreadable;
    // An ini file is text with sections; a NUL byte or text without a single section is not one.
    if (bytes.contains('\0'))
        return FileCheck::Damaged;
    bool section = false;
    // Trimming takes off the carriage return and leading blanks, so an indented "[setup]" is still
    // found as a section.
    for (const QByteArray& line : bytes.split('\n'))
        section |= line.trimmed().startsWith('[');
    // An empty file, or one with blanks only, is good: it has no keys, so the template's values
    // stand.
    return section || bytes.trimmed().isEmpty() ? FileCheck::Good : FileCheck::Damaged;
}

bool ConfigurationFiles::LoadConfiguration()
{
    const SmallMessageScope notice(
        LangMsg(QStringLiteral("CfgMsgLoading"), QStringLiteral("Wczytywanie konfiguracji, proszę czekać...")));
    // Stays false until the configuration has been restored. A load that fails can then never lead
    // to a save over the file.
    m_loaded = false;
    K1Mode = IsK1Name(m_program.ConfigName);
    TextRescale = 0.0; // the by-layer checks stay quiet while the controls are restored

    const QString path = m_program.ConfigurationPath();
    QString problem;
    try {
        // Pass 1: the template's values for every key the configuration leaves out. The template
        // is only read, never written.
        m_options.EditObjDefFile->clear();
        // A missing template is no error; the controls then keep the values they have.
        if (QFileInfo(m_program.TemplatePath()).isFile())
            RestoreControlStates(platform::ProfileFile(m_program.TemplatePath()),
                                 m_options.ConfigOptionControls());

        // Pass 2: the configuration itself.
        switch (checkConfigurationFile(path)) {
        case FileCheck::Good:
            restoreFromConfiguration(path);
            // Set before the steps below because loadViewSettings already depends on it; the catch
            // takes it back when one of those steps throws.
            m_loaded = true;
            break;
        case FileCheck::Missing:
            problem = LangMsg(QStringLiteral("CfgMsgMissing"), QStringLiteral("Nie znaleziono pliku konfiguracji %1."));
            break;
        case FileCheck::Unreadable:
            problem = LangMsg(QStringLiteral("CfgMsgUnreadable"), QStringLiteral("Nie można odczytać pliku konfiguracji %1."));
            break;
        case FileCheck::Damaged:
            problem = LangMsg(QStringLiteral("CfgMsgDamaged"), QStringLiteral("Plik konfiguracji %1 jest uszkodzony."));
            break;
        }
        // restoreFromConfiguration has not run in this case, so the separator and the help folder
        // get their values from the K-1 mode here, whatever the template said.
        if (!m_loaded) {
            m_options.CheckBoxDecimalSeparatorDot->setChecked(K1Mode);
            ElmHelpFolder = m_program.ProgramFolder +
                            (K1Mode ? QStringLiteral("ElmHelpK1") : QStringLiteral("ElmHelpMZ"));
        }

        loadViewSettings(path);
        // Must come before the scale is passed on in the next line, which reads the field that
        // this check may correct.
        checkMapScale();
        ValEditDefScaleChange(m_table.state(), double(m_options.ValEditDefScale->value()));
        // With the box unchecked the factor is 1, whatever number stands in the field. The table's
        // state gets the same factor before the definitions are loaded.
        GlobalRescale = m_options.CheckBoxGlobalRescale->isChecked()
                            ? double(m_options.ValEditGlobalRescale->value())
                            : 1.0;
        m_table.state().GlobalRescale = GlobalRescale;
        loadDefinitions();
        // Replaces the zero set at the start of the load. When a step before this one throws, the
        // zero stays.
        TextRescale = double(m_options.ValEditTextRescale->value());
        SymbolRescale = double(m_options.ValEditSymbRescale->value());
        setCadResourceFolder();

        QString dictionaryError;
        // A failure without a message is passed over in silence; only one with a text is shown.
        if (!LoadDictionaries(LocalPath(m_program.ConfigsFolder + m_options.EditResFolder->text() +
                                        QStringLiteral("\\dictionaries.csv")),
                              &dictionaryError) &&
            !dictionaryError.isEmpty())
            showWarning(dictionaryError);
    } catch (const std::exception& error) {
        problem = LangMsg(QStringLiteral("CfgMsgFailed"), QStringLiteral("Wczytanie konfiguracji %1 nie powiodło się."));
        problem += QLatin1Char('\n') + ExceptionText(error);
        // Also undoes a successful restore, so a configuration whose load broke off later is not
        // saved either.
        m_loaded = false;
    }
    if (!problem.isEmpty()) {
        showWarning(problem.arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n') +
                        LangMsg(QStringLiteral("CfgMsgNotSaved"),
                                QStringLiteral("Użyto ustawień domyślnych; plik konfiguracji nie zostanie zmieniony.")),
                    MsgDlgType::Error);
    }
    return m_loaded;
}

void ConfigurationFiles::checkMapScale()
{
    TValEdit* scale = m_options.ValEditDefScale;
    bool number = false;
    // The text itself is tested, with a comma taken as a point: "500,5" passes as 500.5, while an
    // empty field, "abc", "0" and "-500" are replaced by 1000.
    const double value = scale->text().trimmed().replace(u',', u'.').toDouble(&number);
    if (number && value > 0)
        return;
    // What the map then is drawn at is what the field shows.
    const QString given = scale->text();
    // The rejected text was kept above, because setValue overwrites it and the message still needs
    // it.
    scale->setValue(1000);
    showWarning(LangMsg(QStringLiteral("CfgMsgBadScale"),
                        QStringLiteral("Nieprawidłowa skala mapy „%1” w konfiguracji %2; użyto skali 1:1000."))
                    .arg(given, m_program.ConfigName));
}

void ConfigurationFiles::restoreFromConfiguration(const QString& path)
{
    const platform::ProfileFile ini(path);
    // Drops the file name the template may have put in. A configuration without this key then
    // names no definition file, and loadDefinitions takes the empty table.
    m_options.EditObjDefFile->clear();
    RestoreControlStates(ini, m_options.ConfigOptionControls());
    // Without a saved state the separator follows the K-1 mode and not the template.
    if (!IsControlStateSaved(ini, m_options.CheckBoxDecimalSeparatorDot))
        m_options.CheckBoxDecimalSeparatorDot->setChecked(K1Mode);

    ColumnOverrides = ini.readSectionValues(QStringLiteral("ColumnOverrides"));
    m_table.setColumnOverrides(ColumnOverrides);

    QString help = ini.readString(QStringLiteral("setup"), QStringLiteral("ElmHelpPath"), QString());
    // The folders are joined as they stand, so ConfigsFolder has to end in a separator: with
    // "C:\cfg\" and the resource folder "K1", "$actcfg\pomoc" becomes "C:\cfg\K1\pomoc".
    help.replace(QLatin1String("$actcfg"), m_program.ConfigsFolder + m_options.EditResFolder->text(),
                 Qt::CaseInsensitive);
    help.replace(QLatin1String("$cfg"), m_program.ConfigsFolder, Qt::CaseInsensitive);
    help.replace(QLatin1String("$app"), m_program.ProgramFolder, Qt::CaseInsensitive);
    // Covers both a missing key and an empty one.
    if (help.isEmpty())
        help = m_program.ProgramFolder + (K1Mode ? QStringLiteral("ElmHelpK1") : QStringLiteral("ElmHelpMZ"));
    ElmHelpFolder = LocalPath(help);
}

void ConfigurationFiles::loadDefinitions()
{
    const QString emptyTable = m_program.ConfigsFolder + QStringLiteral("objdef_empty.csv");
    const QString fileName = m_options.EditObjDefFile->text();
    bool loaded = false;
    if (!fileName.isEmpty()) {
        QString message;
        // A result other than Loaded counts as a failure and leads to the empty table below.
        loaded = m_definitions.LoadDefinitionsFile(fileName, &message) == DefinitionsFiles::Loaded;
        if (!loaded) {
            showWarning(LangMsg(QStringLiteral("CfgMsgDefNotLoaded"), QStringLiteral("Nie wczytano pliku definicji %1."))
                                .arg(fileName) +
                            QLatin1Char('\n') +
                            (message.isEmpty() ? LangMsg(QStringLiteral("CfgMsgDefFormat"),
                                                         QStringLiteral("Nieznany format pliku definicji"))
                                               : message),
                        MsgDlgType::Warning);
        }
    }
    if (!loaded) {
        // The empty table belongs to no file: "Zapisz" must not write it over the definitions
        // of the configuration loaded before.
        m_definitions.ForgetDefinitionsFile();
        const GridFileStatus status = LoadDefinitionsCsv(m_table, emptyTable);
        if (!status)
            showWarning(status.message);
        // The column indexes are renewed before the category list is filled, as the table has just
        // been given new content.
        m_table.RefreshColumnIndexes();
        m_catalogue.FillCategoryList();
    }
    // Has to come last: the grid's signals during the load set the flag to false through the
    // connections made in the constructor.
    RulesCacheValid = true;
}

void ConfigurationFiles::setCadResourceFolder()
{
    const QString base = m_program.ConfigsFolder + m_options.EditResFolder->text();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        // An empty resource folder gives "C:\cfg\\MicroStation8\", hence the removal of doubled
        // backslashes.
        CadResourceFolder = LocalPath(RemoveDoubleBackslashes(
            base + (vkCadKind == CadKind::Ustn ? QStringLiteral("\\MicroStation8\\") : QStringLiteral("\\MicroStation7\\"))));
        break;
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad:
        CadResourceFolder = LocalPath(RemoveDoubleBackslashes(base + QStringLiteral("\\AutoCAD\\")));
        break;
    default:
        // For another kind of CAD the folder keeps its earlier value.
        return;
    }
    CadResourceFolder = IncludeTrailingPathDelimiter(CadResourceFolder);
}

bool ConfigurationFiles::isChanged(const QString& path) const
{
    const platform::ProfileFile ini(path);
    // The saved state of EditNrLayer stands for the whole group. Without it the controls are
    // compared with the built-in defaults, not with the template.
    const bool workUnchanged = IsControlStateSaved(ini, m_options.EditNrLayer)
                                   ? ControlStatesUnchanged(ini, m_options.WorkCoordinateControls())
                                   : m_options.WorkCoordinatesAtDefaults();
    if (!workUnchanged)
        return true;
    QCheckBox* dot = m_options.CheckBoxDecimalSeparatorDot;
    // Without a saved state the value expected is the one the load has set, K1Mode.
    const bool dotUnchanged = IsControlStateSaved(ini, dot) ? ControlStatesUnchanged(ini, {dot})
                                                            : dot->isChecked() == K1Mode;
    if (!dotUnchanged)
        return true;
    // A key the configuration lacks was taken from the template: it is changed only when the
    // control no longer says what the template says.
    QList<QObject*> inConfiguration;
    QList<QObject*> fromTemplate;
    // Sorts the controls by the place their value came from, so that each is compared with its own
    // source.
    for (QObject* control : m_options.ComparedControls())
        (IsControlStateSaved(ini, control) ? inConfiguration : fromTemplate) << control;
    if (!ControlStatesUnchanged(ini, inConfiguration))
        return true;
    const platform::ProfileFile defaults(m_program.TemplatePath());
    QList<QObject*> inTemplate;
    for (QObject* control : fromTemplate) {
        if (IsControlStateSaved(defaults, control))
            inTemplate << control;
    }
    return !ControlStatesUnchanged(defaults, inTemplate);
}

bool ConfigurationFiles::SaveConfigurationIfChanged()
{
    const QString path = m_program.ConfigurationPath();
    // True means that the caller may go on. Without a properly loaded configuration nothing is
    // asked and nothing is written, the view settings included.
    if (!m_loaded || m_program.ConfigName.isEmpty() || !QFileInfo(path).isFile())
        return true;
    const bool changed = isChanged(path);
    // Stays Yes when nothing has changed, so the view settings can still go into the configuration
    // without a question.
    int answer = mrYes;
    if (changed) {
        answer = DialogService::current().showMessage(MessageRequest(
            LangMsg(QStringLiteral("CfgMsgChanged"), QStringLiteral("Konfiguracja %1 została zmieniona. Czy mam zapisać zmiany?"))
                .arg(m_program.ConfigName),
            MsgDlgType::Warning, mbYesNoCancel));
    }
    const bool viewInConfiguration =
        m_options.CheckBoxSaveViewInCfg->isChecked() && answer == mrYes && SaveViewSettings;
    // Only Cancel stops the caller here; No goes on and drops the changes.
    bool result = answer != mrCancel;
    const bool saveControls = changed && answer == mrYes;
    // Only unsaved options keep the program open; view settings that could not be written do not.
    if ((saveControls || viewInConfiguration) &&
        !writeConfiguration(path, saveControls, viewInConfiguration) && saveControls)
        result = false;
    // Reached with the box unchecked and also after No or Cancel: the view then goes into the
    // program's settings file.
    if (!viewInConfiguration)
        viewIntoSettingsFile();
    return result;
}

void ConfigurationFiles::loadViewSettings(const QString& path)
{
    if (!LoadViewSettings)
        return;
    // Relies on m_loaded and on the restored check box, so it must run after the controls have
    // been restored.
    if (m_loaded && m_options.CheckBoxSaveViewInCfg->isChecked()) {
        LoadViewSettings(platform::ProfileFile(path));
        return;
    }
    // Remembers whether this call opened the file. One that was open before stays open for whoever
    // opened it.
    const bool opened = OpenAppIni();
    if (AppIni())
        LoadViewSettings(*AppIni());
    if (opened)
        CloseAppIni();
}

void ConfigurationFiles::viewIntoSettingsFile()
{
    if (!SaveViewSettings)
        return;
    const bool opened = OpenAppIni();
    if (AppIni())
        SaveViewSettings(*AppIni());
    if (opened)
        CloseAppIni();
}

// Writes the states into a copy and puts the copy in place in one step, so that a failed save
// leaves the configuration as it was.
bool ConfigurationFiles::writeConfiguration(const QString& path, bool controls, bool view)
{
    QString reason;
    // The read-only attribute counts even for a user the system would let write.
    const QFileInfo info(path);
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)) {
        reason = LangMsg(QStringLiteral("CfgMsgReadOnly"), QStringLiteral("Plik jest tylko do odczytu."));
    } else {
        // The folder removes itself with the copy at the end of the block, on success and on
        // failure alike.
        QTemporaryDir work(GetTempDir() + QStringLiteral("cfg-XXXXXX"));
        const QString copy = work.filePath(QStringLiteral("zapis.cfg"));
        QFile original(path);
        QByteArray bytes;
        bool ok = work.isValid() && original.open(QIODevice::ReadOnly);
        if (ok) {
            // The copy begins as the whole file, so sections the controls do not cover, such as
            // ColumnOverrides, are carried over.
            bytes = original.readAll();
            original.close();
            ok = platform::writeFileAtomically(copy, bytes);
        }
        if (ok) {
            // Lives only in this block, so it is gone before the finished copy is read back.
            platform::ProfileFile ini(copy);
            if (controls)
                ok = SaveControlStates(ini, m_options.ConfigOptionControls());
            if (ok && view)
                SaveViewSettings(ini);
        }
        QFile written(copy);
        // The configuration itself is written only here, after the earlier steps have succeeded.
        if (ok && written.open(QIODevice::ReadOnly)) {
            bytes = written.readAll();
            ok = platform::writeFileAtomically(path, bytes);
        } else {
            ok = false;
        }
        if (ok)
            return true;
        reason = LangMsg(QStringLiteral("CfgMsgWriteFailed"), QStringLiteral("Nie można zapisać pliku."));
    }
    showWarning(LangMsg(QStringLiteral("CfgMsgNotWritten"), QStringLiteral("Zmiany konfiguracji %1 nie zostały zapisane."))
                        .arg(m_program.ConfigName) +
                    QLatin1Char('\n') + reason,
                MsgDlgType::Error);
    return false;
}

void ConfigurationFiles::UpdateCellScaleFactor()
{
    // The factor is 1 while UpdateCellScale works, and then takes over the scale found there.
    CellScaleFactor = 1.0;
    UpdateCellScale();
    CellScaleFactor = m_table.state().CellScale;
}

void ConfigurationFiles::UpdateCellScale()
{
    double scale = 1.0;
    const double resolution = double(m_options.ValEditCellResolution->value());
    if (m_options.CheckBoxSetCellScaleAuto->isChecked() && resolution > 0) {
        // Comes before the kind of CAD is read, so that the test sees the state after
        // initialisation.
        vkEnsureInitialized();
        if (vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn)
            scale = vkGetUorsPerMasterUnit() / resolution;
    }
    // With 1000 units per master unit and a resolution of 10000 the scale is 0.1. With the box
    // off, a resolution of zero or less, or another CAD it is 1.
    m_table.state().CellScale = scale;
}
