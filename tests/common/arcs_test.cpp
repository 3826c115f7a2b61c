#include "common/arcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

} // namespace

TEST(Arcs, ThroughThreePoints)
{
    const double h = std::sqrt(0.5);
    const struct
    {
        PointXY p1, p2, p3;
        PointXY centre;
        double start, sweep;
    } cases[] = {
        {{0, 0}, {1, 1}, {2, 0}, {1, 0}, kPi, -kPi}, // clockwise over the top
        {{0, 0}, {1, -1}, {2, 0}, {1, 0}, kPi, kPi}, // mirrored: counter-clockwise
        {{1, 0}, {h, h}, {0, 1}, {0, 0}, 0, kPi / 2},
        {{0, 1}, {h, h}, {1, 0}, {0, 0}, kPi / 2, -kPi / 2},
        {{1, 0}, {-1, 0}, {0, -1}, {0, 0}, 0, 3 * kPi / 2}, // the long way round
        {{5500001, 7400000}, {5500000, 7400001}, {5499999, 7400000}, {5500000, 7400000}, 0, kPi},
        // First and last point coincide: the full circle with p1-p2 as diameter.
        {{0, 0}, {2, 0}, {0, 0}, {1, 0}, kPi, 2 * kPi},
    };
    for (const auto& c : cases) {
        const auto arc = ArcThroughThreePoints(c.p1, c.p2, c.p3);
        ASSERT_TRUE(arc) << c.p2.x << "," << c.p2.y;
        EXPECT_NEAR(arc->centre.x, c.centre.x, 1e-9);
        EXPECT_NEAR(arc->centre.y, c.centre.y, 1e-9);
        EXPECT_NEAR(std::remainder(arc->startAngle - c.start, 2 * kPi), 0.0, 1e-9);
        EXPECT_NEAR(arc->sweep, c.sweep, 1e-9) << c.p2.x << "," << c.p2.y;
    }
    EXPECT_FALSE(ArcThroughThreePoints({0, 0}, {1, 1}, {2, 2}));        // on one line
    EXPECT_FALSE(ArcThroughThreePoints({0, 0}, {0, 0}, {2, 0}));        // p2 on p1
    EXPECT_FALSE(ArcThroughThreePoints({0, 0}, {2, 0.000001}, {2, 0})); // p2 on p3
    EXPECT_FALSE(ArcThroughThreePoints({1, 1}, {1, 1}, {1, 1}));
}

TEST(Arcs, MiddlePointFromBulge)
{
    const double h = std::sqrt(0.5);
    const struct
    {
        PointXY p1, p2;
        double bulge;
        PointXY middle;
    } cases[] = {
        {{0, 0}, {2, 0}, 0, {1, 0}},                // straight: the chord's midpoint
        {{0, 0}, {2, 0}, 1, {1, -1}},               // half circle counter-clockwise
        {{0, 0}, {2, 0}, -1, {1, 1}},               // clockwise
        {{1, 0}, {0, 1}, std::tan(kPi / 8), {h, h}}, // quarter circle round the origin
        {{0, 1}, {1, 0}, -std::tan(kPi / 8), {h, h}},
        {{1, 0}, {-1, 0}, std::tan(3 * kPi / 8), {0, 1 + std::sqrt(2.0)}}, // three quarters
    };
    for (const auto& c : cases) {
        const PointXY m = ArcCentreFromBulge(c.p1, c.p2, c.bulge);
        EXPECT_NEAR(m.x, c.middle.x, 1e-12) << c.bulge;
        EXPECT_NEAR(m.y, c.middle.y, 1e-12) << c.bulge;
    }
}
