/*
 * Picks the two edges, derives the centre line from them and draws the ditch marks, handing the
 * centre line back so that the caller can draw it in its own symbology.
 */
#include "tools/routes/routecentre.h"

#include "cadbridge/readback/lastpick.h"
#include "common/centreline.h"
#include "common/polylines.h"
#include "tools/routes/ditchmarks.h"
#include "tools/shared/fillbatch.h"
#include "tools/shared/toolcontext.h"
#include "tools/shared/toolline.h"

#include <cmath>

bool AcceptRouteSpacing(double spacing)
{
    // NaN needs its own test because it compares unequal to 0.
    return spacing != 0 && !std::isnan(spacing);
}

RouteCentre DrawRouteCentre(ToolContext& context, double spacing)
{
    RouteCentre route;
    if (!AcceptRouteSpacing(spacing))
        return route;
    auto left = PickToolLine(QStringLiteral("Wskaż lewy brzeg:"));
    if (!left)
        return route;
    // Stored before the second pick, so that it names the left edge and not the right one; it
    // stays set if that second pick fails.
    context.LastPickedHandle = vkLastPickHandle;
    auto right = PickToolLine(QStringLiteral("Wskaż prawy brzeg:"));
    if (!right)
        return route;
    // The centre line runs so that the left edge lies on its left.
    if (PolylineSide(*left, *right))
        ReversePoints(*left, left->size());
    route.centre = CentreLineBetweenPolylines(*left, *right);
    if (route.centre.empty())
        return route;
    const std::vector<DitchMark> marks = ComputeDitchMarks(*left, *right, route.centre, spacing);
    FillBatch batch(QStringLiteral("Row"));
    for (const DitchMark& mark : marks) {
        batch.line(mark.centre, mark.first);
        batch.line(mark.centre, mark.second);
    }
    route.result = batch.result();
    return route;
}

// The spacing of -1e20 gives a target of 1e20 and a step of 1.25e19, so the walk takes one sample,
// leaves the line and makes no mark.
int DrawRouteCentreLine(ToolContext& context)
{
    // A fixed distance no route reaches: the centre line without marks.
    const RouteCentre route = DrawRouteCentre(context, -1e20);
    if (route.centre.size() < 2)
        return 0;
    return DrawToolPolyline(route.centre) == 1 ? 1 : 0;
}
