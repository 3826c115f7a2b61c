#include "common/polylines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An L: along x, then up.
const std::vector<PointXY> bend{{0, 0}, {4, 0}, {4, 4}};

} // namespace

TEST(Polylines, NearestVertexAndSegment)
{
    EXPECT_EQ(NearestVertex(bend, {1, 0}), 1);
    EXPECT_EQ(NearestVertex(bend, {2, 0}), 1); // the first of equally near ones
    EXPECT_EQ(NearestVertex(bend, {5, 5}), 3);
    EXPECT_EQ(NearestVertex(std::vector<PointXY>{}, {0, 0}), -1);

    const struct
    {
        PointXY p;
        int side, segment;
    } cases[] = {
        {{3, 1}, 0, 1}, // equally near both: the first
        {{3, -1}, 0, 1}, {{3, -1}, -1, 1}, {{3, -1}, 1, -1}, {{5, 1}, 0, 2}, {{5, 1}, -1, 2},
        {{5, 1}, 1, -1}, {{3, 0.5}, 1, 1}, {{5, -1}, 0, -1}, // in the outer angle: no foot on any
                                                             // segment
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestSegmentSide(bend, c.p, c.side), c.segment)
            << c.p.x << "," << c.p.y << " side " << c.side;
}

TEST(Polylines, NearestPointOnPolyline)
{
    const struct
    {
        PointXY p;
        int side, number;
        PointXY point;
    } cases[] = {
        {{1, 3}, 0, 1, {1, 0}},    {{5, -1}, 0, 2, {4, 0}}, // outer angle: the corner vertex
        {{5, -1}, -1, 2, {4, 0}},  // the vertices of segments on that side compete
        {{5, -1}, 1, -1, {}},      // nothing on the left
        {{4, 6}, 0, 2, {4, 4}},    // beyond the end: the last vertex, numbered as its segment
        {{1, -0.5}, 1, 2, {4, 0}}, // only the upright lies to the right of the point
    };
    for (const auto& c : cases) {
        const PolylinePoint hit = NearestPointOnPolylineSide(bend, c.p, c.side);
        EXPECT_EQ(hit.number, c.number) << c.p.x << "," << c.p.y << " side " << c.side;
        if (c.number > 0) {
            EXPECT_EQ(hit.point, c.point) << c.p.x << "," << c.p.y << " side " << c.side;
        }
    }
    EXPECT_EQ(NearestPointOnPolyline(std::vector<PointXY>{{1, 1}}, {0, 0}).number, -1);
}

TEST(Polylines, LengthsAndPositionsAlong)
{
    EXPECT_EQ(PolylineLength(bend), 8.0);
    const std::vector<PointXY> marked{
        {0, 0}, {RemovedCoordinate, RemovedCoordinate}, {3, 0}, {3, 4}};
    EXPECT_EQ(DistanceAlongPolyline(marked, {3, 2}), 5.0);
    EXPECT_EQ(DistanceAlongPolyline(marked, {1, 0}), 1.0);
    EXPECT_EQ(DistanceAlongPolyline(marked, {3, 0.000001}), 3.0);
    EXPECT_EQ(DistanceAlongPolyline(marked, {1, 1}), -1.0);

    const std::vector<PointXYZ> line{{0, 0, 10}, {4, 0, 20}, {4, 3, 50}};
    const struct
    {
        double distance;
        int segment;
        PointXYZ point;
    } cases[] = {
        {2, 0, {2, 0, 15}},
        {4, 0, {4, 0, 20}},
        {5, 1, {4, 1, 30}},
        {9, -1, {4, 5, 70}}, // beyond the end: extended along the last segment
    };
    for (const auto& c : cases) {
        const PolylinePointAt at = PointAtDistanceAlong(line, c.distance);
        EXPECT_EQ(at.segment, c.segment) << c.distance;
        EXPECT_NEAR(at.point.x, c.point.x, 1e-12) << c.distance;
        EXPECT_NEAR(at.point.y, c.point.y, 1e-12) << c.distance;
        EXPECT_NEAR(at.point.z, c.point.z, 1e-12) << c.distance;
    }
}

TEST(Polylines, DirectionAndSide)
{
    const std::vector<PointXY> a{{0, 0}, {5, 0}, {10, 0}};
    const std::vector<PointXY> above{{0, 1}, {4, 1}, {10, 1}};
    const std::vector<PointXY> aboveBack{{10, 1}, {4, 1}, {0, 1}};
    EXPECT_TRUE(PolylinesSameDirection(a, above));
    EXPECT_FALSE(PolylinesSameDirection(a, aboveBack));

    // b is turned round with its heights.
    std::vector<PointXYZ> b{{10, 1, 3}, {4, 1, 2}, {0, 1, 1}};
    EXPECT_TRUE(PolylineSide(a, b));
    EXPECT_EQ(b, (std::vector<PointXYZ>{{0, 1, 1}, {4, 1, 2}, {10, 1, 3}}));
    std::vector<PointXY> below{{0, -1}, {10, -1}};
    EXPECT_FALSE(PolylineSide(a, below));

    // Most vertices of a lie beyond b's ends: the nearest points of b decide.
    const std::vector<PointXY> past{{-5, 0}, {-4, 0}, {15, 0}};
    std::vector<PointXY> shortAbove{{0, 1}, {10, 1}};
    EXPECT_TRUE(PolylineSide(past, shortAbove));
}

TEST(Polylines, ReversePoints)
{
    std::vector<PointXYZ> points{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    ReversePoints(points, 2);
    EXPECT_EQ(points, (std::vector<PointXYZ>{{2, 2, 2}, {1, 1, 1}, {3, 3, 3}}));
    ReversePoints(points, 10);
    EXPECT_EQ(points, (std::vector<PointXYZ>{{3, 3, 3}, {1, 1, 1}, {2, 2, 2}}));
}
