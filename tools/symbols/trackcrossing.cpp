/*
 * Marks where two picked track lines meet at a sharp angle by drawing chords between them.
 * DrawTrackCrossing collects the two lines and passes them to TrackChords, which works in the
 * plane and tests the segments of one line against those of the other. The chords found are drawn
 * at height 0 and tallied into the result.
 */
#include "tools/symbols/trackcrossing.h"

#include "cadbridge/state/operationframe.h"
#include "common/angles.h"
#include "common/distances.h"
#include "common/intersections.h"
#include "common/segmentpoints.h"
#include "tools/shared/drawtally.h"
#include "tools/shared/toolline.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kMaxAngle = 60.0 * std::numbers::pi / 180.0;
constexpr double kRightAngle = std::numbers::pi / 2;

// A segment with its ends ordered from the crossing outwards.
struct Ray
{
    PointXY near;
    PointXY far;
};

// The farther end gives the ray its direction, so a crossing inside the segment leaves the longer
// arm as the ray.
Ray rayFrom(PointXY crossing, PointXY a, PointXY b)
{
    if (Distance2D(crossing, a) > Distance2D(crossing, b))
        std::swap(a, b);
    return {a, b};
}

} // namespace

std::vector<std::pair<PointXY, PointXY>> TrackChords(std::span<const PointXYZ> first,
                                                     std::span<const PointXYZ> second,
                                                     double size)
{
    std::vector<std::pair<PointXY, PointXY>> chords;
    // Written this way round so that a NaN size is turned away too.
    if (!(size > 0.0))
        return chords;
    for (std::size_t i = 0; i + 1 < first.size(); ++i) {
        const PointXY a1 = first[i].xy(), a2 = first[i + 1].xy();
        if (Distance2D(a1, a2) == 0.0)
            continue;
        for (std::size_t j = 0; j + 1 < second.size(); ++j) {
            const PointXY b1 = second[j].xy(), b2 = second[j + 1].xy();
            if (Distance2D(b1, b2) == 0.0)
                continue;
            const SegmentCrossing crossing = SegmentIntersection(a1, a2, b1, b2);
            if (crossing.code == NoSingleCrossing)
                continue;
            const PointXY c = crossing.point.xy();
            Ray one = rayFrom(c, a1, a2);
            Ray two = rayFrom(c, b1, b2);
            double v = double(SweepAngle(one.far, two.far, c));
            // The sweep depends on which ray comes first: 330 degrees one way is 30 the other, so
            // a large one is measured again with the rays exchanged.
            if (v > kRightAngle) {
                std::swap(one, two);
                v = double(SweepAngle(one.far, two.far, c));
            }
            if (v > kMaxAngle)
                continue;
            // Half the chord is b * sin(v / 2), so a size of 2 at 60 degrees gives b = 2 / (2 *
            // 0.5) = 2.
            const double b = size / (2.0 * std::sin(v / 2.0));
            // For a crossing beyond a segment whose ends are 3 and 10 away, a b of 2 falls in the
            // gap before it and a b of 12 past it; either drops the pair.
            const auto reaches = [&c, b](const Ray& ray) {
                return Distance2D(c, ray.near) <= b && Distance2D(c, ray.far) >= b;
            };
            if (!reaches(one) || !reaches(two))
                continue;
            chords.emplace_back(PointAlongSegment(c, one.far, b), PointAlongSegment(c, two.far, b));
        }
    }
    return chords;
}

int DrawTrackCrossing(double size)
{
    const CadOperation link;
    const auto first = PickToolLine(QStringLiteral("Wskaż pierwszy tor"));
    if (!first)
        return 0;
    const auto second = PickToolLine(QStringLiteral("Wskaż drugi tor"));
    if (!second)
        return 0;
    DrawTally tally;
    for (const auto& [from, to] : TrackChords(*first, *second, size))
        tally.count(DrawToolLine({from.x, from.y, 0.0}, {to.x, to.y, 0.0}));
    return tally.result();
}
