// The survey constructions: points along and across a base line, and the linear intersection.

#include "tools/offsets/offsetpoint.h"

#include <gtest/gtest.h>

namespace {

struct IntersectionCase
{
    const char* name;
    PointXY left, right;
    double a, b;
    bool found;
    PointXY point;
};

} // namespace

class LinearIntersectionCases : public ::testing::TestWithParam<IntersectionCase>
{
};

TEST_P(LinearIntersectionCases, ThePointLiesAtBothDistancesRightOfTheBase)
{
    const IntersectionCase& c = GetParam();
    const std::optional<PointXY> p = LinearIntersection(c.left, c.right, c.a, c.b);
    ASSERT_EQ(p.has_value(), c.found);
    if (!p)
        return;
    EXPECT_NEAR(p->x, c.point.x, 1e-9);
    EXPECT_NEAR(p->y, c.point.y, 1e-9);
    EXPECT_NEAR(std::hypot(p->x - c.left.x, p->y - c.left.y), c.a, 1e-9);
    EXPECT_NEAR(std::hypot(p->x - c.right.x, p->y - c.right.y), c.b, 1e-9);
    // Right of left -> right: in (X north, Y east), a mirrored plane, the cross product is not
    // negative.
    const double cross = (c.right.x - c.left.x) * (p->y - c.left.y) - (c.right.y - c.left.y) * (p->x - c.left.x);
    EXPECT_GE(cross, -1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Measures, LinearIntersectionCases,
    ::testing::Values(
        // The right point east of the left one: the new point lies south of the line.
        IntersectionCase{"EastBase", {0, 0}, {0, 10}, 6, 8, true, {-4.8, 3.6}},
        IntersectionCase{"NorthBase", {0, 0}, {10, 0}, 6, 8, true, {3.6, 4.8}},
        IntersectionCase{"OnTheBase", {0, 0}, {0, 10}, 4, 6, true, {0, 4}},
        IntersectionCase{"TooShort", {0, 0}, {0, 10}, 3, 4, false, {}},
        IntersectionCase{"OneTooLong", {0, 0}, {0, 10}, 30, 4, false, {}},
        IntersectionCase{"ZeroDistance", {0, 0}, {0, 10}, 0, 10, false, {}},
        IntersectionCase{"NegativeDistance", {0, 0}, {0, 10}, -6, 8, false, {}},
        // Equal points and equal distances pass every triangle check: the side is undefined.
        IntersectionCase{"SamePoints", {5, 5}, {5, 5}, 3, 3, false, {}}),
    [](const ::testing::TestParamInfo<IntersectionCase>& info) { return std::string(info.param.name); });

TEST(OffsetPoint, AlongAndToTheRightOfTheBaseLine)
{
    // A = (0, 0), B = (0, 100) drawn, measured 50: 25 along, 2 to the right.
    const double scale = MeasuredLineScale(100, 50);
    const std::optional<PointXY> p = OffsetPoint({0, 0}, {0, 100}, 25 * scale, 2);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, -2, 1e-12);
    EXPECT_NEAR(p->y, 50, 1e-12);
    const std::optional<PointXY> left = OffsetPoint({0, 0}, {0, 100}, 10, -3);
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->x, 3, 1e-12);
    EXPECT_NEAR(left->y, 10, 1e-12);
    EXPECT_FALSE(OffsetPoint({1, 1}, {1, 1}, 5, 5)) << "no direction";

    EXPECT_DOUBLE_EQ(MeasuredLineScale(100, 0), 1.0) << "0: the measures as drawn";
    EXPECT_DOUBLE_EQ(MeasuredLineScale(100, -50), 2.0) << "a negative length by its size, not mirrored";
}
