// Retaining walls hatched by a scripted person in each CAD over automation, read back.

#include "cadhost/drawing/drawing.h"
#include "tests/support/pythonoracle.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/walls/drawwall.h"
#include "tools/walls/wallstrokes.h"

#include <cmath>

using cadhost::Point3;

namespace {

const std::vector<Point3> wallFirst{{0, 0, 0}, {100, 0, 0}};
const std::vector<Point3> wallSecond{{0, 3, 0}, {100, 3, 0}};

std::vector<PointXYZ> wallPoints(const std::vector<Point3>& points)
{
    std::vector<PointXYZ> out;
    for (const Point3& p : points)
        out.push_back({p.x, p.y, p.z});
    return out;
}

class WallsCadTest : public ToolCadTest
{
protected:
    void pickBoth()
    {
        pickLine(addLine(wallFirst), {50, 0, 0});
        pickLine(addLine(wallSecond), {50, 3, 0});
    }
    void expectStrokesEndOnTheSecondLine()
    {
        if (!pythonWithEzdxf().isEmpty())
            ExpectDraftingOracle(drawing(), sandbox.root(), "wall",
                                 {OraclePoints(wallFirst), OraclePoints(wallSecond)});
    }
};

// Groups of three every 11 m from 5.5 m on: nine groups on a wall of 100 m.
TEST_P(WallsCadTest, TheWholeWallGetsGroupsOfStrokesEndingOnTheSecondLine)
{
    pickBoth();
    EXPECT_EQ(DrawRetainingWallHatch2(context, true, 1.0), 1);
    EXPECT_EQ(lines(), 27);
    EXPECT_FALSE(context.LastPickedHandle.isEmpty());
    expectStrokesEndOnTheSecondLine();
}

TEST_P(WallsCadTest, EachClickedPointGetsOneGroup)
{
    pickBoth();
    click("Wskaż miejsce wstawienia szrafury:", {20, 1, 0});
    click("Wskaż miejsce wstawienia szrafury:", {60, 1, 0});
    cancelClick("Wskaż miejsce wstawienia szrafury:");
    EXPECT_EQ(DrawRetainingWallHatch(context, true, 1.0), 1);
    EXPECT_EQ(lines(), 6);
    expectStrokesEndOnTheSecondLine();
}

// Cancelled at the second line or at the first click: nothing drawn, nothing to adopt.
TEST_P(WallsCadTest, ACancelledToolDrawsNothing)
{
    pickLine(addLine(wallFirst), {50, 0, 0});
    user.escape();
    const int before = drawing().modelSpace().count();
    EXPECT_EQ(DrawRetainingWallHatch2(context, false, 1.0), 0);
    pickBoth();
    cancelClick("Wskaż miejsce wstawienia szrafury:");
    EXPECT_EQ(DrawRetainingWallHatch(context, false, 1.0), 0);
    EXPECT_EQ(drawing().modelSpace().count(), before + 2);
}

INSTANTIATE_TEST_SUITE_P(Cads, WallsCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

TEST(WallStrokes, GroupsStrokesAndTheirEnds)
{
    const std::vector<PointXYZ> first = wallPoints(wallFirst);
    const WallHatch hatch = ComputeWallHatch(first, wallPoints(wallSecond), false, 1.0);
    ASSERT_EQ(hatch.strokes.size(), 18u);
    // The first group at 5.5 m: strokes from 5 and 6, at 45 degrees to the left, 3 m across.
    EXPECT_NEAR(hatch.strokes[0].start.x, 5.0, 1e-12);
    EXPECT_NEAR(hatch.strokes[0].end.x, 8.0, 1e-12);
    EXPECT_NEAR(hatch.strokes[0].end.y, 3.0, 1e-12);
    EXPECT_NEAR(hatch.strokes[1].start.x, 6.0, 1e-12);
    EXPECT_NEAR(hatch.strokes[2].start.x, 16.0, 1e-12);

    // A second line to the right: the crossing lies behind the stroke's start.
    const std::vector<PointXYZ> right{{0, -3, 0}, {100, -3, 0}};
    const WallHatch behind = ComputeWallHatch(first, right, false, 1.0);
    ASSERT_FALSE(behind.strokes.empty());
    EXPECT_NEAR(behind.strokes[0].end.x, 2.0, 1e-12);

    // The second line covers only the middle of the wall: of the groups at 38.5, 49.5 and
    // 60.5 m, the first has no segment across, the last one's first stroke ends beyond it; both
    // are left out whole.
    const std::vector<PointXYZ> middle{{40, 3, 0}, {60, 3, 0}};
    const WallHatch part = ComputeWallHatch(first, middle, false, 1.0);
    ASSERT_EQ(part.strokes.size(), 2u);
    EXPECT_NEAR(part.strokes[0].start.x, 49.0, 1e-12);
    // A single group is drawn also where its strokes end on the segment's extension.
    const std::vector<WallStroke> single = WallGroupAt(first, middle, {60, 1}, false, 1.0);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_NEAR(single[1].end.x, 62.5, 1e-12);
    EXPECT_FALSE(single[1].onSecondSegment);

    // A second line nearly along the strokes would give strokes kilometres long: none.
    const std::vector<PointXYZ> slanted{{0, 3, 0}, {100, 102.9, 0}};
    EXPECT_FALSE(WallStrokeAt(first, 1, 50, slanted, 1, 1.0));
    // A spacing below the least draws nothing; one that asks for too many groups is refused.
    EXPECT_TRUE(ComputeWallHatch(first, wallPoints(wallSecond), false, 0.001).strokes.empty());
    const std::vector<PointXYZ> longWall{{0, 0, 0}, {2'000'000, 0, 0}};
    EXPECT_TRUE(ComputeWallHatch(longWall, wallPoints(wallSecond), false, 0.01).tooMany);
}

} // namespace
