// The main window's button of the text moved with its leader, and what the special drawing
// commands read of the window.

#include "mainwindow/velmarfrm.h"

#include "mainwindow/configoptions.h"

#include <QCheckBox>
#include <QToolBar>
#include <QToolButton>

// Gives the drawing tools callbacks into this window rather than values, so the option boxes are
// read at the moment a tool asks and a later change counts at once.
void TVelmarFrm::connectSpecialTools()
{
    ToolContext& context = m_draftingTools.context();
    context.beginCadInteraction = [this] { BeginCadInteraction(false); };
    context.endCadInteraction = [this] { EndCadInteraction(false); };
    context.intelligentFills = [this] { return m_options->CheckBoxInteliGroup->isChecked(); };
    context.leaderActiveSymbology = [this] {
        // As long as this check box does not exist, the answer is no.
        return CheckBoxLeaderActiveSymb && CheckBoxLeaderActiveSymb->isChecked();
    };
    m_draftingTools.setPointTables(&m_coordinateTables);
}

void TVelmarFrm::addTextMoveButton()
{
    ToolbarButton9717 = new QToolButton;
    ToolbarButton9717->setObjectName(QStringLiteral("ToolbarButton9717"));
    ToolbarButton9717->setText(QStringLiteral("Przesuń tekst"));
    ToolbarButton9717->setToolTip(
        QStringLiteral("Przesuń tekst i kreśl odnośnik dla numeru punktu z tabeli"));
    ToolbarLeaders->addWidget(ToolbarButton9717);
    // The outer lambda runs at the command; the inner one is handed to runDrawingTool, which
    // decides how the move is run.
    connectCommand(ToolbarButton9717,
                   [this] { runDrawingTool([this] { m_draftingTools.MoveTextWithLeader(); }); });
}
