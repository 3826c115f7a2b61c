/*
 * Places a rectangle, either with the CAD's own command or from three points asked one after
 * another. The CAD's command is taken where the kind and mode have one; otherwise the corners are
 * computed in the XY plane and drawn as a closed polyline. Whichever way is taken, vkPlacedHandle
 * is cleared first and filled again when the result is caught.
 */
#include "cadbridge/placement/startplacement.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/placement/lastelement.h"
#include "cadbridge/placement/placementcatch.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "common/segmentpoints.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr int kDrawn = 1;
constexpr int kNotDrawn = 0;

std::optional<PointExt> askPoint(const QString& prompt)
{
    double x = 0.0, y = 0.0, z = 0.0;
    if (vkGetPoint(prompt, x, y, z) != vkDone)
        return std::nullopt;
    return PointExt(x, y);
}

// The rectangle from three points the user gives: mode 1 by an edge and a point of the
// opposite edge, mode 2 by the direction of an edge and the opposite corner.
int rectangleFromPoints(int mode)
{
    const std::optional<PointExt> p1 = askPoint(QStringLiteral("Wskaż początek pierwszej krawędzi:"));
    if (!p1)
        return kNotDrawn;
    const std::optional<PointExt> p2 = askPoint(
        mode == 1 ? QStringLiteral("Wskaż koniec pierwszej krawędzi:")
                  : QStringLiteral("Wskaż koniec pierwszej krawędzi (lub dowolny punkt "
                                   "wyznaczający jej kierunek):"));
    if (!p2)
        return kNotDrawn;
    const std::optional<PointExt> p3 =
        askPoint(mode == 1 ? QStringLiteral("Wskaż dowolny punkt na drugiej krawędzi:")
                           : QStringLiteral("Wskaż koniec drugiej krawędzi:"));
    if (!p3)
        return kNotDrawn;

    // Splits p3 into a distance along the first edge and one across it: for p1 (0,0), p2 (10,0)
    // and p3 (4,3) these are 4 along and 3 across, to the side of p3. The fourth corner is then
    // (0,3).
    const LineFootExt foot = PerpendicularFootExt(*p3, *p1, *p2);
    // The first edge gives the direction; two coinciding points give none.
    const std::optional<PointExt> p4 = OffsetPointExt(*p1, *p2, 0.0L, foot.offset);
    if (!p4)
        return kNotDrawn;
    PointExt second = *p2;
    PointExt third = *p3;
    if (mode == 1) {
        const long double length = std::hypot(p2->x - p1->x, p2->y - p1->y);
        // Mode 1 keeps the whole first edge, so the example gives (10,3). The dereference relies
        // on the check of p4 above: the same two points have already given a direction.
        third = *OffsetPointExt(*p1, *p2, length, foot.offset);
    } else {
        // Here p2 gives only the direction and p3 is itself a corner, so the example's edge ends
        // at (4,0), below p3.
        second = PointAlongSegmentExt(*p1, *p2, foot.along);
    }
    // The first corner is repeated at the end to close the outline, which makes five points for
    // four corners.
    const std::array<PointExt, 5> corners{*p1, second, third, *p4, *p1};
    std::array<double, 5> x{}, y{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        x[i] = double(corners[i].x);
        y[i] = double(corners[i].y);
    }
    vkDrawPolyline(x, y, int(corners.size()));
    if (vkUseOle && vkLockWhileDrawing)
        vkGetLastElementHandle(QString());
    return kDrawn;
}

} // namespace

int vkStartPlaceBlock(int mode)
{
    const CadOperation operation;
    vkPlacedHandle.clear();
    if (vkIsMicroStation() && (mode == 0 || mode == 1)) {
        vkSendCommandEx(mode == 0 ? QStringLiteral("PLACE BLOCK ICON")
                                  : QStringLiteral("PLACE BLOCK ROTATED"),
                        false);
        vkCatchPlacedElement();
        return kDrawn;
    }
    if (vkIsAcadFamily() && mode == 0) {
        vkSendCommandEx(vkCancelPrefix + QStringLiteral("_RECTANGLE\r"), vkLockWhileDrawing);
        if (vkUseOle && vkLockWhileDrawing)
            vkGetLastElementHandle(QString());
        return kDrawn;
    }
    // Only mode 1 is told apart from here on; any other mode is drawn by the rule of mode 2.
    return rectangleFromPoints(mode);
}
