/*
 * Holds the plane-geometry helpers to hand-worked results: the sweep between two rays, the mean of
 * several directions, distances and polar conversion. Angles are in radians, and the two angle
 * tests run a table of cases through one loop. Tolerances follow the arithmetic, from exact
 * equality for whole-number distances to 1e-12 for a mean.
 */
#include "common/angles.h"
#include "common/distances.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

double degrees(double d)
{
    return d * pi / 180;
}

} // namespace

TEST(Angles, SweepIsCounterClockwiseFromFirstToSecond)
{
    // Order matters: counter-clockwise from 90 degrees on to 0 is 270, hence 3 * pi / 2 in the
    // second row. Equal directions give 0, not a full turn.
    const struct
    {
        PointXY a, b, centre;
        double sweep;
    } cases[] = {
        {{1, 0}, {0, 1}, {0, 0}, pi / 2},
        {{0, 1}, {1, 0}, {0, 0}, 3 * pi / 2},
        {{3, 2}, {1, 2}, {2, 2}, pi},
        {{1, 0}, {2, 0}, {0, 0}, 0.0},
        {{0, 0}, {1, 1}, {0, 0}, 2 * pi},        // a on the centre
        {{1, 1}, {0, 0.000001}, {0, 0}, 2 * pi}, // b within 1e-5 of it
    };
    for (const auto& c : cases)
        EXPECT_NEAR(double(SweepAngle(c.a, c.b, c.centre)), c.sweep, 1e-15)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    EXPECT_NEAR(double(ArcTan2Ext(1, 0)), pi / 2, 1e-15); // numerator first
}

TEST(Angles, MeanAngleDoesNotSplitAtTheWrap)
{
    const struct
    {
        std::vector<double> angles;
        double mean;
    } cases[] = {
        {{degrees(350), degrees(10)}, 0.0},
        {{degrees(10), degrees(350)}, 0.0},
        {{degrees(170), degrees(190)}, degrees(180)},
        {{degrees(90), degrees(180)}, degrees(135)},
        {{degrees(350), degrees(0), degrees(10)}, 0.0},
        {{degrees(-10), degrees(370)}, 0.0}, // reduced to 0 .. 2pi first
        {{degrees(45)}, degrees(45)},
        {{}, 0.0},
    };
    for (const auto& c : cases) {
        const double mean = MeanAngle(c.angles);
        // 0 and 2pi are the same direction.
        EXPECT_NEAR(std::remainder(mean - c.mean, 2 * pi), 0.0, 1e-12) << mean;
        // The range is half open, so a full turn has to come back as 0.
        EXPECT_GE(mean, 0.0);
        EXPECT_LT(mean, 2 * pi);
    }
}

TEST(Distances, PlaneSpaceAndPolar)
{
    EXPECT_EQ(Distance2D({1, 1}, {4, 5}), 5.0);
    EXPECT_EQ(Distance2DExt({5500000.25L, 7400000.5L}, {5500003.25L, 7400004.5L}), 5.0L);
    EXPECT_EQ(Distance3D({0, 0, 0}, {2, 3, 6}), 7.0L);
    // Radius first, then angle. cos(pi / 2) is not quite zero in floating point, so x needs a
    // tolerance.
    const PointXY p = PolarToXY(2, pi / 2);
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
}
