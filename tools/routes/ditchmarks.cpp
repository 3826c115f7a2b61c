/*
 * Walks the centre line in small steps, keeps a running mean of the ditch's width and, once the
 * distance walked since the last mark reaches the target, casts two slanting rays to the edges and
 * stores where they land. Position, walked distance and mean width carry over from one centre
 * segment to the next, so marks do not start afresh at a vertex. Distances are measured in the
 * plane; heights are only interpolated onto the resulting points.
 */
#include "tools/routes/ditchmarks.h"

#include "common/angles.h"
#include "common/distances.h"
#include "common/intersections.h"
#include "common/numbers.h"
#include "common/polylines.h"
#include "common/segmentpoints.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// 45 degrees in radians, the angle of each ray to the direction of the centre line.
constexpr double quarterTurn = std::numbers::pi / 4;

// Adds the plane distances from p to the nearest point of each edge, which gives a width as long
// as p lies between them. An edge whose nearest point has no number above 0 adds nothing.
double widthAt(std::span<const PointXYZ> left, std::span<const PointXYZ> right, PointXY p)
{
    const PolylinePoint onLeft = NearestPointOnPolyline(left, p);
    const PolylinePoint onRight = NearestPointOnPolyline(right, p);
    return (onLeft.number > 0 ? Distance2D(p, onLeft.point) : 0.0) +
           (onRight.number > 0 ? Distance2D(p, onRight.point) : 0.0);
}

struct EdgeCrossing
{
    PointXYZ point;
    bool onLeft = false;
};

std::optional<PointXYZ> nearestCrossing(std::span<const PointXYZ> edge, PointXY from, double angle)
{
    std::optional<PointXYZ> nearest;
    double best = 0.0;
    for (const RayCrossing& crossing : RayPolylineIntersections(edge, from, angle)) {
        const double d = Distance2D(from, crossing.point);
        if (nearest && d >= best)
            continue;
        // Segments are counted from 1: segment k joins edge[k - 1] and edge[k], whose heights give
        // the height of the crossing.
        const PointXYZ& a = edge[std::size_t(crossing.segment - 1)];
        const PointXYZ& b = edge[std::size_t(crossing.segment)];
        best = d;
        nearest = PointXYZ{crossing.point.x, crossing.point.y,
                           InterpolateOnSegment(a.xy(), a.z, b.xy(), b.z, crossing.point)};
    }
    return nearest;
}

// The nearer of the crossings of the ray with the two edges.
std::optional<EdgeCrossing> edgeCrossing(std::span<const PointXYZ> left,
                                         std::span<const PointXYZ> right, PointXY from,
                                         double angle)
{
    std::optional<EdgeCrossing> found;
    if (const auto onLeft = nearestCrossing(left, from, angle))
        found = EdgeCrossing{*onLeft, true};
    if (const auto onRight = nearestCrossing(right, from, angle)) {
        // At equal distances the left edge keeps the crossing.
        if (!found || Distance2D(from, onRight->xy()) < Distance2D(from, found->point.xy()))
            found = EdgeCrossing{*onRight, false};
    }
    return found;
}

double direction(const PointXYZ& from, const PointXYZ& to)
{
    return double(ArcTan2Ext(to.y - from.y, to.x - from.x));
}

} // namespace

std::vector<DitchMark> ComputeDitchMarks(std::span<const PointXYZ> left,
                                         std::span<const PointXYZ> right,
                                         std::span<const PointXYZ> centre, double spacing)
{
    std::vector<DitchMark> marks;
    if (spacing == 0 || !std::isfinite(spacing) || centre.size() < 2)
        return marks;
    const bool relative = spacing > 0;
    double t = 0.0;       // position in the current centre segment
    double u = 0.0;       // walked since the last mark
    int samples = 0;      // widths in the running mean
    double width = 0.0;   // the running mean width
    double target = 0.0;  // the distance of the marks
    double step = 0.1;
    for (std::size_t p = 1; p < centre.size(); ++p) {
        const PointXYZ& a = centre[p - 1];
        const PointXYZ& b = centre[p];
        const double length = Distance2D(a.xy(), b.xy());
        for (; t < length - 0.01; t += step) {
            const PointXY at = PointAlongSegment(a.xy(), b.xy(), t);
            const double w = widthAt(left, right, at);
            if (samples == 0) {
                width = w;
                // A relative spacing starts half a distance in. With spacing 0.5 and a constant
                // width of 8, u starts at 2, the target is 4 and the step 1.6, so the samples see
                // u = 2, 3.6 and 5.2 and the first mark falls at 3.2. A fixed spacing starts at 0.
                u = relative ? spacing * w / 2 : 0.0;
            } else {
                width = (samples * width + w) / (samples + 1);
            }
            ++samples;
            target = relative ? spacing * width : -spacing;
            if (u >= target) {
                double theta = FloatMod(true, direction(a, b), 2 * std::numbers::pi);
                // An exact 0 past the first segment means the sample sits on a vertex; the mean of
                // the two segment directions keeps the mark from leaning to one of them.
                if (t == 0.0 && p > 1) {
                    const double angles[] = {
                        FloatMod(true, direction(centre[p - 2], a), 2 * std::numbers::pi), theta};
                    theta = MeanAngle(angles);
                }
                const auto first = edgeCrossing(left, right, at, theta + quarterTurn);
                const auto second = edgeCrossing(left, right, at, theta - quarterTurn);
                // The rays must land on different edges, each within twice the mean width, or a
                // ray running along the ditch would give a stray long line. When this fails u is
                // not reset, so the next samples try again.
                if (first && second && first->onLeft != second->onLeft &&
                    Distance2D(at, first->point.xy()) < 2 * width &&
                    Distance2D(at, second->point.xy()) < 2 * width) {
                    if (width > 0.1) {
                        const PointXYZ on{at.x, at.y,
                                          InterpolateOnSegment(a.xy(), a.z, b.xy(), b.z, at)};
                        marks.push_back({on, first->point, second->point});
                    }
                    // The distance counts again from here, the mean width too.
                    u = 0.0;
                    // The old mean stays as a single sample, and the half-distance start above is
                    // not repeated.
                    samples = 1;
                }
            }
            // At least several samples fall between two marks: a spacing of -4 steps by 0.5. The
            // floor keeps a tiny or zero width from stalling the walk.
            step = relative ? width / 5 : -spacing / 8;
            if (step < 0.01)
                step = 0.1;
            u += step;
        }
        // What was walked past the end goes into the next segment. With step 1.6, an overshoot of
        // 0.2 is below 0.32 and snaps to the vertex, while 1.2 stays.
        t -= length;
        if (0.2 * step > std::fabs(t))
            t = 0.0;
    }
    return marks;
}
