#include "common/segmentpoints.h"

#include <gtest/gtest.h>

TEST(SegmentPoints, PerpendicularFootIsPositiveToTheLeft)
{
    const struct
    {
        PointXY a, b, p;
        double along, offset;
    } cases[] = {
        {{0, 0}, {4, 0}, {1, 2}, 1, 2},   // left of a->b
        {{0, 0}, {4, 0}, {1, -2}, 1, -2}, // right
        {{4, 0}, {0, 0}, {1, 2}, 3, -2},  // the other way round
        {{0, 0}, {0, 4}, {-1, 3}, 3, 1},  // vertical, left
        {{0, 4}, {0, 0}, {-1, 3}, 1, -1}, // vertical, downwards
        {{0, 0}, {3, 4}, {3, 4}, 5, 0},   // on the end
        {{0, 0}, {3, 4}, {-4, 3}, 0, 5},  // beside the start
        {{0, 0}, {3, 4}, {6, 8}, 10, 0},  // beyond the end
        {{2, 2}, {2, 2}, {5, 6}, 0, 5},   // a = b
        {{5500000, 7400000}, {5500010, 7400000}, {5500004, 7400003}, 4, 3},
    };
    for (const auto& c : cases) {
        const LineFoot foot = PerpendicularFoot(c.p, c.a, c.b);
        EXPECT_NEAR(foot.along, c.along, 1e-12) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(foot.offset, c.offset, 1e-12) << c.p.x << "," << c.p.y;
        const LineFootExt ext = PerpendicularFootExt(c.p, c.a, c.b);
        EXPECT_NEAR(double(ext.along), c.along, 1e-12);
        EXPECT_NEAR(double(ext.offset), c.offset, 1e-12);
    }
}

TEST(SegmentPoints, PointsAlongAndBesideASegment)
{
    EXPECT_EQ(PointAlongSegment({0, 0}, {3, 4}, 10), (PointXY{6, 8}));       // beyond the end
    EXPECT_EQ(PointAlongSegment({0, 0}, {3, 4}, -5), (PointXY{-3, -4}));     // behind the start
    EXPECT_EQ(PointAlongSegment({1, 1}, {1, 1.000001}, 7), (PointXY{1, 1})); // too short
    EXPECT_EQ(PointAlongSegmentExt(PointExt{0, 0}, PointExt{0, 2}, 1.5L).xy(), (PointXY{0, 1.5}));

    // From the base towards the other point, across to the left of that direction.
    const auto q = OffsetPoint({1, 1}, {1, 5}, 2, 3);
    ASSERT_TRUE(q);
    EXPECT_EQ(*q, (PointXY{-2, 3}));
    const auto r = OffsetPointExt(PointExt{0, 0}, PointExt{10, 0}, 0, -0.75L);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->xy(), (PointXY{0, -0.75}));
    EXPECT_FALSE(OffsetPoint({1, 1}, {1, 1}, 2, 3));
}

TEST(SegmentPoints, Interpolation)
{
    const struct
    {
        double along, valueB, length, valueA, value;
    } cases[] = {
        {0, 20, 10, 10, 10},     {5, 20, 10, 10, 15},  {10, 20, 10, 10, 20},
        {2.5, 20, 10, 10, 12.5}, {15, 20, 10, 10, 25}, // beyond the end the line goes on
        {3, 20, 0, 10, 10}, // no length: the start value, not a division by zero
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(InterpolateLinear(c.along, c.valueB, c.length, c.valueA), c.value)
            << c.along << " of " << c.length;
    EXPECT_DOUBLE_EQ(InterpolateOnSegment({0, 0}, 10, {4, 0}, 20, {2, 3}), 15.0);
    EXPECT_DOUBLE_EQ(InterpolateOnSegment({0, 0}, 10, {0, 4}, 20, {-5, 1}), 12.5);
    EXPECT_DOUBLE_EQ(InterpolateOnSegment({2, 2}, 7, {2, 2}, 9, {0, 0}), 7.0);
}
