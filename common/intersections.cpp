#include "common/intersections.h"

#include <cmath>

namespace {

constexpr long double parallelSine = 1e-10L;
// Crossings this close to an end (as a fraction of the segment) are on the segment, at the end.
constexpr long double endFraction = 1e-12L;

long double cross(long double ax, long double ay, long double bx, long double by)
{
    return ax * by - ay * bx;
}

bool sharesEndPoint(PointExt p1, PointExt p2, PointExt p3, PointExt p4, PointExt& shared)
{
    for (const PointExt& a : {p1, p2})
        for (const PointExt& b : {p3, p4})
            if (a == b) {
                shared = a;
                return true;
            }
    return false;
}

// Collinear segments that meet end to end at one shared point and do not overlap.
bool touchEndToEnd(PointExt p1, PointExt p2, PointExt p3, PointExt p4, PointExt& shared)
{
    if (!sharesEndPoint(p1, p2, p3, p4, shared))
        return false;
    const PointExt far1 = shared == p1 ? p2 : p1;
    const PointExt far2 = shared == p3 ? p4 : p3;
    const long double dx1 = far1.x - shared.x, dy1 = far1.y - shared.y;
    const long double dx2 = far2.x - shared.x, dy2 = far2.y - shared.y;
    const long double l1 = std::sqrt(dx1 * dx1 + dy1 * dy1);
    const long double l2 = std::sqrt(dx2 * dx2 + dy2 * dy2);
    if (l1 == 0 || l2 == 0)
        return false;
    if (std::fabs(cross(dx1, dy1, dx2, dy2)) > parallelSine * l1 * l2)
        return false;
    return dx1 * dx2 + dy1 * dy2 < 0;
}

// Parameter within [0, 1] (with a hair of slack); snapped onto the end it is near.
bool onSegment(long double& t)
{
    if (t < -endFraction || t > 1 + endFraction)
        return false;
    if (t < endFraction)
        t = 0;
    else if (t > 1 - endFraction)
        t = 1;
    return true;
}

} // namespace

SegmentCrossing SegmentIntersection(PointExt p1, PointExt p2, PointExt p3, PointExt p4)
{
    const long double d1x = p2.x - p1.x, d1y = p2.y - p1.y;
    const long double d2x = p4.x - p3.x, d2y = p4.y - p3.y;
    const long double len1 = std::sqrt(d1x * d1x + d1y * d1y);
    const long double len2 = std::sqrt(d2x * d2x + d2y * d2y);
    const long double den = cross(d1x, d1y, d2x, d2y);
    // The determinant is scaled by both lengths, so the test does not depend on where the
    // segments lie or how long they are.
    if (len1 == 0 || len2 == 0 || std::fabs(den) <= parallelSine * len1 * len2) {
        PointExt shared;
        if (len1 != 0 && len2 != 0 && touchEndToEnd(p1, p2, p3, p4, shared))
            return {shared, CrossingOnBoth};
        return {};
    }

    PointExt shared;
    if (sharesEndPoint(p1, p2, p3, p4, shared))
        return {shared, CrossingOnBoth};

    const long double wx = p3.x - p1.x, wy = p3.y - p1.y;
    long double t = cross(wx, wy, d2x, d2y) / den;
    long double u = cross(wx, wy, d1x, d1y) / den;
    const long double rawT = t;
    const bool inFirst = onSegment(t);
    const bool inSecond = onSegment(u);

    PointExt point{p1.x + rawT * d1x, p1.y + rawT * d1y};
    // Exact where a segment is axis-parallel or the crossing sits on an end point.
    if (d1x == 0)
        point.x = p1.x;
    if (d1y == 0)
        point.y = p1.y;
    if (d2x == 0)
        point.x = p3.x;
    if (d2y == 0)
        point.y = p3.y;
    if (inFirst && (t == 0 || t == 1))
        point = t == 0 ? p1 : p2;
    else if (inSecond && (u == 0 || u == 1))
        point = u == 0 ? p3 : p4;

    const int code = inFirst && inSecond ? CrossingOnBoth
                     : inFirst           ? CrossingOnFirst
                     : inSecond          ? CrossingOnSecond
                                         : CrossingOnNeither;
    return {point, code};
}

bool SegmentCrossesPolyline(PolylineView line, PointXY p, PointXY q)
{
    for (std::size_t i = 1; i < line.size(); ++i)
        if (SegmentIntersection(p, q, line[i - 1], line[i]).code == CrossingOnBoth)
            return true;
    return false;
}

std::vector<RayCrossing> RayPolylineIntersections(PolylineView line, PointXY start, double angle)
{
    constexpr long double skipSine = 1e-4L;
    const long double ux = std::cos((long double)angle);
    const long double uy = std::sin((long double)angle);
    const PointExt origin = start;
    const PointExt ahead{origin.x + ux, origin.y + uy};
    std::vector<RayCrossing> crossings;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const PointExt a = line[i - 1], b = line[i];
        const long double dx = b.x - a.x, dy = b.y - a.y;
        const long double length = std::sqrt(dx * dx + dy * dy);
        if (length == 0 || std::fabs(cross(ux, uy, dx, dy)) < skipSine * length)
            continue;
        const SegmentCrossing c = SegmentIntersection(origin, ahead, a, b);
        if (c.code != CrossingOnBoth && c.code != CrossingOnSecond)
            continue;
        // Ahead of the start, not behind it.
        if ((c.point.x - origin.x) * ux + (c.point.y - origin.y) * uy < 0)
            continue;
        crossings.push_back({c.point.xy(), int(i)});
    }
    return crossings;
}
