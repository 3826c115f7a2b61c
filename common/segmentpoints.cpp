/*
 * Works out positions relative to a directed line: the perpendicular foot and signed offset of a
 * point, points along or beside the line, and values running linearly between its ends. The
 * geometry is done in long double by the helpers in the unnamed namespace; the double versions
 * call them and round only the result, so both precisions follow the same rules. A line shorter
 * than zeroLength has no usable direction, and each helper has its own substitute for that case.
 */
#include "common/segmentpoints.h"

#include "common/distances.h"

#include <cmath>

namespace {

constexpr long double zeroLength = 1e-5L;

// Axis-parallel lines are worked out directly so that their feet come out exact.
LineFootExt footOnLine(PointExt a, PointExt b, PointExt p)
{
    const long double length = Distance2DExt(a, b);
    if (length < zeroLength)
        return {0.0L, Distance2DExt(a, p)};
    if (a.y == b.y) {
        // The sign carries the direction of the line. For a = (0, 0), b = (-10, 0) and p = (-3, 2)
        // it is -1, giving along 3 and offset -2: p is on the right when heading left.
        const long double sign = b.x > a.x ? 1.0L : -1.0L;
        return {(p.x - a.x) * sign, (p.y - a.y) * sign};
    }
    if (a.x == b.x) {
        // The x difference is reversed here because the left of an upward line is towards smaller
        // x.
        const long double sign = b.y > a.y ? 1.0L : -1.0L;
        return {(p.y - a.y) * sign, (a.x - p.x) * sign};
    }
    const long double ux = (b.x - a.x) / length;
    const long double uy = (b.y - a.y) / length;
    const long double dx = p.x - a.x;
    const long double dy = p.y - a.y;
    // The dot product with the unit direction gives the distance along, the cross product the
    // signed offset. For a = (0, 0), b = (3, 4) and p = (0, 5) the direction is (0.6, 0.8), so
    // along is 4 and offset 3.
    return {dx * ux + dy * uy, ux * dy - uy * dx};
}

PointExt alongSegment(PointExt from, PointExt toward, long double distance)
{
    const long double length = Distance2DExt(from, toward);
    if (length < zeroLength)
        return from;
    const long double f = distance / length;
    return {from.x + (toward.x - from.x) * f, from.y + (toward.y - from.y) * f};
}

std::optional<PointExt> offsetPoint(PointExt base, PointExt toward, long double along,
                                    long double across)
{
    const long double length = Distance2DExt(base, toward);
    if (length < zeroLength)
        return std::nullopt;
    const long double ux = (toward.x - base.x) / length;
    const long double uy = (toward.y - base.y) / length;
    // (-uy, ux) is the direction turned a quarter turn to the left, so a negative across leads to
    // the right.
    return PointExt{base.x + along * ux - across * uy, base.y + along * uy + across * ux};
}

} // namespace

LineFoot PerpendicularFoot(PointXY p, PointXY a, PointXY b)
{
    const LineFootExt foot = footOnLine(a, b, p);
    return {double(foot.along), double(foot.offset)};
}

LineFootExt PerpendicularFootExt(PointExt p, PointExt a, PointExt b)
{
    return footOnLine(a, b, p);
}

PointXY PointAlongSegment(PointXY from, PointXY toward, double distance)
{
    return alongSegment(from, toward, distance).xy();
}

PointExt PointAlongSegmentExt(PointExt from, PointExt toward, long double distance)
{
    return alongSegment(from, toward, distance);
}

std::optional<PointXY> OffsetPoint(PointXY base, PointXY toward, double along, double across)
{
    if (const auto p = offsetPoint(base, toward, along, across))
        return p->xy();
    return std::nullopt;
}

std::optional<PointExt> OffsetPointExt(PointExt base, PointExt toward, long double along,
                                       long double across)
{
    return offsetPoint(base, toward, along, across);
}

double InterpolateLinear(double along, double valueB, double length, double valueA)
{
    // Must come first, as it also keeps a zero length away from the division at the end.
    if (along == 0.0 || length == 0.0)
        return valueA;
    if (along == length / 2)
        return (valueA + valueB) / 2;
    // Returns valueB itself, since the general formula could miss it by a rounding error.
    if (length - along == 0.0)
        return valueB;
    return valueA + (valueB - valueA) * along / length;
}

double InterpolateOnSegment(PointXY a, double valueA, PointXY b, double valueB, PointXY p)
{
    // The foot is not limited to the segment, so a point past an end gets an extrapolated value:
    // with a = (0, 0) at 100, b = (10, 0) at 110 and p = (12, 5), along is 12 and the result 112.
    return InterpolateLinear(PerpendicularFoot(p, a, b).along, valueB, Distance2D(a, b), valueA);
}
