// The contour marks between two heights: which heights, of which kind, and when none.

#include "tools/interpolation/contourmarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = ContourKind;

// Asks for the marks between two points and compares their heights, kinds and positions with
// values worked out by hand. The tables cover ordinary slopes, ends that fall on a mark and slopes
// that get no marks. The later tests swap the two ends and go to heights where doubles can no
// longer hold quarter metres, where a refusal text must come back in place of marks.
TEST(ContourMarks, HeightsAndKindsBetweenTheEnds)
{
    struct Case
    {
        const char* what;
        double z1, z2, distance;
        // `heights` and `kinds` run in parallel, one entry per expected mark. In these rows a
        // multiple of five metres is an index contour, other whole metres are ordinary, halves
        // intermediate and the remaining quarters supplementary.
        std::vector<double> heights;
        std::vector<Kind> kinds;
    } cases[] = {
        {"ends excluded", 101.30, 102.10, 10, {101.5, 101.75, 102}, {Kind::Intermediate, Kind::Supplementary, Kind::Ordinary}},
        {"an index contour", 98.9, 100.2, 10, {99, 99.25, 99.5, 99.75, 100},
         {Kind::Ordinary, Kind::Supplementary, Kind::Intermediate, Kind::Supplementary, Kind::Index}},
        {"a mark at an end's height is not drawn", 101.0, 101.5, 10, {101.25}, {Kind::Supplementary}},
        {"below zero as above", -5.3, -4.4, 10, {-5.25, -5, -4.75, -4.5},
         {Kind::Supplementary, Kind::Index, Kind::Supplementary, Kind::Intermediate}},
        {"steep and short", 10, 70, 100, {}, {}},
        {"steep but long enough", 10, 70, 130, {}, {}}, // counted below
        {"above 200 m whatever the distance", 0, 200.5, 100000, {}, {}},
        {"equal heights", 5, 5, 10, {}, {}},
        {"one point above the other", 5, 7, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto marks = ContourMarks({0, 0, c.z1}, {0, c.distance, c.z2}).marks;
        // The expected lists of this row are empty because writing out its marks would be too
        // long: (69.75 - 10.25) / 0.25 + 1 = 239.
        if (std::string(c.what) == "steep but long enough") {
            EXPECT_EQ(marks.size(), 239u) << "every quarter from 10,25 to 69,75";
            continue;
        }
        // The sizes must agree before the loop, which indexes the expected lists by the mark's
        // position.
        ASSERT_EQ(marks.size(), c.heights.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            // Exact comparison is fine here, since multiples of 0.25 of this size have exact
            // doubles.
            EXPECT_EQ(marks[i].h, c.heights[i]);
            EXPECT_EQ(marks[i].kind, c.kinds[i]);
            // The position is interpolated linearly along Y: for 101.5 between 101.30 and 102.10
            // over 10 it is 10 * 0.2 / 0.8 = 2.5.
            EXPECT_NEAR(marks[i].Y, c.distance * (c.heights[i] - c.z1) / (c.z2 - c.z1), 1e-9);
        }
    }
}

TEST(ContourMarks, TheEndsInEitherOrderGiveTheSameMarks)
{
    const auto up = ContourMarks({0, 0, 101.3}, {30, 40, 102.1}).marks;
    const auto down = ContourMarks({30, 40, 102.1}, {0, 0, 101.3}).marks;
    ASSERT_EQ(up.size(), down.size());
    // Comparing index by index also requires the same order, so the list must not turn round with
    // the ends.
    for (std::size_t i = 0; i < up.size(); ++i) {
        EXPECT_EQ(up[i].h, down[i].h);
        EXPECT_DOUBLE_EQ(up[i].X, down[i].X);
        EXPECT_DOUBLE_EQ(up[i].Y, down[i].Y);
    }
}

// Heights so large that a quarter metre is below a double's step are refused at once with a
// word to the person; up to there every quarter is still marked, each once.
TEST(ContourMarks, HeightsTooLargeForQuarterMetresAreRefused)
{
    // Near 3e15 neighbouring doubles lie 0.5 apart, so two successive quarters could round to the
    // same height.
    const ContourMarkList huge = ContourMarks({0, 0, 3e15}, {0, 100, 3e15 + 10});
    EXPECT_TRUE(huge.marks.empty());
    EXPECT_EQ(huge.refusal, "Rzędne są zbyt duże, by wyznaczyć na nich warstwice co 0,25 m.");
    EXPECT_FALSE(ContourMarks({0, 0, -3e15}, {0, 100, -3e15 + 10}).refusal.isEmpty());

    // Near 2e15 the step is exactly 0.25, the last range where quarters are distinct. Ten metres
    // hold 40 quarter steps, and leaving out both ends gives 39 marks.
    const ContourMarkList large = ContourMarks({0, 0, 2e15}, {0, 100, 2e15 + 10});
    EXPECT_TRUE(large.refusal.isEmpty());
    ASSERT_EQ(large.marks.size(), 39u);
    for (std::size_t i = 0; i < large.marks.size(); ++i)
        EXPECT_EQ(large.marks[i].h, 2e15 + 0.25 * double(i + 1));
    EXPECT_TRUE(ContourMarks({0, 0, 101.3}, {0, 10, 102.1}).refusal.isEmpty());
}

} // namespace
