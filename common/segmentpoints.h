#pragma once

#include "common/planepoint.h"

#include <optional>

// Points on and beside a segment.

// The foot of the perpendicular from p onto the line a->b (the point comes first): `along` is the
// distance from a to the foot in the direction a->b, `offset` the signed distance of p from the
// line, positive to the left of a->b (x to the right, y up). For a = b: along 0, offset |p - a|.
struct LineFoot
{
    double along = 0.0;
    double offset = 0.0;
};
struct LineFootExt
{
    long double along = 0.0L;
    long double offset = 0.0L;
};
LineFoot PerpendicularFoot(PointXY p, PointXY a, PointXY b);
LineFootExt PerpendicularFootExt(PointExt p, PointExt a, PointExt b);

// The point at `distance` from `from` towards `toward` (also beyond it, or behind `from` for a
// negative distance); `from` itself when the two are less than 1e-5 apart.
PointXY PointAlongSegment(PointXY from, PointXY toward, double distance);
PointExt PointAlongSegmentExt(PointExt from, PointExt toward, long double distance);

// The point reached from `base` by `along` in the direction base->toward and by `across` to the
// left of that direction (x to the right, y up); none when the two points coincide (1e-5).
std::optional<PointXY> OffsetPoint(PointXY base, PointXY toward, double along, double across);
std::optional<PointExt> OffsetPointExt(PointExt base, PointExt toward, long double along,
                                       long double across);

// The value at `along` on a line of `length` running from valueA (at 0) to valueB (at length),
// also outside 0 .. length. A zero length gives valueA.
double InterpolateLinear(double along, double valueB, double length, double valueA);

// The value (a height) at the perpendicular foot of p on the segment a-b, linear from valueA at a
// to valueB at b.
double InterpolateOnSegment(PointXY a, double valueA, PointXY b, double valueB, PointXY p);
