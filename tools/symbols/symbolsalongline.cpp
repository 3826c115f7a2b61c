/*
 * Decorates one line element with up to five groups of symbols: start, end, middle, vertices and
 * segment ends. The element comes from TakePlacedElement, and each group with an id resolves its
 * symbol just before placing it, because resolving can change the active symbology that the next
 * insertions use. The result is 1 once there is an element, even if no symbol was placed.
 */
#include "tools/symbols/symbolsalongline.h"

#include "cadbridge/primitives/blocks.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "common/polylines.h"
#include "tools/special/anglesuffix.h"
#include "tools/special/placedelement.h"
#include "tools/special/specialdefinitions.h"
#include "tools/symbols/symbolangles.h"

namespace {

// One group's symbol: its definition made active, its name and its extra turn.
struct LineSymbol
{
    QString name;
    double extra = 0.0;
};

std::optional<LineSymbol> resolve(SpecialDefinitions& definitions, QString id)
{
    if (id.isEmpty())
        return std::nullopt;
    // The suffix has to go first, or the lookup would search for the id with its "@" part.
    const double extra = SplitAngleSuffix(id);
    return LineSymbol{definitions.resolveSymbol(id), extra};
}

void place(const LineSymbol& symbol, double angle, const PointXYZ& at, double scale)
{
    vkSetActiveAngle(angle);
    vkInsertBlock(symbol.name, at.y, at.x, at.z, scale);
}

} // namespace

int DrawSymbolsAlongLine(DrawingEngine& engine, SpecialDefinitions& definitions,
                         const LineSymbolIds& ids)
{
    const CadOperation link;
    const double base = definitions.rotationBase();
    const std::optional<PlacedElement> placed = TakePlacedElement(engine);
    if (!placed)
        return 0;
    const std::vector<PointXYZ>& v = placed->vertices;
    const std::size_t n = v.size();
    if (n >= 2) {
        const double scale = definitions.symbolScale();
        const auto along = [base](const PointXYZ& from, const PointXYZ& to, double extra) {
            return SymbolAngleAlong(from.xy(), to.xy(), base + extra);
        };
        if (const auto s = resolve(definitions, SpecialDefinitions::noneToEmpty(ids.start)))
            place(*s, along(v[0], v[1], s->extra), v[0], scale);
        // Directed from the last vertex back to the one before, so the end symbol faces into the
        // line as the start symbol does.
        if (const auto s = resolve(definitions, SpecialDefinitions::noneToEmpty(ids.end)))
            place(*s, along(v[n - 1], v[n - 2], s->extra), v[n - 1], scale);
        if (const auto s = resolve(definitions, SpecialDefinitions::noneToEmpty(ids.middle))) {
            const PolylinePointAt middle = PointAtDistanceAlong(v, PolylineLength(v) / 2.0);
            // Segment numbers count from 1: with segments of 10 and 30 the middle lies at 20, on
            // segment 2, between v[1] and v[2].
            const int segment = NearestPointOnPolyline(v, middle.point.xy()).number;
            if (segment >= 1 && std::size_t(segment) < n)
                place(*s, along(v[std::size_t(segment) - 1], v[std::size_t(segment)], s->extra),
                      middle.point, scale);
        }
        if (const auto s = resolve(definitions, SpecialDefinitions::noneToEmpty(ids.vertex))) {
            // A closed line repeats its first vertex at the end, which would get a second symbol.
            // These symbols take the extra turn alone, without direction or rotation base.
            const std::size_t last = v.back() == v.front() ? n - 1 : n;
            for (std::size_t i = 0; i < last; ++i)
                place(*s, s->extra, v[i], scale);
        }
        if (const auto s = resolve(definitions, ids.segment)) {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                const double angle = along(v[i], v[i + 1], s->extra);
                place(*s, angle, v[i], scale);
                place(*s, angle + 180.0, v[i + 1], scale);
            }
        }
    }
    // Set after the insertions, so that the handle names the line whatever they did to it.
    vkPlacedHandle = placed->handle;
    return 1;
}
