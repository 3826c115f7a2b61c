/*
 * Fills an outline that has just been placed with copies of a symbol, either one at its label
 * point or many on a grid. FillOutlineWithSymbols takes the placed element and decides by mode,
 * spacing and corner count; fillGrid then measures the symbol, has OutlineFillPlaces choose the
 * places and inserts a symbol at each. The inserts share vkPlacedHandle with the rest of the
 * program, so the outline's handle is put back at the end.
 */
#include "tools/fills/outlinefill.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/entities/grouping.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/selection/rangeisfree.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "common/polygons.h"
#include "common/processes.h"
#include "platform/automationerror.h"
#include "tools/fills/outlinegrid.h"
#include "tools/shared/toolcontext.h"
#include "tools/special/placedelement.h"
#include "tools/special/specialdefinitions.h"

namespace {

// The bridge takes y before x: a point with x 10 and y 20 is passed as 20, 10. A result of 1 means
// the symbol was inserted.
int insertSymbol(const QString& name, PointXY at, double scale)
{
    return vkInsertBlock(name, at.y, at.x, 0.0, scale);
}

// The symbol's box from one sample insert at the label point, which goes again: by the handle
// the insert gave, so that nothing else (the outline) is deleted in its place.
SymbolBox measureSymbol(const QString& name, PointXY label, double scale, double spacingNorth,
                        double spacingEast)
{
    const SymbolBox fallback = FallbackSymbolBox(spacingNorth, spacingEast);
    // Cleared so that an insert which reports no handle leaves it empty, and the test below does
    // not take an older element for the sample.
    vkPlacedHandle.clear();
    if (insertSymbol(name, label, scale) != 1)
        return fallback;
    if (vkCadName == u"GstarCAD")
        SleepMs(100);
    const QString sample = vkPlacedHandle;
    if (sample.isEmpty())
        return fallback;
    // Replaced only once the range has been read, so an AutomationError still leaves a usable box,
    // and a box already read survives a failed deletion.
    SymbolBox box = fallback;
    try {
        const platform::AutoValue element = vkElementFromHandle(sample);
        // The box is stored relative to the label point: with label.x 100 and a symbol reaching
        // from 98 to 103, its x limits are -2 and 3.
        ElementRange range;
        if (vkGetElementRange(element, range) == 1)
            box = {range.MinX - label.x, range.MaxX - label.x, range.MinY - label.y,
                   range.MaxY - label.y};
        // Stands outside the range test, so the sample is deleted even when its range could not be
        // read.
        vkDeleteElement(element);
    } catch (const platform::AutomationError&) {
    }
    return box;
}

void fillGrid(const ToolContext& context, const QString& name, PolylineView outline,
              PointXY label, OutlineFillMode mode, double spacingNorth, double spacingEast,
              double scale)
{
    // Measured before batch mode and the group begin, so the temporary sample falls outside both.
    const SymbolBox box = measureSymbol(name, label, scale, spacingNorth, spacingEast);
    vkSetActiveAngle(0.0);
    std::function<bool(PointXY, PointXY)> isFree;
    // The callback is tested before it is called, because an empty one would throw. If it is
    // absent or answers false, isFree stays empty.
    if (context.intelligentFills && context.intelligentFills()) {
        isFree = [](PointXY low, PointXY high) {
            return vkRangeIsFree(low.y, low.x, high.y, high.x) != 0;
        };
    }
    vkSetBatchMode(true);
    // Copied once, so that the begin and the end of the group stay paired even if the setting
    // changes during the fill.
    const bool grouped = vkGroupFills;
    if (grouped)
        vkBeginEntityGroup();
    vkShowPrompt(QStringLiteral("Kreślenie wypełnienia"), QStringLiteral("Trwa analiza obszaru..."));
    // All places are chosen before the first insert, so the free-range test does not meet symbols
    // of this same fill.
    const OutlineGrid grid = OutlineFillPlaces(outline, label, mode, spacingNorth, spacingEast,
                                               box, isFree, OutlineFillPlaceLimit);
    // Too many places means a message and no symbols, but the group, batch mode and prompt are
    // still closed below.
    if (grid.tooMany) {
        if (context.status)
            context.status(QStringLiteral("Zbyt mały rozstaw symboli: wypełnienie miałoby ponad "
                                          "%1 miejsc do sprawdzenia.")
                               .arg(OutlineFillPlaceLimit));
    } else {
        vkShowPrompt(QStringLiteral("Kreślenie wypełnienia"), QStringLiteral("Proszę czekać..."));
        for (const PointXY& place : grid.points)
            insertSymbol(name, place, scale);
    }
    if (grouped)
        vkEndEntityGroup(QStringLiteral("*"), QStringLiteral("Szrafura"));
    vkSetBatchMode(false);
    vkShowPrompt(QString(), QString());
}

// A closed element repeats its first vertex at the end.
std::size_t cornerCount(const std::vector<PointXYZ>& vertices)
{
    const std::size_t n = vertices.size();
    // A closed triangle stored as A, B, C, A counts 3, and A, B, A counts 2. The n > 1 test comes
    // first because front() needs a non-empty vector and a single vertex equals itself.
    return n > 1 && vertices.front() == vertices.back() ? n - 1 : n;
}

} // namespace

// Returns 0 only when there is no placed element to take. Otherwise it returns 1, even if the
// mode, spacing or corner count meant that nothing was drawn.
int FillOutlineWithSymbols(const ToolContext& context, DrawingEngine& engine,
                           SpecialDefinitions& definitions, const QString& symbolId,
                           const QString& mode, double spacingNorth, double spacingEast)
{
    const CadOperation link;
    const std::optional<PlacedElement> placed = TakePlacedElement(engine);
    if (!placed)
        return 0;
    if (!placed->vertices.empty()) {
        vkSetActiveAngle(0.0);
        const QString name = definitions.resolveSymbol(symbolId);
        const double scale = definitions.symbolScale();
        const PolylineView outline(placed->vertices);
        // An unrecognised mode gives an empty optional, which matches neither branch below, so no
        // symbol is drawn.
        const std::optional<OutlineFillMode> fill = OutlineFillModeOf(mode);
        if (fill == OutlineFillMode::Centre) {
            insertSymbol(name, PolygonLabelPoint(outline), scale);
        } else if (fill && spacingNorth > 0.0 && spacingEast > 0.0) {
            // Fewer than three corners enclose nothing a symbol could stand in.
            if (cornerCount(placed->vertices) < 3) {
                if (context.status)
                    context.status(QStringLiteral("Obrys musi mieć co najmniej 3 wierzchołki."));
            } else {
                fillGrid(context, name, outline, PolygonLabelPoint(outline), *fill,
                         spacingNorth, spacingEast, scale);
            }
        }
    }
    // The inserts may have changed this handle, so it is pointed back at the outline for whatever
    // uses the placed element next.
    vkPlacedHandle = placed->handle;
    return 1;
}
