// The foot line's searches by its tree of segments answer as the plane geometry routines do on
// the whole line.

#include "tools/slopes/footline.h"

#include "common/distances.h"
#include "common/intersections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

namespace {

TEST(FootLine, AnswersAsTheWholeLineDoes)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> step(-1, 4), across(-30, 30);
    std::vector<PointXYZ> points;
    double x = 0;
    for (int i = 0; i < 300; ++i) {
        x += step(random);
        points.push_back({x, 10 * std::sin(i / 7.0) + across(random) / 10, 0});
    }
    const FootLine foot(points);
    std::uniform_real_distribution<double> px(-20, x + 20), py(-40, 40);
    std::uniform_int_distribution<int> hint(-1, 300);
    for (int i = 0; i < 3000; ++i) {
        const PointXY p{px(random), py(random)};
        for (const int side : {-1, 0, 1}) {
            const PolylinePoint whole = NearestPointOnPolylineSide(points, p, side);
            const PolylinePoint pruned = foot.nearestOnSide(p, side, hint(random));
            ASSERT_EQ(pruned.number, whole.number) << p.x << " " << p.y << " " << side;
            ASSERT_EQ(pruned.point, whole.point);
        }
        ASSERT_EQ(foot.nearestVertex(p), NearestVertex(points, p));
    }
}

} // namespace

namespace {

// A line wandering about the plane, with turns both ways and loops.
std::vector<PointXYZ> wanderingLine(std::mt19937& random, int vertices)
{
    std::uniform_real_distribution<double> turn(-0.9, 0.9), step(0.5, 12);
    std::vector<PointXYZ> points;
    double x = 0, y = 0, heading = 0;
    for (int i = 0; i < vertices; ++i) {
        points.push_back({x, y, 0});
        heading += turn(random);
        const double length = step(random);
        x += length * std::cos(heading);
        y += length * std::sin(heading);
    }
    return points;
}

// The crossing a scan of every segment finds: the nearest of the kind asked, nearer than the
// reach, the first of equally near ones.
std::optional<FootLine::CrossingPoint> scannedCrossing(const std::vector<PointXYZ>& points, PointXY start, PointXY end,
                                                       FootLine::Crossing kind, double reach)
{
    std::optional<FootLine::CrossingPoint> best;
    double nearest = reach;
    for (std::size_t j = 0; j + 1 < points.size(); ++j) {
        const SegmentCrossing crossing = SegmentIntersection(start, end, points[j].xy(), points[j + 1].xy());
        const bool ahead = crossing.code == CrossingOnBoth, behind = crossing.code == CrossingOnSecond;
        if (!(kind == FootLine::Crossing::Ahead ? ahead : kind == FootLine::Crossing::Behind ? behind : ahead || behind))
            continue;
        const double d = Distance2D(start, crossing.point.xy());
        if (d < nearest) {
            nearest = d;
            best = FootLine::CrossingPoint{int(j) + 1, crossing.point.xy()};
        }
    }
    return best;
}

} // namespace

// Lines that loop and cross themselves, asked from anywhere about them: the tree of the foot
// line's segments gives what the scan of the whole line gives.
TEST(FootLine, AWanderingLineAnswersAsTheWholeLineDoes)
{
    std::mt19937 random(5);
    for (int line = 0; line < 20; ++line) {
        const std::vector<PointXYZ> points = wanderingLine(random, 50 + line * 40);
        const FootLine foot(points);
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const PointXYZ& p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        std::uniform_real_distribution<double> px(minX - 30, maxX + 30), py(minY - 30, maxY + 30), angle(0, 6.3),
            reach(1, 400);
        for (int i = 0; i < 300; ++i) {
            const PointXY p{px(random), py(random)};
            for (const int side : {-1, 0, 1}) {
                const PolylinePoint whole = NearestPointOnPolylineSide(points, p, side);
                const PolylinePoint found = foot.nearestOnSide(p, side);
                ASSERT_EQ(found.number, whole.number) << "line " << line << " at " << p.x << " " << p.y;
                ASSERT_EQ(found.point, whole.point);
            }
            ASSERT_EQ(foot.nearestVertex(p), NearestVertex(points, p));
            const double a = angle(random), r = reach(random);
            const PointXY end{p.x + r * std::cos(a), p.y + r * std::sin(a)};
            for (const auto kind : {FootLine::Crossing::Ahead, FootLine::Crossing::Behind, FootLine::Crossing::Either}) {
                const auto whole = scannedCrossing(points, p, end, kind, r);
                const auto found = foot.nearestCrossing(p, end, kind, r);
                ASSERT_EQ(found.has_value(), whole.has_value()) << "line " << line << " ray " << i;
                if (found) {
                    EXPECT_EQ(found->segment, whole->segment);
                    EXPECT_EQ(found->point, whole->point);
                }
            }
        }
        // Another line, forwards and backwards, runs the foot's way as the scan says.
        std::vector<PointXYZ> other = wanderingLine(random, 30);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(foot.runsAlong(other), PolylinesSameDirection(other, points)) << "line " << line;
            std::reverse(other.begin(), other.end());
        }
        EXPECT_EQ(foot.runsAlong(points), PolylinesSameDirection(points, points));
    }
}
