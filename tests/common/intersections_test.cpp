/*
 * Checks where segments, polylines and rays cross, on figures small enough to work out by hand.
 * Two segments give a code telling which of them hold the meeting point of their lines, together
 * with that point. A polyline is tested against a segment with a plain yes or no, and against a
 * ray with a list of crossings that name the segment hit.
 */
#include "common/intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

TEST(Intersections, SegmentCrossingCodes)
{
    // The first segment is p1-p2, the second p3-p4. The point is where their lines meet, even off
    // both segments: y = x and x + y = 3 give (1.5, 1.5) for "on neither".
    const struct
    {
        const char* what;
        PointXY p1, p2, p3, p4;
        int code;
        PointXY point;
    } cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, CrossingOnBoth, {1, 1}},
        {"crossing at x = 0", {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, CrossingOnBoth, {0, 0}},
        {"steep lines at x = 0", {-2, -1}, {2, 1}, {-1, 3}, {1, -3}, CrossingOnBoth, {0, 0}},
        {"vertical first", {0, -1}, {0, 1}, {-1, 0.5}, {1, 0.5}, CrossingOnBoth, {0, 0.5}},
        {"vertical second", {-1, 0.5}, {1, 0.5}, {0, -1}, {0, 1}, CrossingOnBoth, {0, 0.5}},
        {"on the first only", {0, 0}, {4, 4}, {0, 4}, {1, 3}, CrossingOnFirst, {2, 2}},
        {"on the second only", {0, 4}, {1, 3}, {0, 0}, {4, 4}, CrossingOnSecond, {2, 2}},
        {"on neither", {0, 0}, {1, 1}, {3, 0}, {4, -1}, CrossingOnNeither, {1.5, 1.5}},
        {"end on the other's end", {0, 0}, {1, 1}, {0, 2}, {3, -1}, CrossingOnBoth, {1, 1}},
        {"shared end point", {0, 0}, {1, 0}, {1, 0}, {1, 1}, CrossingOnBoth, {1, 0}},
        {"T-junction", {0, 0}, {2, 0}, {1, 1}, {1, 0}, CrossingOnBoth, {1, 0}},
        {"T-junction, slanted", {0, 0}, {3, 1}, {1.5, 0.5}, {1, 4}, CrossingOnBoth, {1.5, 0.5}},
        {"nearly parallel",
         {0, 0},
         {1000, 0},
         {0, -0.001},
         {1000, 0.001},
         CrossingOnBoth,
         {500, 0}},
        {"survey coordinates",
         {5500000, 7400000},
         {5500002, 7400002},
         {5500000, 7400002},
         {5500002, 7400000},
         CrossingOnBoth,
         {5500001, 7400001}},
        {"collinear touching", {0, 0}, {1, 0}, {1, 0}, {2, 0}, CrossingOnBoth, {1, 0}},
        {"collinear touching, reversed", {1, 1}, {0, 0}, {2, 2}, {1, 1}, CrossingOnBoth, {1, 1}},
    };
    for (const auto& c : cases) {
        const SegmentCrossing crossing = SegmentIntersection(c.p1, c.p2, c.p3, c.p4);
        EXPECT_EQ(crossing.code, c.code) << c.what;
        EXPECT_NEAR(double(crossing.point.x), c.point.x, 1e-9) << c.what;
        EXPECT_NEAR(double(crossing.point.y), c.point.y, 1e-9) << c.what;
    }

    // Collinear segments that overlap share a stretch, not a point: 0..2 and 1..3 have all of 1..2
    // in common. A segment of no length gives no crossing either, even lying on the other one.
    const struct
    {
        const char* what;
        PointXY p1, p2, p3, p4;
    } noCrossing[] = {
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {"both vertical", {0, 0}, {0, 1}, {1, 0}, {1, 1}},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}},
        {"collinear, shared end, overlapping", {0, 0}, {2, 0}, {0, 0}, {1, 0}},
        {"repeated", {0, 0}, {2, 1}, {2, 1}, {0, 0}},
        {"point", {1, 1}, {1, 1}, {0, 0}, {2, 2}},
    };
    for (const auto& c : noCrossing)
        EXPECT_EQ(SegmentIntersection(c.p1, c.p2, c.p3, c.p4).code, NoSingleCrossing) << c.what;
}

TEST(Intersections, SegmentAgainstPolyline)
{
    const std::vector<PointXY> line{{0, 0}, {2, 0}, {2, 2}};
    // Cuts the first leg at (1, 0); the next one cuts the second leg at (2, 1).
    EXPECT_TRUE(SegmentCrossesPolyline(line, {1, -1}, {1, 1}));
    EXPECT_TRUE(SegmentCrossesPolyline(line, {1, 1}, {3, 1}));
    EXPECT_FALSE(SegmentCrossesPolyline(line, {0, 1}, {1, 1}));
    // A single point makes no segment, so nothing is crossed even though the tested segment passes
    // through it.
    EXPECT_FALSE(SegmentCrossesPolyline(std::vector<PointXY>{{0, 0}}, {-1, -1}, {1, 1}));
}

TEST(Intersections, RayCrossesEverySegmentAhead)
{
    // The first point is repeated to close the square. Segments count from 1, so 2 is the side x =
    // 4 and 4 the side x = 0.
    const std::vector<PointXY> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    // Direction 0 runs towards growing x, so the side x = 0 lies behind the start and is not
    // reported.
    const auto ahead = RayPolylineIntersections(square, {1, 1}, 0);
    ASSERT_EQ(ahead.size(), 1u);
    EXPECT_EQ(ahead[0].segment, 2);
    EXPECT_NEAR(ahead[0].point.x, 4, 1e-12);
    EXPECT_NEAR(ahead[0].point.y, 1, 1e-12);

    const auto diagonal = RayPolylineIntersections(square, {-1, 2}, 0);
    // Crossings come in the order of the polyline, not by distance: the ray meets segment 4 first,
    // yet it is listed second.
    ASSERT_EQ(diagonal.size(), 2u);
    EXPECT_EQ(diagonal[0].segment, 2);
    EXPECT_EQ(diagonal[1].segment, 4);

    // Segments along the ray are skipped; the corners it passes count.
    const auto along = RayPolylineIntersections(square, {-1, 0}, 0);
    // Each corner counts once: (4, 0) on segment 2 and (0, 0) on segment 4.
    ASSERT_EQ(along.size(), 2u);
    EXPECT_EQ(along[0].segment, 2);
    EXPECT_EQ(along[1].segment, 4);
    EXPECT_TRUE(RayPolylineIntersections(square, {5, 1}, 0).empty());

    // No fixed number of crossings.
    std::vector<PointXY> zigzag;
    // 301 points make 300 segments, each passing once through y = 0.25.
    for (int i = 0; i <= 300; ++i)
        zigzag.push_back({double(i), i % 2 ? 1.0 : -1.0});
    EXPECT_EQ(RayPolylineIntersections(zigzag, {-1, 0.25}, 0).size(), 300u);
}
