/*
 * Lets the person choose a configuration among the ".cfg" files of ConfigsFolder, and create,
 * copy, delete, describe or make one the default there. ChooseConfiguration runs the dialog
 * modally; loading a row puts its file name in m_result, and done() empties that again unless the
 * dialog was accepted. The list's first column holds names without the extension, and the handlers
 * rebuild the path from it by adding ".cfg". RefreshList reads the folder anew after a change and
 * ends in LV1Click, which looks for the selected configuration's info document and enables its
 * button.
 */
#include "mainwindow/cfgf.h"

#include "common/appinifile.h"
#include "common/dialogservice.h"
#include "common/fileerrors.h"
#include "common/files.h"
#include "common/inputquery.h"
#include "common/language.h"
#include "common/paths.h"
#include "common/processes.h"
#include "mainwindow/programstate.h"
#include "platform/profilefile.h"

#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>

namespace {

const QString kStartup = QStringLiteral("STARTUP");
// Stands in a cell whose value is empty, whether the key is absent, has no text or the file cannot
// be read.
const QString kMissing = QStringLiteral("(brak)");

// Takes off one extension in either case: "Roads.CFG" gives "Roads", while a name without it comes
// back unchanged.
QString withoutCfg(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive) ? fileName.chopped(4)
                                                                          : fileName;
}

// Returns the code of the button pressed; the questions here go on only on mrYes, so any other
// answer counts as a refusal.
int ask(const QString& text, MsgDlgType type, MsgDlgButtons buttons)
{
    return DialogService::current().showMessage(MessageRequest(text, type, buttons));
}

// Why a configuration cannot be loaded; empty when its file can be read.
QString configurationUnreadableReason(const QString& path)
{
    const QFileInfo info(path);
    // A missing file and a folder are sorted out before the open, so that each gets its own system
    // text.
    if (!info.exists())
        return SystemErrorText(ENOENT);
    if (info.isDir())
        return SystemErrorText(EISDIR);
    // Opening is the real test, since permissions or locks show only then; the file closes itself
    // on return.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileErrorText(file);
    return {};
}

// False, and the person told why, when the configuration cannot be loaded.
bool configurationLoadable(const QString& configsFolder, const QString& fileName)
{
    // Folder and name are joined as they are, so the folder has to end with its separator.
    const QString reason = configurationUnreadableReason(configsFolder + fileName);
    if (reason.isEmpty())
        return true;
    // Both values go into one arg() call: with two calls in a row, a "%2" inside a file name would
    // be taken for the second placeholder.
    ask(LangMsg(QStringLiteral("CfgFMsgUnreadable"),
                QStringLiteral("Nie można wczytać konfiguracji %1: %2."))
            .arg(withoutCfg(fileName), reason),
        MsgDlgType::Error, mbOK);
    return false;
}

} // namespace

// Judges the name after trimming but hands nothing back, so a caller has to trim what it uses, as
// createFrom does. Two dots in a row are refused anywhere: "a..b" fails, "a.b" passes.
bool IsSafeConfigurationName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1String("..")) ||
        trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')) ||
        trimmed.contains(QLatin1Char(':')))
        return false;
    // Control characters, such as a tab or line break pasted into the middle of the name, are
    // refused too.
    for (const QChar c : trimmed) {
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Builds the window, connects it and fills it last, because filling the list uses m_defaultName
// and the finished widgets.
TCfgF::TCfgF(ProgramState& program, const QString& loadedName, QWidget* parent)
    : QDialog(parent)
    , m_program(program)
    , m_loadedName(loadedName)
{
    setObjectName(QStringLiteral("CfgF"));
    setWindowTitle(LangMsg(QStringLiteral("CfgFCaption"), QStringLiteral("Wybór konfiguracji")));

    // The widgets are made without a parent; the layout set on the dialog below adopts them, and
    // they are deleted with it.
    LV1 = new QTreeWidget;
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Opis"),
                          QStringLiteral("Plik definicji"), QStringLiteral("Folder zasobów")});
    LV1->setRootIsDecorated(false);
    LV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV1->setContextMenuPolicy(Qt::CustomContextMenu);
    LV1->header()->setStretchLastSection(true);

    LabelDefault = new QLabel;
    LabelDefault->setObjectName(QStringLiteral("LabelDefault"));
    LabelLoaded = new QLabel;
    LabelLoaded->setObjectName(QStringLiteral("LabelLoaded"));
    CheckBox1 = new QCheckBox(QStringLiteral("Pokaż to okno przy starcie programu"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press
        // whichever has the focus; this way Enter stays with Button1.
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Wczytaj"));
    Button1->setDefault(true);
    Button2 = button("Button2", QStringLiteral("Anuluj"));
    Button3 = button("Button3", QStringLiteral("Ustaw jako domyślną"));
    BtnCfgInfo = button("BtnCfgInfo", QStringLiteral("Info"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const QString& caption, void (TCfgF::*slot)()) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    item("Nowa1", QStringLiteral("Nowa"), &TCfgF::Nowa1Click);
    item("Kopiuj1", QStringLiteral("Kopiuj"), &TCfgF::Kopiuj1Click);
    item("Usu1", QStringLiteral("Usuń"), &TCfgF::Usu1Click);
    item("Zmienazw1", QStringLiteral("Zmień opis"), &TCfgF::Zmienazw1Click);
    PopupMenu1->addSeparator();
    item("Zaawansowane1", QStringLiteral("Zaawansowane..."), &TCfgF::Zaawansowane1Click);

    auto* labels = new QHBoxLayout;
    labels->addWidget(LabelDefault);
    labels->addStretch();
    labels->addWidget(LabelLoaded);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(BtnCfgInfo);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LV1);
    layout->addLayout(labels);
    layout->addLayout(buttons);
    resize(720, 360);

    connect(Button1, &QPushButton::clicked, this, &TCfgF::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCfgF::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TCfgF::Button3Click);
    connect(BtnCfgInfo, &QPushButton::clicked, this, &TCfgF::BtnCfgInfoClick);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    // The selection signal also comes when the row is changed with the keyboard, so the info
    // button follows the arrow keys as well as clicks.
    connect(LV1, &QTreeWidget::itemSelectionChanged, this, &TCfgF::LV1Click);
    connect(LV1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(LV1->viewport()->mapToGlobal(at)); });

    // Read before fillLabels and RefreshList: the first shows this name, the second looks for its
    // row.
    m_defaultName =
        AppIniReadString(kStartup, QStringLiteral("config"), m_program.FallbackConfigName());
    CheckBox1->setChecked(m_program.ShowConfigDialog);
    fillLabels();
    RefreshList();
}

void TCfgF::fillLabels()
{
    LabelDefault->setText(QStringLiteral("Domyślna: ") + withoutCfg(m_defaultName));
    LabelLoaded->setText(QStringLiteral("Wczytana: ") + withoutCfg(m_loadedName));
}

// Rebuilds the rows from the folder and selects the default configuration. The previous selection
// is lost, so a caller that wants to keep it has to select its row again, as Zmienazw1Click does.
void TCfgF::RefreshList()
{
    LV1->clear();
    QStringList files;
    ListFiles(m_program.ConfigsFolder + QStringLiteral("*.cfg"), files, 4);
    // A folder named so is no configuration.
    files.removeIf([](const QString& file) { return !QFileInfo(file).isFile(); });
    files.sort(Qt::CaseInsensitive);
    // With the default "Roads.cfg" and both "ROADS.cfg" and "Roads.cfg" present, "Roads" is chosen
    // in either order: coming second it replaces the inexact match, coming first it keeps the
    // other from being taken.
    QTreeWidgetItem* preferred = nullptr;
    for (const QString& file : files) {
        const QString name = FileNameNoExt(file);
        const platform::ProfileFile ini(file);
        // An unreadable file still gets its row, with the placeholder in the other columns; trying
        // to load it then tells the reason.
        const bool readable = QFileInfo(file).isReadable();
        const auto column = [&](const char* section, const char* key) {
            const QString value = readable ? ini.readString(QLatin1String(section), QLatin1String(key), QString())
                                           : QString();
            return value.isEmpty() ? kMissing : value;
        };
        auto* row = new QTreeWidgetItem(
            LV1, {name, column("INFO", "description"), column("TEdit", "EditObjDefFile"),
                  column("TEdit", "EditResFolder")});
        // The default is the name as written; another case only when none is written so.
        if (name == withoutCfg(m_defaultName) ||
            (!preferred && name.compare(withoutCfg(m_defaultName), Qt::CaseInsensitive) == 0))
            preferred = row;
    }
    // The last column is left out because the header stretches it over the remaining width.
    for (int col = 0; col < LV1->columnCount() - 1; ++col)
        LV1->resizeColumnToContents(col);
    if (preferred) {
        LV1->setCurrentItem(preferred);
        LV1->scrollToItem(preferred);
        // Scrolls one row further so that the default does not sit at the very edge of the view;
        // the last row has none below it.
        if (QTreeWidgetItem* below = LV1->itemBelow(preferred))
            LV1->scrollToItem(below);
    }
    // Called directly because clearing the list need not signal a selection change; with no row
    // selected, this is what disables the info button.
    LV1Click();
}

// Looks for the exact name through the whole list before trying without case: in a single pass
// "ROADS", standing earlier, would be taken for "Roads". When nothing matches, the selection stays
// as it was.
bool TCfgF::selectConfiguration(const QString& name)
{
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        if (LV1->topLevelItem(i)->text(0) == name) {
            LV1->setCurrentItem(LV1->topLevelItem(i));
            return true;
        }
    }
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = LV1->topLevelItem(i);
        if (row->text(0).compare(name, Qt::CaseInsensitive) == 0) {
            LV1->setCurrentItem(row);
            return true;
        }
    }
    return false;
}

// Empty when no row is selected. Callers test for that before building a path, which would
// otherwise be just ".cfg" in the folder.
QString TCfgF::selectedName() const
{
    const QList<QTreeWidgetItem*> rows = LV1->selectedItems();
    return rows.isEmpty() ? QString() : rows.first()->text(0);
}

void TCfgF::LV1Click()
{
    // Forgotten first, so that the document of the row selected before cannot be opened for this
    // one.
    m_infoDocument.clear();
    const QString name = selectedName();
    if (!name.isEmpty()) {
        const platform::ProfileFile ini(m_program.ConfigsFolder + name + QStringLiteral(".cfg"));
        const QString folder = ini.readString(QStringLiteral("TEdit"), QStringLiteral("EditResFolder"), QString());
        // Without a resource folder, "Roads" is looked up as "Roads.info.html" beside the
        // configurations; with one, the document is plain "info.html" inside that folder.
        const QString base = folder.isEmpty() ? m_program.ConfigsFolder + name + QStringLiteral(".info.")
                                              : LocalPath(folder, m_program.ConfigsFolder) + QStringLiteral("/info.");
        // The order is the preference: the first that exists as a file wins, so an "info.html"
        // hides an "info.txt" beside it.
        for (const char* extension : {"html", "htm", "pdf", "doc", "rtf", "txt"}) {
            const QString candidate = LocalPath(base + QLatin1String(extension));
            if (QFileInfo(candidate).isFile()) {
                m_infoDocument = candidate;
                break;
            }
        }
    }
    BtnCfgInfo->setEnabled(!m_infoDocument.isEmpty());
}

void TCfgF::Button1Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // One that cannot be read is told, and the person chooses again.
    if (!configurationLoadable(m_program.ConfigsFolder, name + QStringLiteral(".cfg"))) {
        // The file may have gone or changed since the list was filled, so the rows are read again
        // before the next choice.
        RefreshList();
        return;
    }
    // Set before accept(), which closes the dialog through done(); the result is kept there only
    // for an accepted dialog.
    m_result = name + QStringLiteral(".cfg");
    accept();
}

void TCfgF::Button2Click()
{
    m_result.clear();
    reject();
}

void TCfgF::Button3Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    m_defaultName = name + QStringLiteral(".cfg");
    // Written at once, so cancelling the dialog afterwards does not bring the former default back.
    AppIniWriteString(kStartup, QStringLiteral("config"), m_defaultName);
    fillLabels();
}

void TCfgF::BtnCfgInfoClick()
{
    if (m_infoDocument.isEmpty())
        return;
    const int result = RunProgram(m_infoDocument, QString(), m_program.ConfigsFolder, SW_SHOWNORMAL);
    // Values up to 32 mean failure, the convention of ShellExecute.
    if (result <= 32)
        ask(OpenFailureMessage(m_infoDocument, result), MsgDlgType::Error, mbOK);
}

// Asks for a name and writes the content of `source` under it, for a new configuration as for a
// copy. True only when the file was written; on false the person has either backed out or already
// been told the reason, so callers need no message of their own.
bool TCfgF::createFrom(const QString& source, const QString& caption, const QString& failure)
{
    QString name;
    if (!OvInputQuery(caption, QStringLiteral("Podaj nazwę dla nowej konfiguracji:"), name))
        return false;
    // Trimmed and stripped before the check: "Roads.cfg " becomes "Roads", and a bare ".cfg"
    // becomes empty and is refused.
    name = name.trimmed();
    if (name.endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive))
        name.chop(4);
    if (!IsSafeConfigurationName(name)) {
        ask(LangMsg(QStringLiteral("CfgFMsgBadName"),
                    QStringLiteral("Nazwa „%1” nie może być nazwą konfiguracji: nie może być pusta ani zawierać znaków „/”, „\\”, „:” i „..”."))
                .arg(name),
            MsgDlgType::Error, mbOK);
        return false;
    }
    // Names of configurations compare without case, as the files of Windows do: a name
    // written otherwise is the configuration that is there, which keeps its name.
    QString target = m_program.ConfigsFolder + name + QStringLiteral(".cfg");
    // Where the file system tells case apart, an existence test for "roads.cfg" would miss
    // "Roads.cfg" and two configurations differing only in case would result. Here the typed
    // "roads" becomes "Roads", and the question below names the file that would be replaced.
    const QStringList present = QDir(m_program.ConfigsFolder).entryList({QStringLiteral("*.cfg")}, QDir::Files);
    for (const QString& file : present) {
        if (file.compare(name + QStringLiteral(".cfg"), Qt::CaseInsensitive) == 0) {
            target = m_program.ConfigsFolder + file;
            name = withoutCfg(file);
            break;
        }
    }
    if (QFileInfo::exists(target) &&
        ask(LangMsg(QStringLiteral("CfgFMsgExists"), QStringLiteral("Konfiguracja %1 już istnieje. Czy chcesz ją zastąpić?"))
                .arg(name),
            MsgDlgType::Warning, mbYesNo) != mrYes)
        return false;
    QFile file(source);
    QString reason;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("Nie można odczytać pliku %1: %2").arg(QDir::toNativeSeparators(source), FileErrorText(file));
    } else {
        // Replaced whole or not at all; the reason a write failed is told.
        const QByteArray content = file.readAll();
        // The source is already read whole, so copying a configuration onto itself works. If
        // opening or writing fails, commit() is not reached and the existing target stays as it
        // was.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
            reason = QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(target), FileErrorText(out));
    }
    if (!reason.isEmpty()) {
        ask(failure + QStringLiteral(".\n") + reason, MsgDlgType::Error, mbOK);
        return false;
    }
    return true;
}

void TCfgF::Nowa1Click()
{
    // The refreshed list goes back to the default configuration, not to the new one.
    if (createFrom(m_program.TemplatePath(), QStringLiteral("Tworzenie konfiguracji"),
                   QStringLiteral("Utworzenie konfiguracji nie powiodło się")))
        RefreshList();
}

void TCfgF::Kopiuj1Click()
{
    const QString name = selectedName();
    if (!name.isEmpty() &&
        createFrom(m_program.ConfigsFolder + name + QStringLiteral(".cfg"),
                   QStringLiteral("Kopiowanie konfiguracji"),
                   QStringLiteral("Skopiowanie konfiguracji nie powiodło się")))
        RefreshList();
}

void TCfgF::Usu1Click()
{
    const QString name = selectedName();
    if (name.isEmpty() ||
        ask(QStringLiteral("Wybrana konfiguracja zostanie usunięta. Czy chcesz kontynuować?"),
            MsgDlgType::Warning, mbYesNo) != mrYes)
        return;
    // On Unix-like systems removing a file depends on the rights to its folder, not on its own, so
    // the write permission is tested separately before remove().
    QFile file(m_program.ConfigsFolder + name + QStringLiteral(".cfg"));
    // A file marked read-only is kept, as Windows keeps it.
    if (!(file.permissions() & QFileDevice::WriteOwner))
        ask(QStringLiteral("Nie można usunąć konfiguracji %1: plik jest tylko do odczytu.").arg(name), MsgDlgType::Error, mbOK);
    else if (!file.remove())
        ask(QStringLiteral("Nie można usunąć konfiguracji %1: %2").arg(name, FileErrorText(file)), MsgDlgType::Error, mbOK);
    RefreshList();
}

// Changes only the description inside the file; the file name, by which the configuration is
// known, stays.
void TCfgF::Zmienazw1Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    platform::ProfileFile ini(m_program.ConfigsFolder + name + QStringLiteral(".cfg"));
    // The present text is offered for editing, and nothing is written when the input is cancelled.
    QString description = ini.readString(QStringLiteral("INFO"), QStringLiteral("description"), QString());
    if (!OvInputQuery(QStringLiteral("Zmiana opisu konfiguracji"), QStringLiteral("Nowy opis:"), description))
        return;
    if (!ini.writeString(QStringLiteral("INFO"), QStringLiteral("description"), description))
        ask(LangMsg(QStringLiteral("CfgFMsgNoDescription"), QStringLiteral("Nie można zapisać opisu konfiguracji %1.")).arg(name),
            MsgDlgType::Error, mbOK);
    RefreshList();
    // RefreshList has moved the selection to the default, so the edited row is selected again.
    selectConfiguration(name);
}

// Opens the configuration file itself. The list is not refreshed here, so an edited description
// shows in its row after the next RefreshList.
void TCfgF::Zaawansowane1Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const QString file = m_program.ConfigsFolder + name + QStringLiteral(".cfg");
    const int result = RunProgram(file, QString(), m_program.ConfigsFolder, SW_SHOWNORMAL);
    if (result <= 32)
        ask(OpenFailureMessage(file, result), MsgDlgType::Error, mbOK);
}

void TCfgF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Closing is put off until the event loop runs: exec() shows the window before it starts its
    // loop, and a close from within the show would come too early to end it.
    if (m_program.StartupAborted)
        QTimer::singleShot(0, this, &TCfgF::Button2Click);
}

// Every way of closing passes here, Escape and the window's close button included, so the check
// box is kept even after a cancel and m_result survives only an accepted choice.
void TCfgF::done(int result)
{
    m_program.ShowConfigDialog = CheckBox1->isChecked();
    if (result != QDialog::Accepted)
        m_result.clear();
    QDialog::done(result);
}

// Returns the file name with its ".cfg", or an empty string when the person cancelled or the file
// can no longer be read, which is told before returning.
QString ChooseConfiguration(ProgramState& program, const QString& loadedName, QWidget* parent)
{
    TCfgF chooser(program, loadedName, parent);
    chooser.exec();
    QString name = chooser.result();
    if (!name.isEmpty() && !configurationLoadable(program.ConfigsFolder, name))
        name.clear();
    return name;
}
