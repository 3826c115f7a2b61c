// The drafting tools of the menu "Kreśl" and its submenu "Specjalne" that ask for a value first,
// and the leader toolbar.

#include "mainwindow/velmarfrm.h"
#include "mainwindow/menuitems.h"

#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/symbologycache.h"
#include "common/inputquery.h"
#include "common/numbers.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace {

// The stairs' spacing: Cancel ends, a spacing above 0 is taken, anything else is asked again.
std::optional<double> askStairSpacing()
{
    for (;;) {
        QString text;
        if (!OvInputQuery(QStringLiteral("Kreślenie schodów"),
                          QStringLiteral("Odległość między stopniami (terenowa):"), text))
            return std::nullopt;
        const double spacing = StrToFloatTolerant(text);
        if (spacing > 0.0)
            return spacing;
    }
}

// The wall's spacing, the previous answer offered again; a spacing above 0 is taken. With
// `emptyEnds` an empty answer or Cancel ends the command; otherwise anything else, Cancel
// included, is asked again.
std::optional<double> askWallSpacing(QString& previous, bool emptyEnds)
{
    for (;;) {
        QString text = previous;
        const bool answered = OvInputQuery(QStringLiteral("Kreślenie szrafury"),
                                           QStringLiteral("Odległość między kreskami (terenowa):"), text);
        if (emptyEnds && (!answered || text.trimmed().isEmpty()))
            return std::nullopt;
        if (!answered)
            continue;
        const double spacing = StrToFloatTolerant(text);
        if (spacing > 0.0) {
            previous = text;
            return spacing;
        }
    }
}

} // namespace

// The common frame of a drafting tool, in its turn: the symbology is sent afresh and the program
// steps aside for the CAD while the tool holds the link.
void TVelmarFrm::runDrawingTool(const std::function<void()>& action)
{
    runInTurn([this, action] {
        vkResetSymbologyCache();
        BeginCadInteraction(false);
        runAtCommandBoundary([&action] {
            const CadOperation link;
            action();
        });
        EndCadInteraction(false);
    });
}

void TVelmarFrm::addLeaderItem(QMenu* draw)
{
    connectCommand(AddMenuItem(draw, "Odnonikautomatyczny1", QStringLiteral("Odnośnik"), true),
                   [this] { runDrawingTool([this] { m_draftingTools.DrawLeader(0); }); });
}

void TVelmarFrm::addWallAndStairsItems(QMenu* special)
{
    connectCommand(AddMenuItem(special, "Szrafuracianyoporowej2",
                               QStringLiteral("Szrafura ściany oporowej"), true),
                   [this] {
                       if (const std::optional<double> spacing =
                               askWallSpacing(m_wallSpacingAnswer, true))
                           runDrawingTool([this, s = *spacing] {
                               m_draftingTools.DrawRetainingWallHatch2(1, s);
                           });
                   });
    connectCommand(AddMenuItem(special, "Szrafuracianyoporowej1",
                               QStringLiteral("Szrafura ściany oporowej -pojedynczo"), true),
                   [this] {
                       if (const std::optional<double> spacing =
                               askWallSpacing(m_wallSpacingAnswer, false))
                           runDrawingTool([this, s = *spacing] {
                               m_draftingTools.DrawRetainingWallHatch(0, s);
                           });
                   });
    connectCommandInTurn(AddMenuItem(special, "Schody1", QStringLiteral("Schody"), true), [this] {
        if (const std::optional<double> spacing = askStairSpacing()) {
            vkResetSymbologyCache();
            m_draftingTools.DrawStairsOutlinedNow(*spacing);
        }
    });
}

void TVelmarFrm::addSymbolRowItem(QMenu* special)
{
    connectCommandInTurn(AddMenuItem(special, "Szpaler1", QStringLiteral("Szpaler"), true), [this] {
        const DefinitionState& state = m_table.state();
        QString name = state.ActiveSymbolName;
        if (!OvInputQuery(QStringLiteral("Szpaler"), QStringLiteral("Nazwa symbolu:"), name) ||
            name.trimmed().isEmpty())
            return;
        vkResetSymbologyCache();
        m_draftingTools.DrawSymbolRow(name.trimmed(), false,
                                      state.GlobalRescale * state.SymbRescale * state.CellScale);
    });
}

void TVelmarFrm::fillLeaderToolbar()
{
    ToolbarButton9716 = new QToolButton;
    ToolbarButton9716->setObjectName(QStringLiteral("ToolbarButton9716"));
    ToolbarButton9716->setText(QStringLiteral("Odnośnik"));
    ToolbarButton9716->setToolTip(QStringLiteral("Kreśl odnosnik"));
    ToolbarLeaders->addWidget(ToolbarButton9716);
    // A bare box beside the button, as the toolbar has room for; its hint says what it does.
    CheckBoxLeaderActiveSymb = new QCheckBox;
    CheckBoxLeaderActiveSymb->setObjectName(QStringLiteral("CheckBoxLeaderActiveSymb"));
    CheckBoxLeaderActiveSymb->setToolTip(
        QStringLiteral("Czy użyć aktywnych cech do narysowania odnośnika. Jesli wyłączone, użyte "
                       "zostaną cechy tekstu."));
    ToolbarLeaders->addWidget(CheckBoxLeaderActiveSymb);
    connectCommand(ToolbarButton9716, [this] {
        runDrawingTool([this] {
            vkLeaderTextSymbology = !CheckBoxLeaderActiveSymb->isChecked();
            m_draftingTools.DrawLeader(0, true);
            vkLeaderTextSymbology = false;
        });
    });
}
