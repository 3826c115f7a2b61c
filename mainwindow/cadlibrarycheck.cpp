/*
 * Checks that the CAD can find the libraries the configuration requires and, when the user agrees,
 * copies missing or outdated ones from the program's resources. CheckCadLibraries drives it: it
 * collects the CAD's search folders, sets the resource folder and hands each required name to
 * CheckLibrary. It then sets variables in the AutoCAD family or attaches a cell library in
 * MicroStation. The resource folder must be set before any library is looked up, because the paths
 * of the program's copies are built from it. Results are left in the bridge's shared vk variables.
 */
#include "mainwindow/cadlibrarycheck.h"

#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/placement/celllibrary.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/appinifile.h"
#include "common/dialogservice.h"
#include "common/files.h"
#include "common/language.h"
#include "common/paths.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/configurationfiles.h"
#include "mainwindow/programstate.h"
#include "mainwindow/seltextfrm.h"
#include "platform/atomicfile.h"
#include "platform/automationerror.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

int message(const QString& text, MsgDlgType type = MsgDlgType::Warning, MsgDlgButtons buttons = mbOK)
{
    return DialogService::current().showMessage(MessageRequest(text, type, buttons));
}

// A null variable reads as empty text, so callers can split or test the result without a check of
// their own.
QString variableText(const QString& name)
{
    const platform::AutoValue value = vkReadCadVariable(name);
    return value.isNull() ? QString() : value.toText();
}

// Drops the last part of the path, so a pattern such as "symb\*.rsc" gives the folder "symb".
QString folderOf(const QString& path)
{
    return ExcludeTrailingPathDelimiter(ExtractFilePath(LocalPath(path)));
}

const QString kNotSeenTail = QStringLiteral("Niektóre style linii lub czcionki będą wyświetlane nieprawidłowo.");

} // namespace

CadLibraryCheck::CadLibraryCheck(ProgramState& program, ConfigOptions& options,
                                 ConfigurationFiles& files)
    : m_program(program)
    , m_options(options)
    , m_files(files)
{
}

// Keeps the order, which decides which copy of a library is found first. Spellings that differ
// only in case count as one folder and the first stays: "C:\Fonts" and "c:\fonts" leave one entry.
// CheckLibrary relies on this when it takes a list of one as needing no choice.
QStringList CadLibraryCheck::ExistingFolders(const QStringList& folders)
{
    QStringList kept;
    for (const QString& folder : folders) {
        const QString local = ExcludeTrailingPathDelimiter(LocalPath(folder));
        if (local.isEmpty() || !QFileInfo(local).isDir())
            continue;
        if (!kept.contains(local, Qt::CaseInsensitive))
            kept << local;
    }
    return kept;
}

// The source must be newer by more than 7200 seconds: written at 10:00 against a copy of 08:00 it
// is not yet newer enough, one second later it is. An invalid time gives a difference of 0, so
// nothing is outdated.
bool CadLibraryCheck::IsOutdated(const QDateTime& cadCopyWritten, const QDateTime& sourceWritten)
{
    return cadCopyWritten.secsTo(sourceWritten) > 2 * 3600;
}

// The whole source is read and its error state tested before the target is touched, since readAll
// reports a failure only through error(); without the test a partly read library could replace a
// whole one.
bool CadLibraryCheck::ReplaceFile(const QString& source, const QString& target)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return file.error() == QFileDevice::NoError && platform::writeFileAtomically(target, bytes);
}

// Needs CadResourceFolder set for the current CAD. For a CAD of neither family the result is
// empty, which CheckLibrary takes as having no source.
QString CadLibraryCheck::resourceCopy(const QString& name) const
{
    QString sub;
    if (vkIsMicroStation())
        sub = QStringLiteral("symb\\");
    else if (vkIsAcadFamily())
        sub = QStringLiteral("shx\\");
    else
        return {};
    return LocalPath(RemoveDoubleBackslashes(m_files.CadResourceFolder + sub + name));
}

// Only entries of MS_SYMBRSRC holding the pattern *.RSC give a folder; one naming a single file is
// passed over. The cell folders go back through the pointer, which must not be null.
QStringList CadLibraryCheck::microStationSearchFolders(QStringList* cellFolders)
{
    QStringList folders;
    for (const QString& entry : variableText(QStringLiteral("MS_SYMBRSRC")).split(QLatin1Char(';'))) {
        if (entry.toUpper().contains(QLatin1String("*.RSC")))
            folders << folderOf(entry);
    }
    *cellFolders = variableText(QStringLiteral("MS_CELL")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return folders;
}

// The support path of the CAD's preferences comes first; the CAD variables are read only if that
// gave nothing. The drawing's folder is added last in both cases.
QStringList CadLibraryCheck::autoCadSearchFolders()
{
    QStringList folders;
    if (vkUseOle) {
        try {
            const QString support = vkApp.get(QStringLiteral("Preferences"))
                                        .get(QStringLiteral("Files"))
                                        .get(QStringLiteral("SupportPath"))
                                        .toText();
            folders = support.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        } catch (const platform::AutomationError&) {
            // A failed automation call is not reported: the empty list sends the search to the
            // variables below.
            folders.clear();
        }
    }
    if (folders.isEmpty()) {
        for (const char* variable : {"ACADPREFIX", "ROAMABLEROOTPREFIX"}) {
            const QString value = variableText(QLatin1String(variable));
            // A value without a slash of either kind cannot be a list of full paths, so it is
            // ignored.
            if (value.contains(QLatin1Char('\\')) || value.contains(QLatin1Char('/')))
                folders << value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
        const QString fontMap = variableText(QStringLiteral("FONTMAP"));
        if (!fontMap.isEmpty() && QFileInfo(folderOf(fontMap)).isDir())
            folders << folderOf(fontMap);
    }
    const QString drawingFolder = variableText(QStringLiteral("DWGPREFIX"));
    if (!drawingFolder.isEmpty() && (drawingFolder.contains(QLatin1Char('\\')) || drawingFolder.contains(QLatin1Char('/'))))
        folders << drawingFolder;
    return folders;
}

// One folder is taken without asking, none opens the folder browser, several open a list. An empty
// result means that no folder was chosen, and the caller then gives up the copy.
QString CadLibraryCheck::chooseTargetFolder(const QStringList& searchFolders)
{
    if (searchFolders.size() == 1)
        return searchFolders.first();
    if (searchFolders.isEmpty()) {
        QString folder;
        BrowseForFolder(QStringLiteral("Wskaż folder do skopiowania bibliotek"), QString(), true, folder);
        return folder;
    }
    // The choice of a folder among several: the one a CAD keeps its standards or roaming
    // files in is offered first.
    const QString mark = vkIsMicroStation() ? QStringLiteral("STANDARDS") : QStringLiteral("ROAMING");
    // The first folder stands unless one holds the mark, so the indexOf below always finds a row.
    QString preferred = searchFolders.first();
    for (const QString& folder : searchFolders) {
        if (folder.toUpper().contains(mark)) {
            preferred = folder;
            break;
        }
    }
    TSelTextFrm window;
    window.setWindowTitle(QStringLiteral("Kopiowanie biblioteki"));
    window.Label1->setText(QStringLiteral("Wybierz folder docelowy:"));
    window.ListBox1->addItems(searchFolders);
    window.ListBox1->setCurrentRow(int(searchFolders.indexOf(preferred)));
    // Wide enough for the folders' whole paths.
    int widest = 0;
    for (const QString& folder : searchFolders)
        widest = qMax(widest, window.ListBox1->fontMetrics().horizontalAdvance(folder));
    window.resize(qMax(window.width(), widest + 60), window.height());
    window.exec();
    // The window gives an item's text up to " (": the folder is the one whose text that is
    // ("C:\Program Files (x86)\..." is cut there).
    const QString chosen = window.result();
    if (chosen.isEmpty())
        return {};
    for (const QString& folder : searchFolders) {
        if (TSelTextFrm::ItemValue(folder) == chosen)
            return folder;
    }
    return {};
}

// Returns true only when a file was copied or replaced. False covers refusals and failures, but
// also a library that needs nothing, so it must not be read as an error.
bool CadLibraryCheck::CheckLibrary(const QString& given, const QStringList& searchFolders)
{
    QString name = given.trimmed();
    if (name.isEmpty())
        return false;
    // This comes before the early returns below, so the name is kept even when nothing is copied.
    // With several .LIN names the last one stays; "$a.lin" is kept as "a.lin".
    if (name.endsWith(QLatin1String(".LIN"), Qt::CaseInsensitive))
        // the CAD finds it in its search folders
        vkLinetypeFile = name.startsWith(QLatin1Char('$')) ? name.mid(1) : name;
    // A leading "$" has the library checked even when line styles are embedded in the drawing;
    // without it such a library is skipped for CadKind::Ustn.
    if (name.startsWith(QLatin1Char('$')))
        name.remove(0, 1);
    else if (vkCadKind == CadKind::Ustn && m_options.CheckBoxUstnEmbedLineStyles->isChecked())
        return false;
    // A file name is all a required library may be: never a path out of the folders.
    if (!IsSafeLibraryName(name))
        return false;

    QString cadCopy;
    // The first folder holding the file wins, so that copy is the one compared and replaced below.
    for (const QString& folder : searchFolders) {
        const QString candidate = LocalPath(name, folder);
        if (QFileInfo(candidate).isFile()) {
            cadCopy = candidate;
            break;
        }
    }
    const QString source = resourceCopy(name);
    const bool haveSource = !source.isEmpty() && QFileInfo(source).isFile();

    // Four cases follow: neither copy gives a warning, only the program's copy an offer to install
    // it, only the CAD's copy nothing, and both a comparison of their times.
    if (!haveSource && cadCopy.isEmpty()) {
        message(QStringLiteral("Brak biblioteki ") + name + QLatin1Char('\n') + kNotSeenTail);
        return false;
    }
    if (haveSource && cadCopy.isEmpty()) {
        QString question = QStringLiteral("Bieżąca konfiguracja wymaga biblioteki ") + name + QLatin1Char('\n') +
                           QStringLiteral("Plik ten jest obecny w folderze zasobów programu Velmar, lecz nie jest widziany przez ") +
                           vkCadName + QStringLiteral(".\nCzy mam skopiować plik ") + QDir::toNativeSeparators(source);
        // With no folder or several, the question speaks of a chosen folder, because
        // chooseTargetFolder will ask for it.
        question += searchFolders.size() == 1
                        ? QStringLiteral(" do folderu ") + QDir::toNativeSeparators(searchFolders.first()) + QStringLiteral(" ?")
                        : QStringLiteral(" do wybranego folderu ") + vkCadName + QStringLiteral(" ?");
        const QString notSeen = QStringLiteral("Wymagana biblioteka nie jest widziana przez ") + vkCadName +
                                QStringLiteral(".\n") + kNotSeenTail;
        if (message(question, MsgDlgType::Warning, mbYesNo) != mrYes) {
            message(notSeen);
            return false;
        }
        const QString folder = chooseTargetFolder(searchFolders);
        // mkpath also succeeds for a folder that exists, so this creates only what is lacking.
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            message(notSeen);
            return false;
        }
        const QString target = QDir(folder).filePath(name);
        if (!ReplaceFile(source, target)) {
            message(QStringLiteral("Nie mogę skopiować pliku ") + QDir::toNativeSeparators(source) +
                    QStringLiteral(" do folderu ") + QDir::toNativeSeparators(folder));
            return false;
        }
        return true;
    }
    if (!haveSource)
        return false;

    QDateTime created, accessed, cadWritten, sourceWritten;
    // Times that cannot be read count as up to date, so no replacement is offered on a guess. The
    // created and accessed times are only there to fill the call.
    if (!GetFileTimes(cadCopy, created, accessed, cadWritten) ||
        !GetFileTimes(source, created, accessed, sourceWritten) ||
        !IsOutdated(cadWritten, sourceWritten))
        return false;
    const QString shown = QDir::toNativeSeparators(cadCopy);
    if (message(QStringLiteral("Biblioteka ") + shown + QStringLiteral(" jest nieaktualna. Czy chcesz ją zaktualizować?"),
                MsgDlgType::Warning, mbYesNo) != mrYes) {
        message(QStringLiteral("Biblioteka ") + shown + QStringLiteral(" jest nieaktualna.\n") + kNotSeenTail);
        return false;
    }
    // The CAD may hold the file while a drawing is open, so the user can close it and retry as
    // often as needed; cancelling leaves the old copy.
    while (!ReplaceFile(source, cadCopy)) {
        if (message(QStringLiteral("Nie mogę zastąpić pliku ") + shown +
                        QStringLiteral("\nZamknij rysunek i spróbuj ponownie."),
                    MsgDlgType::Information, mbRetry | mbCancel) != mrRetry)
            return false;
    }
    return true;
}

// The ini switch AcadNoSetInitialVariables turns this off, leaving the user's own settings alone.
void CadLibraryCheck::setAutoCadVariables()
{
    if (AppIniReadBool(QStringLiteral("Misc"), QStringLiteral("AcadNoSetInitialVariables"), false))
        return;
    bool set = true;
    for (const char* variable : {"POLARMODE", "INSUNITS", "INSUNITSDEFSOURCE", "INSUNITSDEFTARGET"}) {
        const qint64 value = QByteArray(variable) == "POLARMODE" ? 1 : 0;
        // After the first failure the && stops further calls, and the Lisp command below then sets
        // all four variables, including those already set.
        set = set && vkSetCadVariable(QLatin1String(variable), platform::AutoValue(value)) == 1;
    }
    if (!set)
        vkEvalLisp(QStringLiteral("(command \"POLARMODE\" \"1\" \"INSUNITS\" \"0\" \"INSUNITSDEFSOURCE\" \"0\" \"INSUNITSDEFTARGET\" \"0\")\n"));
}

void CadLibraryCheck::CheckCadLibraries()
{
    // Cleared first, so that a linetype file of an earlier configuration does not remain when the
    // new one names none.
    vkLinetypeFile.clear();
    // The design file may be another one now: its angle mode and format are read again, and
    // the next active angle is sent whatever it is.
    vkAngleMode = -1;
    vkAngleFormat = -1;

    QStringList searchFolders;
    QStringList cellFolders;
    QString required;
    const QString resources = m_program.ConfigsFolder + m_options.EditResFolder->text();
    if (vkIsMicroStation()) {
        // Without a connection the method ends below, with the resource folder and cell library
        // still as they were.
        vkSendCommand(QStringLiteral("null"));
        if (!vkConnected)
            return;
        if (m_options.CheckBoxSetCellScaleAuto->isChecked())
            m_files.UpdateCellScaleFactor();
        searchFolders = microStationSearchFolders(&cellFolders);
        m_files.CadResourceFolder = IncludeTrailingPathDelimiter(LocalPath(RemoveDoubleBackslashes(
            resources + (vkCadKind == CadKind::Ustn ? QStringLiteral("\\MicroStation8\\") : QStringLiteral("\\MicroStation7\\")))));
        required = m_options.EditLineLib->text();
    } else if (vkIsAcadFamily()) {
        // vkDisconnect is called only if vkConnect returned true, which keeps the two paired.
        const bool opened = vkConnect();
        m_files.CadResourceFolder = IncludeTrailingPathDelimiter(
            LocalPath(RemoveDoubleBackslashes(resources + QStringLiteral("\\AutoCAD\\"))));
        vkBlockFolder = IncludeTrailingPathDelimiter(LocalPath(
            RemoveDoubleBackslashes(m_files.CadResourceFolder + m_options.EditAcBlkFolder->text())));
        searchFolders = autoCadSearchFolders();
        if (opened)
            vkDisconnect();
        // Without OLE the list stays empty, so no library is checked, though the variables are
        // still set further down.
        if (vkUseOle)
            required = m_options.EditAcSHX->text();
    }
    searchFolders = ExistingFolders(searchFolders);

    bool copied = false;
    // CheckLibrary stands left of the || on purpose: the other way round, the names after the
    // first copied one would be skipped.
    for (const QString& name : required.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        copied = CheckLibrary(name, searchFolders) || copied;

    if (vkIsMicroStation() && copied) {
        message(QStringLiteral("Skopiowano biblioteki w folderach ") + vkCadName +
                QStringLiteral(".\nZaleca się zamknięcie bieżącego rysunku i ponowne jego otwarcie.\n"
                               "Do tego czasu niektóre style linii lub czcionki będą wyświetlane nieprawidłowo."));
    }
    if (vkIsAcadFamily()) {
        // Connects anew, as the earlier connection was closed before CheckLibrary could stop to
        // ask the user.
        const bool opened = vkConnect();
        setAutoCadVariables();
        if (opened)
            vkDisconnect();
    }
    if (vkIsMicroStation())
        attachCellLibrary(cellFolders);
}

// The configuration's cell library: the one the CAD finds in its cell folders, else the
// program's copy among the resources.
void CadLibraryCheck::attachCellLibrary(const QStringList& cellFolders)
{
    // An empty name leaves vkCellLibrary and the attached library untouched.
    const QString name = m_options.EditCellLib->text().trimmed();
    if (name.isEmpty())
        return;
    vkCellLibrary.clear();
    for (const QString& folder : ExistingFolders(cellFolders)) {
        // A library in the CAD's own folders is kept by its bare name; the program's copy, tried
        // only after them, needs its full path.
        if (QFileInfo::exists(QDir(LocalPath(folder)).filePath(name))) {
            vkCellLibrary = name;
            break;
        }
    }
    const QString copy =
        LocalPath(RemoveDoubleBackslashes(m_files.CadResourceFolder + QStringLiteral("cell\\") + name));
    if (vkCellLibrary.isEmpty() && IsSafeLibraryName(name) && QFileInfo::exists(copy))
        vkCellLibrary = copy;
    vkAttachCellLibrary();
    if (vkCellLibrary.isEmpty())
        message(QStringLiteral("Brak biblioteki symboli ") + name);
}

// Accepts a bare file name only: "a.rsc" passes, while "sub\a.rsc", "C:a.rsc" and an empty name do
// not. Two dots in a row are refused anywhere, so "a..b.lin" fails as well.
bool IsSafeLibraryName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}
