// The ditch marks' geometry from the edges and the centre line alone.

#include "tools/routes/ditchmarks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Line = std::vector<PointXYZ>;

// A ditch 4 m wide along x, its centre at y = 2.
const Line ditchLeft{{0, 4, 0}, {100, 4, 0}};
const Line ditchRight{{0, 0, 0}, {100, 0, 0}};
const Line ditchCentre{{0, 2, 1}, {100, 2, 1}};

TEST(DitchMarks, RelativeSpacingStartsAtHalfTheDistanceAndStepsAFifthOfTheWidth)
{
    const std::vector<DitchMark> marks = ComputeDitchMarks(ditchLeft, ditchRight, ditchCentre, 3);
    // 3 x 4 m apart, the first after half of that; the walk steps 0.8 m.
    ASSERT_GE(marks.size(), 7u);
    EXPECT_NEAR(marks[0].centre.x, 6.4, 1e-9);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const DitchMark& m = marks[i];
        SCOPED_TRACE(i);
        if (i > 0)
            EXPECT_NEAR(m.centre.x - marks[i - 1].centre.x, 12.0, 0.8 + 1e-9);
        EXPECT_DOUBLE_EQ(m.centre.y, 2);
        EXPECT_DOUBLE_EQ(m.centre.z, 1);
        // Forward and to the left at 45 degrees, then forward and to the right.
        EXPECT_NEAR(m.first.x, m.centre.x + 2, 1e-9);
        EXPECT_NEAR(m.first.y, 4, 1e-9);
        EXPECT_NEAR(m.second.x, m.centre.x + 2, 1e-9);
        EXPECT_NEAR(m.second.y, 0, 1e-9);
    }
}

TEST(DitchMarks, AFixedDistanceComesFirstAfterThatDistance)
{
    const std::vector<DitchMark> marks = ComputeDitchMarks(ditchLeft, ditchRight, ditchCentre, -10);
    ASSERT_EQ(marks.size(), 9u);
    EXPECT_NEAR(marks[0].centre.x, 10, 1e-9);
    EXPECT_NEAR(marks[1].centre.x, 20, 1e-9);
}

TEST(DitchMarks, NoMarksForNoSpacingAFarDistanceOrANarrowDitch)
{
    EXPECT_TRUE(ComputeDitchMarks(ditchLeft, ditchRight, ditchCentre, 0).empty());
    EXPECT_TRUE(ComputeDitchMarks(ditchLeft, ditchRight, ditchCentre, std::nan("")).empty());
    EXPECT_TRUE(ComputeDitchMarks(ditchLeft, ditchRight, ditchCentre, -1e20).empty());
    const Line narrowLeft{{0, 0.04, 0}, {100, 0.04, 0}};
    const Line narrowCentre{{0, 0.02, 0}, {100, 0.02, 0}};
    EXPECT_TRUE(ComputeDitchMarks(narrowLeft, ditchRight, narrowCentre, 3).empty());
}

} // namespace
