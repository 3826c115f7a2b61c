/*
 * Checks the four corners GetTextBox computes for a text: where the box lies for twelve
 * justification codes, which way it turns, and what becomes of the caller's array when the code is
 * unknown or the rotation is not finite. Corners run clockwise from the first: up the height,
 * along the text, then back down. The expected boxes rest on two factors, 1.2 of the font height
 * for the height and 0.75 of the character width per character for the length.
 */
#include "model/textbox.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace modeltest;

namespace {

void expectCorners(const std::array<PointXY, 4>& found, const std::array<PointXY, 4>& expected,
                   const char* what)
{
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(found[i].x, expected[i].x, 1e-12) << what << " corner " << i + 1;
        EXPECT_NEAR(found[i].y, expected[i].y, 1e-12) << what << " corner " << i + 1;
    }
}

} // namespace

// "ABCD" of height 2 and character width 1: a box 2.4 high and 3 long.
TEST(TextBox, FirstCornerByJustification)
{
    const struct
    {
        int alignment;
        PointXY first;
    } cases[] = {
        {0, {0, -2.4}},   {2, {-3, -2.4}},   {6, {-1.5, -2.4}},  {8, {0, 0}},
        {10, {-3, 0}},    {14, {-1.5, 0}},   {24, {0, -1.2}},    {25, {0, -0.48}},
        {26, {-3, -1.2}}, {27, {-3, -0.48}}, {30, {-1.5, -1.2}}, {31, {-1.5, -0.48}},
    };
    // The first corner is the insertion point moved left by 0, 3 or half of 3, and down by 2.4, 0,
    // half of 2.4 or a fifth of it: code 31 gives -3 / 2 = -1.5 and -2.4 * 0.2 = -0.48.
    for (const auto& c : cases) {
        auto t = text("ABCD", 0, 0);
        t->FontHeight = 2;
        t->alignment = c.alignment;
        std::array<PointXY, 4> corners{};
        ASSERT_TRUE(GetTextBox(*t, corners)) << c.alignment;
        const PointXY f = c.first;
        const std::string what = "alignment " + std::to_string(c.alignment);
        expectCorners(corners, {f, {f.x, f.y + 2.4}, {f.x + 3, f.y + 2.4}, {f.x + 3, f.y}},
                      what.c_str());
    }
}

TEST(TextBox, RotationIsClockwise)
{
    auto t = text("AB", 10, 20);
    t->FontHeight = 1 / 1.2;            // box height 1
    t->FontWidith = 2 / 0.75;           // two characters, 4 long
    t->rotation = std::numbers::pi / 2; // a quarter turn clockwise: the text runs down
    t->alignment = 8;
    std::array<PointXY, 4> corners{};
    ASSERT_TRUE(GetTextBox(*t, corners));
    // The height now runs along +x, from 10 to 11, and the text along -y, from 20 to 16.
    expectCorners(corners, {{{10, 20}, {11, 20}, {11, 16}, {10, 16}}}, "rotated");
}

TEST(TextBox, UnknownJustificationKeepsTheFirstCornerGiven)
{
    auto t = text("AB", 10, 20);
    t->alignment = 99;
    std::array<PointXY, 4> corners{{{1, 1}, {}, {}, {}}};
    ASSERT_TRUE(GetTextBox(*t, corners));
    // The array is input as well here: the box starts at the (1, 1) passed in, not at the text's
    // (10, 20), and is 1.2 high and 2 * 0.75 = 1.5 long.
    expectCorners(corners, {{{1, 1}, {1, 2.2}, {2.5, 2.2}, {2.5, 1}}}, "unknown code");

    t->rotation = std::numeric_limits<double>::infinity();
    const std::array<PointXY, 4> before = corners;
    EXPECT_FALSE(GetTextBox(*t, corners));
    expectCorners(corners, before, "failed: corners untouched");
}
