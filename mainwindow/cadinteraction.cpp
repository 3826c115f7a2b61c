// How the main window gets out of the CAD's way and comes back: the topmost band, messages shown
// while the palette may be topmost, and what the drawing engine asks of the window.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/symbology/activestate.h"
#include "common/paths.h"
#include "common/windowutils.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/filehistory.h"
#include "mainwindow/referencelist.h"
#include "mainwindow/seltextfrm.h"
#include "tools/closeline/closelinefrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStatusBar>

// Moves the palette and, while it is visible, the attribute window together, so that neither stays
// above the CAD alone. A hidden attribute window is passed over; ShowAttributeWindow sets its band
// when it is shown.
void TVelmarFrm::setBand(bool onTop)
{
    SetTopMost(this, onTop);
    if (m_attributeWindow && m_attributeWindow->widget()->isVisible())
        SetTopMost(m_attributeWindow->widget(), onTop);
}

// Leaves the topmost band only when auto-hide is checked; activating the CAD window does not
// depend on that option.
void TVelmarFrm::BeginCadInteraction(bool activateCad)
{
    if (CheckBoxAutoHide->isChecked())
        setBand(false);
    if (activateCad)
        vkActivateCadWindow();
}

// Counterpart of BeginCadInteraction. The band comes from the menu item as it is now, not from a
// remembered state, so a change made during the interaction counts. A palette that is not topmost
// is raised and activated whatever focus says; a topmost one takes the focus only when asked.
void TVelmarFrm::EndCadInteraction(bool focus)
{
    if (CheckBoxAutoHide->isChecked()) {
        const bool stayOnTop = MenuItemStayOnTop->isChecked();
        if (!stayOnTop)
            raise();
        setBand(stayOnTop);
        if (!stayOnTop)
            activateWindow();
    }
    if (focus)
        activateWindow();
}

// The palette leaves the topmost band before the message opens, whatever auto-hide says, since a
// topmost palette could cover it. Afterwards the band follows the menu item again.
int TVelmarFrm::ShowMessageDlg(const QString& message, MsgDlgType type, MsgDlgButtons buttons, int helpContext)
{
    setBand(false);
    activateWindow();
    const int answer = DialogService::current().showMessage(MessageRequest(message, type, buttons, helpContext));
    setBand(MenuItemStayOnTop->isChecked());
    return answer;
}

void TVelmarFrm::SetStatusText(const QString& text)
{
    StatusBar2->showMessage(text);
}

// The combo takes the width less 8 and both layout margins: a width of 300 with a left margin of 9
// gives 300 - 8 - 18 = 274. Below 270 it keeps the width it had.
void TVelmarFrm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // FormResize: the category combo follows the window's width.
    if (event->size().width() >= 270)
        CBe1->setFixedWidth(event->size().width() - 8 - 2 * TabSheetKreslenie->layout()->contentsMargins().left());
}

// Any answer but yes, a closed dialog included, counts as no.
bool TVelmarFrm::AskYesNo(const QString& question)
{
    return ShowMessageDlg(question, MsgDlgType::Confirmation, mbYesNo) == mrYes;
}

// The outline the user left open, offered to the close-polyline window; the closed element is
// the placed one from now on.
bool TVelmarFrm::CloseOutline(const platform::AutoValue& element)
{
    // The window is a member used again for each outline, so its Element must be set before
    // CloseGeometry runs.
    TCloseLineFrm& window = *m_closeLineFrm;
    window.Element = element;
    window.CloseGeometry();
    if (window.exec() != QDialog::Accepted)
        return false;
    // The handle is read from the window after it was accepted, not from the argument. An empty
    // handle leaves vkPlacedHandle as it was, and the call still reports success.
    const QString handle = vkHandleFromElement(window.Element);
    if (!handle.isEmpty())
        vkPlacedHandle = handle;
    return true;
}

// How the window was closed is not looked at: the text is whatever its result() gives.
QString TVelmarFrm::ChooseText(const QStringList& values)
{
    TSelTextFrm window(this);
    window.setWindowTitle(QStringLiteral("Wstawianie tekstu"));
    window.Label1->setText(QStringLiteral("Lista zalecanych wartości:"));
    window.ListBox1->addItems(values);
    window.exec();
    return window.result();
}

QString TVelmarFrm::CreateDrawingFromSeed()
{
    return CreateDrawingFromSeed(true);
}

void TVelmarFrm::AddFileHistory(const QString& fileName)
{
    m_fileHistory->AddFileHistory(fileName);
}

// The form the drawing engine calls: only files that exist, without the design file itself.
QStringList TVelmarFrm::ListReferenceFiles(const QString& designFile)
{
    return ListReferenceFiles(designFile, true, false);
}

// Gathers the sources the options allow and leaves the search itself to the free function of the
// same name. An empty designFile stands for the CAD's active file.
QStringList TVelmarFrm::ListReferenceFiles(const QString& designFile, bool onlyExisting, bool includeDesign)
{
    const ConfigOptions& o = *m_options;
    ReferenceFileSources sources;
    sources.designFile = designFile.isEmpty() ? vkGetActiveFileName() : designFile;
    sources.extensions = DesignFileExtensions(vkCadKind);
    sources.byDefinitions = o.CheckBoxAFDef->isChecked();
    if (sources.byDefinitions) {
        // The loop starts at the Root row, so a file named there counts too; rows without one add
        // nothing.
        for (int row = DefinitionRows::Root; row < m_table.rowCount(); ++row) {
            const QString name = m_table.DefinitionCell(QStringLiteral("plik"), row);
            if (!name.isEmpty())
                sources.definitionFiles << name;
        }
    }
    sources.allInFolder = o.CheckBoxAFAll->isChecked();
    sources.listed = o.CheckBoxAFSpec->isChecked();
    // An empty memo still gives one empty string here, since the split keeps empty parts.
    sources.listedFiles = o.MemoRefFiles->toPlainText().split(u'\n');
    return ::ListReferenceFiles(sources, onlyExisting, includeDesign);
}

void TVelmarFrm::CheckCadLibraries()
{
    m_libraryCheck.CheckCadLibraries();
}

void TVelmarFrm::RunUserCommand(const QString& command, int row)
{
    m_userCommands.RunUserCommand(command, row);
}

// The attribute window is optional: until setAttributeWindow has supplied one, this and the calls
// below do nothing, or return an empty string.
void TVelmarFrm::ShowAttributes(const QString& spec, const QString& values)
{
    if (m_attributeWindow)
        m_attributeWindow->ShowAttributes(spec, values);
}

QString TVelmarFrm::GetAttributeString() const
{
    return m_attributeWindow ? m_attributeWindow->GetAttributeString() : QString();
}

void TVelmarFrm::ClearAttributes()
{
    if (m_attributeWindow)
        m_attributeWindow->ClearAttributes();
}

void TVelmarFrm::EnableAttributeButtons(bool save, bool placeMore)
{
    if (m_attributeWindow)
        m_attributeWindow->EnableButtons(save, placeMore);
}

void TVelmarFrm::ShowAttributeWindow(bool topmost)
{
    if (!m_attributeWindow)
        return;
    QWidget* window = m_attributeWindow->widget();
    window->show();
    SetTopMost(window, topmost);
}
