/*
 * Works out and draws the rail of a railway switch from three clicked points. DrawRailwaySwitchRkn
 * asks for them in order, stopping with 0 at the first one missing, and passes them to
 * RailwaySwitchRail, which does the geometry on plane points and returns nothing when no rail
 * fits.
 */
#include "tools/symbols/railwayswitch.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/state/operationframe.h"
#include "common/angles.h"
#include "common/intersections.h"
#include "common/segmentpoints.h"
#include "tools/shared/toolline.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRailOffset = 0.75;

std::optional<PointXY> askSwitchPoint(const QString& prompt)
{
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (vkGetPoint(prompt, X, Y, Z) != 1)
        return std::nullopt;
    // The plane point takes the CAD's Y as its x and X as its y; the height is dropped.
    return PointXY{Y, X};
}

} // namespace

std::optional<std::array<PointXY, 3>> RailwaySwitchRail(PointXY p0, PointXY p1, PointXY p2)
{
    // Counter-clockwise from P0->P1 to P0->P2 as the CAD shows it: positive to the left.
    long double alpha = SweepAngle(p1, p2, p0);
    // Brings the sweep to a signed angle: 350 degrees becomes -10, which passes the limit below
    // and puts the rail on the right.
    if (alpha > std::numbers::pi_v<long double>)
        alpha -= 2 * std::numbers::pi_v<long double>;
    if (std::abs(double(alpha)) > std::numbers::pi / 3.0)
        return std::nullopt;
    const long double across = alpha < 0 ? -kRailOffset : kRailOffset;
    const std::optional<PointExt> q1 = OffsetPointExt(p0, p1, 0.0L, across);
    // Measured from P1 back to P0, left and right change places, so the sign is turned to keep
    // both points on the same side.
    const std::optional<PointExt> q0 = OffsetPointExt(p1, p0, 0.0L, -across);
    if (!q1 || !q0)
        return std::nullopt;
    // With P0 (0, 0), P1 (30, 0) and P2 (30, 3) the offset line is y = 0.75: r1 is (7.5, 0.75) and
    // r2 is (30, 0.75).
    const SegmentCrossing r1 = SegmentIntersection(p0, p2, *q1, *q0);
    const SegmentCrossing r2 = SegmentIntersection(p1, p2, *q1, *q0);
    if (r1.code == NoSingleCrossing || r2.code == NoSingleCrossing)
        return std::nullopt;
    return std::array<PointXY, 3>{p2, r2.point.xy(), r1.point.xy()};
}

int DrawRailwaySwitchRkn()
{
    const CadOperation link;
    const std::optional<PointXY> p0 = askSwitchPoint(QStringLiteral("Wskaż punkt matematyczny"));
    if (!p0)
        return 0;
    const std::optional<PointXY> p1 = askSwitchPoint(QStringLiteral("Wskaż koniec rozjazdu"));
    if (!p1)
        return 0;
    const std::optional<PointXY> p2 =
        askSwitchPoint(QStringLiteral("Wskaż koniec rozjazdu na drugim torze"));
    if (!p2)
        return 0;
    const std::optional<std::array<PointXY, 3>> rail = RailwaySwitchRail(*p0, *p1, *p2);
    if (!rail) {
        vkShowPrompt(QStringLiteral("Nieprawidłowe rozmieszczenie punktów. Nie można narysować "
                                    "rozjazdu."),
                     QString());
        return 0;
    }
    std::vector<PointXYZ> points;
    for (const PointXY& p : *rail)
        points.push_back({p.x, p.y, 0.0});
    return DrawToolPolyline(points) == 1 ? 1 : 0;
}
