/*
 * Carries out the commands that create, open and exchange the CAD's drawing, from the menu and the
 * file toolbar alike. A new file is a checked copy of a prototype which is then opened; new and
 * open share one dialog set-up and openInCad. A configuration picked inside a dialog is only noted
 * in m_chosenConfig and takes effect after the dialog is accepted. An exchange through a clicked
 * reference remembers the drawing left behind, so that one step back is possible.
 */
#include "mainwindow/designfiles.h"

#include "cadbridge/files/clickedreference.h"
#include "cadbridge/files/designfiles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/symbology/activestate.h"
#include "common/filedialogs.h"
#include "common/language.h"
#include "common/paths.h"
#include "mainwindow/velmarfrm.h"
#include "platform/atomicfile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolBar>

namespace {

const QString kNotCreated = QStringLiteral("Nowy plik nie został utworzony.");
const QString kChooseConfiguration = QStringLiteral("Wybór konfiguracji...");

// The file a path names, through every link; the path made absolute when there is no file.
QString canonical(const QString& path)
{
    const QFileInfo info(LocalPath(path));
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}

// The prototype's bytes in place of the file, replaced whole; the copy read back must hold
// them. False leaves the file as it was.
bool copyWhole(const QString& prototype, const QString& fileName)
{
    QFile source(LocalPath(prototype));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // readAll also returns what it got before an error, so the error is tested before a byte is
    // written; otherwise a cut-off prototype could replace the file.
    if (source.error() != QFile::NoError || !platform::writeFileAtomically(LocalPath(fileName), bytes))
        return false;
    QFile copy(LocalPath(fileName));
    return copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes;
}

} // namespace

// The window owns this object. Its menu items and ToolbarFile must exist already, because the
// items are looked up by name and a missing one is passed over.
DesignFileCommands::DesignFileCommands(TVelmarFrm& frm)
    : QObject(&frm)
    , m_frm(frm)
{
    setObjectName(QStringLiteral("DesignFileCommands"));
    const auto command = [this](const char* name, void (DesignFileCommands::*handler)()) {
        if (QAction* item = m_frm.findChild<QAction*>(QString::fromLatin1(name))) {
            item->setEnabled(true);
            item->setProperty("built", true);
            m_frm.connectCommandInTurn(item, this, [this, handler] { (this->*handler)(); });
        }
    };
    command("MenuNewFile", &DesignFileCommands::MenuNewFileClick);
    command("MenuOpenFile", &DesignFileCommands::MenuOpenFileClick);
    command("Zmieplikwgkliknitegoelementu1", &DesignFileCommands::Zmieplikwgkliknitegoelementu1Click);
    command("MenuReturnToPrevDesign", &DesignFileCommands::MenuReturnToPrevDesignClick);

    const auto button = [this](const char* name, const QString& text, const QString& hint,
                               void (DesignFileCommands::*handler)()) {
        QAction* action = m_frm.ToolbarFile->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        m_frm.connectCommandInTurn(action, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    ToolbarButtonNewFile = button("ToolbarButtonNewFile", QStringLiteral("Nowy"),
                                  QStringLiteral("Nowy plik"), &DesignFileCommands::MenuNewFileClick);
    ToolbarButtonOpenFile = button("ToolbarButtonOpenFile", QStringLiteral("Otwórz"),
                                   QStringLiteral("Otwórz plik"), &DesignFileCommands::MenuOpenFileClick);
    ToolbarButtonExchangeDesign =
        button("ToolbarButtonExchangeDesign", QStringLiteral("Wymień"),
               QStringLiteral("Wymień plik wg klikniętego elementu w odniesieniu"),
               &DesignFileCommands::Zmieplikwgkliknitegoelementu1Click);
    ToolbarButtonExchangeDesignReturn =
        button("ToolbarButtonExchangeDesignReturn", QStringLiteral("Powrót"),
               QStringLiteral("Wymień plik na poprzedni (powrót)"), &DesignFileCommands::MenuReturnToPrevDesignClick);
    // There is no drawing to go back to yet; setPreviousDesign enables the button later.
    ToolbarButtonExchangeDesignReturn->setEnabled(false);
}

// Sets the filter, the default extension and the configuration button for both dialogs. Callers
// clear m_chosenConfig before the dialog runs, so a choice from an earlier dialog is not taken for
// a new one.
void DesignFileCommands::prepareDialog(TButtonEditDialog& dialog, bool save)
{
    if (vkIsMicroStation()) {
        dialog.setFilter(QStringLiteral("DGN|*.dgn|RDL|*.rdl"));
    } else if (vkIsAcadFamily()) {
        dialog.setFilter(QStringLiteral("DWG|*.dwg"));
    } else {
        dialog.setFilter(QStringLiteral("Pliki MicroStation (DGN, RDL)|*.dgn;*.rdl|DGN|*.dgn|RDL|*.rdl|"
                                        "Wszystkie pliki|*.*"));
    }
    if (save) {
        // An AutoCAD drawing typed without its extension is a DWG.
        dialog.setDefaultExt(vkIsAcadFamily() ? QStringLiteral("dwg") : QStringLiteral("dgn"));
        // Only this CAD's filter has RDL as its second entry, so index 2 means RDL and the rest
        // DGN. In the filter used when the CAD is of neither family, entry 2 is DGN, and the same
        // rule would give the wrong extension.
        if (vkIsMicroStation())
            connect(&dialog, &TFileDialog::OnTypeChange, &dialog, [&dialog] {
                dialog.setDefaultExt(dialog.filterIndex() == 2 ? QStringLiteral("rdl") : QStringLiteral("dgn"));
            });
        dialog.setOptions(TFileDialog::ofOverwritePrompt);
    } else {
        dialog.setOptions(TFileDialog::ofFileMustExist);
    }
    dialog.setButtonCaption(LangMsg(QStringLiteral("DesignBtnChooseCfg"), kChooseConfiguration));
    dialog.setButtonWidth(160);
    dialog.setEditVisible(false);
    // The choice is only stored, so cancelling the dialog changes no configuration. No choice
    // leaves the name empty.
    connect(&dialog, &TButtonEditDialog::OnButtonClick, this,
            [this] { m_chosenConfig = m_frm.ChooseConfiguration(); });
}

void DesignFileCommands::MenuNewFileClick()
{
    // Noted before the change, so that the old configuration can be restored if no drawing comes
    // of it.
    const QString remembered = m_frm.program().ConfigName;
    m_chosenConfig.clear();
    TButtonEditSaveDialog SaveDialogDgn;
    SaveDialogDgn.setTitle(LangMsg(QStringLiteral("DesignNewTitle"), QStringLiteral("Nowy plik")));
    prepareDialog(SaveDialogDgn, true);
    if (!SaveDialogDgn.Execute())
        return;
    const QString fileName = SaveDialogDgn.fileName();
    const QString chosen = m_chosenConfig;
    // The configuration is changed before the prototype is asked for, so the new drawing starts
    // under the chosen one. If the change is refused, the command ends here.
    if (!chosen.isEmpty() && !m_frm.ChangeConfiguration(chosen, false))
        return;
    const QString prototype = m_frm.CreateDrawingFromSeed(true);
    if (!prototype.isEmpty() && createFromPrototype(prototype, fileName)) {
        m_frm.CheckCadLibraries();
        return;
    }
    // Nothing was made: the configuration in use before the dialog comes back.
    if (!chosen.isEmpty())
        m_frm.ChangeConfiguration(remembered, false);
}

// Copies the prototype to the new name and opens the copy. The target is checked against the
// prototype and the open drawing before anything is written. True means that the copy was also
// opened in the CAD.
bool DesignFileCommands::createFromPrototype(const QString& prototype, const QString& fileName)
{
    // The comparisons use resolved paths, so a link or a relative spelling of the same file is
    // recognised; messages show the name as the user gave it.
    const QString target = canonical(fileName);
    const QString shown = QDir::toNativeSeparators(fileName);
    // Adds the common last sentence to the reason and returns false, so each refusal is a single
    // return.
    const auto refuse = [&](const QString& text, MsgDlgType type) {
        m_frm.ShowMessageDlg(text + u'\n' + kNotCreated, type, mbOK);
        return false;
    };
    // Copied over itself or over the drawing the CAD holds open, the file would be lost.
    if (target == canonical(prototype))
        return refuse(LangMsg(QStringLiteral("DesignMsgTargetIsSeed"),
                              QStringLiteral("Plik %1 jest plikiem prototypowym (seed); podaj inną nazwę nowego pliku."))
                          .arg(shown),
                      MsgDlgType::Warning);
    const QString active = vkGetActiveFileName();
    // With no open drawing the name is empty and there is nothing to compare.
    if (!active.isEmpty() && target == canonical(active))
        return refuse(LangMsg(QStringLiteral("DesignMsgTargetIsOpen"),
                              QStringLiteral("Plik %1 jest otwarty w programie CAD; podaj inną nazwę nowego pliku."))
                          .arg(shown),
                      MsgDlgType::Warning);
    if (!copyWhole(prototype, fileName))
        return refuse(LangMsg(QStringLiteral("DesignMsgCopyFailed"),
                              QStringLiteral("Nie udało się skopiować pliku prototypowego %1 do pliku %2."))
                          .arg(QDir::toNativeSeparators(prototype), shown),
                      MsgDlgType::Error);
    return openInCad(fileName);
}

bool DesignFileCommands::openInCad(const QString& fileName)
{
    // A result below vkDone counts as failure. The history is written only after success, so it
    // gets no file that did not open.
    if (vkOpenFile(fileName) < vkDone) {
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("DesignMsgNotOpened"),
                                     QStringLiteral("Program CAD nie otworzył pliku %1."))
                                 .arg(QDir::toNativeSeparators(fileName)),
                             MsgDlgType::Error, mbOK);
        return false;
    }
    m_frm.AddFileHistory(fileName);
    return true;
}

// Opens a chosen drawing. Unlike for a new file, the drawing is opened first and the configuration
// changed after it, since no prototype is needed. The interaction is ended even when the dialog is
// cancelled.
void DesignFileCommands::MenuOpenFileClick()
{
    m_chosenConfig.clear();
    TButtonEditOpenDialog OpenDialogDgn;
    prepareDialog(OpenDialogDgn, false);
    m_frm.BeginCadInteraction(false);
    if (OpenDialogDgn.Execute()) {
        openInCad(OpenDialogDgn.fileName());
        if (!m_chosenConfig.isEmpty())
            m_frm.ChangeConfiguration(m_chosenConfig, false);
        m_frm.CheckCadLibraries();
    }
    m_frm.EndCadInteraction(true);
}

void DesignFileCommands::Zmieplikwgkliknitegoelementu1Click()
{
    m_frm.BeginCadInteraction(false);
    // Read before the switch, because afterwards the CAD would name the new drawing.
    const QString current = vkGetActiveFileName();
    if (!current.isEmpty())
        m_frm.AddFileHistory(current);
    QString switched;
    vkChangeFileByClickedReference(switched);
    // An empty or unchanged name means that no exchange took place, and the drawing remembered
    // earlier stays the one to return to.
    if (!switched.isEmpty() && switched != current) {
        if (!current.isEmpty())
            setPreviousDesign(current);
        m_frm.AddFileHistory(switched);
    }
    m_frm.EndCadInteraction(false);
}

void DesignFileCommands::MenuReturnToPrevDesignClick()
{
    // The menu item is not disabled with the toolbar button, so the empty name is tested here. The
    // file may also have been moved or deleted since the exchange.
    if (m_previousDesign.isEmpty() || !QFileInfo::exists(LocalPath(m_previousDesign)))
        return;
    // The name is cleared only once the drawing is open again. After going from A to B, one return
    // opens A and disables the button; if that fails, A stays remembered for another try.
    if (vkReopenFile(m_previousDesign) >= vkDone)
        setPreviousDesign(QString());
}

// Name and button change only together here, so the button is enabled exactly while there is a
// drawing to return to.
void DesignFileCommands::setPreviousDesign(const QString& fileName)
{
    m_previousDesign = fileName;
    ToolbarButtonExchangeDesignReturn->setEnabled(!fileName.isEmpty());
}
