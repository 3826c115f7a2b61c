/*
 * Computes the strokes between the two edge lines of a wall, without drawing them.
 * ComputeWallHatch walks the first line and places groups at a fixed step, WallGroupAt places one
 * group at a clicked point, and both get their strokes from WallStrokeAt. Segments are counted
 * from 1, segment n running from vertex n - 1 to vertex n, and positions are distances from the
 * start of the current segment.
 */
#include "tools/walls/wallstrokes.h"

#include "common/distances.h"
#include "common/intersections.h"
#include "common/polylines.h"
#include "common/segmentpoints.h"

#include <cmath>

namespace {

// A stroke that runs on further than this many wall widths is no stroke of this wall.
constexpr double kWallStrokeReach = 4.0;

double wallSegmentLength(std::span<const PointXYZ> line, int segment)
{
    return Distance2D(line[segment - 1].xy(), line[segment].xy());
}

// The distance from p to the segment a-b.
double distanceToSegment(PointXY p, PointXY a, PointXY b)
{
    const double length = Distance2D(a, b);
    // A segment without length has no direction to drop a perpendicular on.
    if (length == 0.0)
        return Distance2D(p, a);
    const LineFoot foot = PerpendicularFoot(p, a, b);
    if (foot.along < 0.0)
        return Distance2D(p, a);
    if (foot.along > length)
        return Distance2D(p, b);
    return std::abs(foot.offset);
}

double heightAt(const PointXYZ& a, const PointXYZ& b, PointXY p)
{
    return InterpolateOnSegment(a.xy(), a.z, b.xy(), b.z, p);
}

} // namespace

std::optional<WallStroke> WallStrokeAt(std::span<const PointXYZ> first, int segment, double along,
                                       std::span<const PointXYZ> second, int target,
                                       double spacing)
{
    const PointXYZ& p = first[segment - 1];
    const PointXYZ& q = first[segment];
    // One spacing further on and one to the side gives the 45 degrees. The point sets only the
    // direction, not the length of the stroke.
    const std::optional<PointXY> toward = OffsetPoint(p.xy(), q.xy(), along + spacing, spacing);
    if (!toward)
        return std::nullopt;
    const PointXY start = PointAlongSegment(p.xy(), q.xy(), along);
    const PointXYZ& a = second[target - 1];
    const PointXYZ& b = second[target];
    const SegmentCrossing crossing = SegmentIntersection(start, *toward, a.xy(), b.xy());
    if (crossing.code == NoSingleCrossing)
        return std::nullopt;
    const PointXY end = crossing.point.xy();
    const double width = distanceToSegment(start, a.xy(), b.xy());
    // Between parallel edges 1 apart a stroke is about 1.41 long, well under 4 * 1 + spacing. The
    // added spacing leaves some room where the width nears 0.
    if (Distance2D(start, end) > kWallStrokeReach * width + spacing)
        return std::nullopt;
    WallStroke stroke;
    stroke.start = {start.x, start.y, heightAt(p, q, start)};
    stroke.end = {end.x, end.y, heightAt(a, b, end)};
    // The stretch from start to toward is only about 1.4 spacings long, so the crossing may lie
    // past its end; what matters is that it lies on the second pair, the target segment.
    stroke.onSecondSegment = crossing.code == CrossingOnBoth || crossing.code == CrossingOnSecond;
    return stroke;
}

WallHatch ComputeWallHatch(std::span<const PointXYZ> first, std::span<const PointXYZ> second,
                           bool triple, double spacing)
{
    WallHatch hatch;
    if (first.size() < 2 || second.size() < 2 || !(spacing >= WallStrokeMinSpacing))
        return hatch;
    // Every 11 spacings a group: a line longer than the limit allows is refused before it is
    // walked.
    if (PolylineLength(first) / (11.0 * spacing) > WallGroupLimit) {
        hatch.tooMany = true;
        return hatch;
    }
    const int segments = int(first.size()) - 1;
    // d is the middle between a group's first two strokes. With spacing 1 and segments 4 and 20
    // long, 5.5 passes the first and leaves 1.5 on the second, with strokes at 1 and 2; the next
    // group sits at 12.5, and 23.5 runs off the end.
    double d = 5.5 * spacing;
    int segment = 1;
    while (segment <= segments) {
        const double e = wallSegmentLength(first, segment);
        // The rest of d carries over the vertex. Since d stays above 0, segments without length
        // are passed over here.
        if (d > e) {
            d -= e;
            ++segment;
            continue;
        }
        const PointXY s1 = PointAlongSegment(first[segment - 1].xy(), first[segment].xy(),
                                             d - spacing / 2);
        const int target = NearestSegment(second, s1);
        if (target > 0) {
            const auto one = WallStrokeAt(first, segment, d - spacing / 2, second, target, spacing);
            if (one && one->onSecondSegment) {
                hatch.strokes.push_back(*one);
                // Unlike the first stroke, the second and third are kept even when they end on the
                // extension of the target segment.
                if (const auto two =
                        WallStrokeAt(first, segment, d + spacing / 2, second, target, spacing))
                    hatch.strokes.push_back(*two);
                if (triple) {
                    if (const auto three = WallStrokeAt(first, segment, d - 1.5 * spacing, second,
                                                        target, spacing))
                        hatch.strokes.push_back(*three);
                }
            }
        }
        d += 11.0 * spacing;
    }
    return hatch;
}

std::vector<WallStroke> WallGroupAt(std::span<const PointXYZ> first,
                                    std::span<const PointXYZ> second, PointXY clicked,
                                    bool triple, double spacing)
{
    std::vector<WallStroke> strokes;
    if (first.size() < 2 || second.size() < 2 || !(spacing >= WallStrokeMinSpacing))
        return strokes;
    const int segment = NearestSegment(first, clicked);
    if (segment < 1)
        return strokes;
    const PointXY p = first[segment - 1].xy();
    const PointXY q = first[segment].xy();
    const double a = PerpendicularFoot(clicked, p, q).along;
    const int target = NearestSegment(second, PointAlongSegment(p, q, a - 1.5 * spacing));
    if (target < 1)
        return strokes;
    // For a foot at 10 and a spacing of 2 the strokes start at 7 and 9, and at 11 for a triple.
    // One that can't be made drops out alone.
    std::vector<double> starts{a - 1.5 * spacing, a - 0.5 * spacing};
    if (triple)
        starts.push_back(a + 0.5 * spacing);
    for (const double along : starts) {
        if (const auto stroke = WallStrokeAt(first, segment, along, second, target, spacing))
            strokes.push_back(*stroke);
    }
    return strokes;
}
