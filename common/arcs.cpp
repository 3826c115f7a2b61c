#include "common/arcs.h"

#include "common/angles.h"
#include "common/distances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr long double arcCoincidence = 1e-5L;

long double cross(PointExt o, PointExt a, PointExt b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

PointXY ArcCentreFromBulge(PointXY p1, PointXY p2, double bulge)
{
    // The sagitta is bulge * half the chord; a counter-clockwise arc bulges to the right.
    const long double sagitta = (long double)bulge / 2;
    const long double mx = ((long double)p1.x + p2.x) / 2;
    const long double my = ((long double)p1.y + p2.y) / 2;
    const long double dx = (long double)p2.x - p1.x;
    const long double dy = (long double)p2.y - p1.y;
    return {double(mx + sagitta * dy), double(my - sagitta * dx)};
}

std::optional<CircleArc> ArcThroughThreePoints(PointXY p1, PointXY p2, PointXY p3)
{
    const PointExt a = p1, b = p2, c = p3;
    if (Distance2DExt(a, c) < arcCoincidence) {
        if (Distance2DExt(a, b) < arcCoincidence)
            return std::nullopt;
        const PointExt centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
        return CircleArc{centre.xy(), double(ArcTan2Ext(a.y - centre.y, a.x - centre.x)),
                         2 * std::numbers::pi};
    }
    if (Distance2DExt(b, c) < arcCoincidence || Distance2DExt(a, b) < arcCoincidence)
        return std::nullopt;

    // Crossing of the perpendicular bisectors, worked out relative to p1.
    const long double bx = b.x - a.x, by = b.y - a.y;
    const long double cx = c.x - a.x, cy = c.y - a.y;
    const long double d = 2 * (bx * cy - by * cx);
    // On one line: the radius (product of the sides / |d|) would exceed 1e12 times the chord.
    const long double ab = Distance2DExt(a, b), bc = Distance2DExt(b, c), ac = Distance2DExt(a, c);
    if (std::fabs(d) * std::max({ab, bc, ac}) <= 1e-12L * ab * bc * ac)
        return std::nullopt;
    const long double b2 = bx * bx + by * by;
    const long double c2 = cx * cx + cy * cy;
    const PointExt centre{a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d};

    long double sweep = SweepAngle(a, c, centre);
    // The counter-clockwise arc from p1 to p3 runs to the right of the chord; a middle point on
    // its left means the arc is travelled the other way.
    if (cross(a, c, b) > 0)
        sweep -= 2 * std::numbers::pi_v<long double>;
    return CircleArc{centre.xy(), double(ArcTan2Ext(a.y - centre.y, a.x - centre.x)),
                     double(sweep)};
}
