// The free texts and symbols of the menu "Kreśl", the CAD's own placement commands, the front
// measures and the heights from the coordinate tables.

#include "mainwindow/menuitems.h"
#include "mainwindow/velmarfrm.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/placement/cellplacement.h"
#include "cadbridge/placement/startplacement.h"
#include "cadbridge/placement/textplacement.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "common/inputquery.h"
#include "mainwindow/configoptions.h"
#include "model/readelements.h"
#include "model/textleaders.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <numbers>

namespace {

// The centre, bottom justification of the measures.
constexpr int kMeasureJustification = 14;

} // namespace

// Texts and symbols, in their turn, step aside for the CAD only while the bridge waits for the
// placement.
void TVelmarFrm::runPlacement(const std::function<void()>& action)
{
    // The action goes through the turn queue, and the symbology cache is dropped there rather than
    // at the menu click, so what an earlier command cached cannot be taken as still current when
    // this placement starts.
    runInTurn([this, action] {
        vkResetSymbologyCache();
        if (vkWaitForPlacement)
            BeginCadInteraction(false);
        runAtCommandBoundary(action);
        EndCadInteraction(false);
    });
}

// Places a symbol by name. The name is asked before the turn is taken, so the dialog does not hold
// up the CAD. Cancel does not end the command: it clears the name and goes on like an empty
// answer, unlike addSymbolRowItem, which returns in both cases.
void TVelmarFrm::placeSymbol(bool rotate)
{
    // The active symbol's name is offered as the default, so confirming at once places that
    // symbol.
    QString name = m_table.state().ActiveSymbolName;
    if (!OvInputQuery(QStringLiteral("Kreślenie symboli"), QStringLiteral("Nazwa:"), name))
        name.clear();
    name = name.trimmed();
    runPlacement([this, name, rotate] {
        // The link lives until the lambda ends, so it covers the early return below as well as the
        // placement itself.
        const CadOperation link;
        // Without a name the AutoCAD family gets its own insert command, which asks the user for
        // the block. Other CADs go on to the call below with the empty name.
        if (name.isEmpty() && vkIsAcadFamily()) {
            vkSendCommandEx(QStringLiteral("_Insert\r"), vkWaitForPlacement);
            return;
        }
        // The option is in degrees and the bridge gets radians here: 90 becomes about 1.5708.
        // Without rotation the base angle is 0, whatever the option says.
        const double angle = rotate ? m_options->EditAcBlkRotBase->value() * std::numbers::pi / 180.0 : 0.0;
        vkPlaceCellInteractive(name, rotate, !m_options->RadioButtonMultiSymbOff->isChecked(), -1.0, angle);
    });
}

void TVelmarFrm::addTextAndSymbolItems(QMenu* draw)
{
    // Shared by both text items, which differ only in the mode. Each handler keeps its own copy of
    // this lambda, as the local one ends with the method. The repeat option is read when the
    // placement runs, so a change made after the menu was built still counts.
    const auto text = [this](bool rotate) {
        runPlacement([this, rotate] {
            vkPlaceTextInteractive(QString(), rotate ? TextMode::Rotate : TextMode::Plain,
                                   !m_options->RadioButtonMultiTextOff->isChecked());
        });
    };
    // Plain connectCommand is enough for these four items, because runPlacement takes the turn
    // itself.
    connectCommand(AddMenuItem(draw, "Tekst1", QStringLiteral("Tekst"), true),
                   [text] { text(false); });
    connectCommand(AddMenuItem(draw, "Tekstzobrotem1", QStringLiteral("Tekst z obrotem"), true),
                   [text] { text(true); });
    connectCommand(AddMenuItem(draw, "Symbol1", QStringLiteral("Symbol"), true),
                   [this] { placeSymbol(false); });
    connectCommand(AddMenuItem(draw, "Symbolzobrotem1", QStringLiteral("Symbol z obrotem"), true),
                   [this] { placeSymbol(true); });
}

void TVelmarFrm::addMeasureItems(QMenu* draw)
{
    // The measures step aside for the CAD themselves; "Czołówka" sends the symbology afresh.
    connectCommandInTurn(AddMenuItem(draw, "Czowka1", QStringLiteral("Czołówka"), true), [this] {
        // The link is opened here and held for the whole drawing call, until the handler returns.
        const CadOperation link;
        m_draftingTools.DrawFrontMeasuresFromMenu();
    });
    connectCommandInTurn(
        AddMenuItem(draw, "Miaryortogonalne1", QStringLiteral("Miary ortogonalne"), true), [this] {
            const CadOperation link;
            m_draftingTools.DrawOrthogonalMeasuresFromMenu();
        });
    // No link is opened in this connection: the method reads the selection first and opens its own
    // link only when there is something to work on.
    connectCommandInTurn(AddMenuItem(draw, "Czowkinazaznaczonychliniach1",
                               QStringLiteral("Czołówki na zaznaczonych liniach"), true),
                   &TVelmarFrm::DrawMeasuresOnSelectedLines);
}

void TVelmarFrm::addPlacementItems(QMenu* draw)
{
    // One row for each placement command the CAD carries out itself. The three rectangles share
    // one function and differ by its argument: 0 plain, 1 by an edge, 2 by the diagonal.
    const struct
    {
        const char* name;
        const char* caption;
        std::function<int()> start;
    } items[] = {
        {"Wielolinia1", "Linia", [] { return vkStartPlaceSmartLine(); }},
        {"Krzywa1", "Krzywa", [] { return vkStartPlaceCurve(); }},
        {"Prostokt1", "Prostokąt", [] { return vkStartPlaceBlock(0); }},
        {"Prostoktzobrotem1", "Prostokąt (wzgl. krawędzi)", [] { return vkStartPlaceBlock(1); }},
        {"Prostoktwzglprzektnej1", "Prostokąt (wzgl.przekątnej)", [] { return vkStartPlaceBlock(2); }},
        {"Wielokt1", "Wielokąt", [] { return vkStartPlaceShape(); }},
        {"Okrg1", "Okrąg", [] { return vkStartPlaceCircle(); }},
        {"Elipsa1", "Elipsa", [] { return vkStartPlaceEllipse(); }},
        {"uk1", "Łuk", [] { return vkStartPlaceArc(); }},
    };
    draw->addSeparator();
    for (const auto& i : items) {
        // The start function is copied into the handler, since the table is a local array that is
        // gone once the menu is built. Capturing the row by reference would dangle at the first
        // click.
        connectCommandInTurn(AddMenuItem(draw, i.name, QString::fromUtf8(i.caption), true),
                             [start = i.start] {
                                 // The CAD window is brought forward before the command starts, as
                                 // the user goes on drawing there.
                                 vkActivateCadWindow();
                                 const CadOperation link;
                                 start();
                             });
    }
}

void TVelmarFrm::addHeightItems(QMenu* special)
{
    // Both height items run a user command by its text, inside runDrawingTool, which takes the
    // turn, resets the symbology cache and holds the link. The command text is captured by value,
    // because the argument does not outlive this call.
    const auto height = [this, special](const char* name, const QString& caption,
                                        const QString& command) {
        connectCommand(AddMenuItem(special, name, caption, true), [this, command] {
            runDrawingTool([this, command] { RunUserCommand(command, -1); });
        });
    };
    height("Rzdnaztabeli1", QStringLiteral("Rzędna z tabeli (0,1m)"), QStringLiteral("$RZEDNE1O"));
    height("Rzdnaztabeli001m1", QStringLiteral("Rzędna z tabeli (0,01m)"), QStringLiteral("$RZEDNE2O"));
}

// "-12,34-" over the middle of each segment of the selected polylines, along it and read
// from left to right.
void TVelmarFrm::DrawMeasuresOnSelectedLines()
{
    double x = 0.0, y = 0.0, z = 0.0;
    // With no model the command ends here, before the link, batch mode or the justification is
    // touched, so there is nothing to restore.
    const std::unique_ptr<CmEntities> model = ReadElements(1, QString(), x, y, z, QString());
    if (!model)
        return;
    AttachTextLeaders(*model);
    const CadOperation link;
    vkResetSymbologyCache();
    // Batch mode starts by forgetting the cached symbology, where the AutoCAD family's texts take
    // their justification from: it goes on before the justification is set.
    vkSetBatchMode(true);
    vkSetTextJustification(kMeasureJustification);
    ActiveSymbology symbology;
    vkGetActiveSymbology(symbology);
    // The gap between line and text follows the active text width, read once for all lines: a
    // width of 2.0 gives 0.4.
    const double offset = 0.2 * symbology.TextWidth;
    for (const std::unique_ptr<CmEntity>& entity : model->EntList()) {
        // Selected elements that are not polylines yield null and are skipped.
        const auto* line = ExactlyAs<CmPolylineEntity>(entity.get());
        if (!line)
            continue;
        const TPointList& v = line->Vertices;
        // A closed line has a segment for each vertex, an open one has one fewer: with 4 vertices
        // that is 4 or 3.
        const int segments = line->Closed ? v.Count() : v.Count() - 1;
        // The vertex count is tested too, because a closed line with one vertex would otherwise
        // give a segment from that vertex to itself.
        for (int i = 0; i < segments && v.Count() >= 2; ++i) {
            // The remainder matters only for the closing segment: with 4 vertices, i = 3 leads
            // back to vertex 0.
            const int j = (i + 1) % v.Count();
            double x1 = v.GetX(i), y1 = v.Gety(i), x2 = v.GetX(j), y2 = v.Gety(j);
            // Ordering the ends by x keeps dx from being negative, so the text never runs right to
            // left. A vertical segment has equal x and keeps the order of its vertices.
            if (x2 < x1) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            const double dx = x2 - x1, dy = y2 - y1;
            const double length = std::hypot(dx, dy);
            // Coinciding vertices give length 0, which the offset below divides by. The negated
            // test also turns away a length that is not a number.
            if (!(length > 0.0))
                continue;
            // Left of the direction from the first point to the second.
            const double mx = (x1 + x2) / 2 - offset * dy / length;
            // Traced for (0, 0) to (10, 0) with offset 0.4: dx = 10, dy = 0 and length = 10, so
            // the text stands at x = 5, y = 0.4, just above the line.
            const double my = (y1 + y2) / 2 + offset * dx / length;
            // The angle goes to the bridge in degrees with its sign turned: a segment rising at 45
            // degrees sends -45. It must be set before the text it applies to.
            vkSetActiveAngle(-std::atan2(dy, dx) * 180.0 / std::numbers::pi);
            // The bridge takes survey order: X the CAD's y.
            vkDrawText(QStringLiteral("-%1-").arg(FormatNumber(2, length)), my, mx, 0.0);
        }
    }
    // The one return stands before batch mode goes on, and the loops only skip items, so the
    // normal flow arrives here and switches it off again.
    vkSetBatchMode(false);
}
