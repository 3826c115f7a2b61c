// Stairs outlined by a scripted person in each CAD over automation, read back.

#include "cadbridge/state/bridgealiases.h"
#include "cadhost/drawing/drawing.h"
#include "tests/support/pythonoracle.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/stairs/drawstairs.h"
#include "tools/stairs/stairsteps.h"

#include <cmath>

using cadhost::Point3;

namespace {

const std::vector<Point3> stairsOutline{{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}};

class StairsCadTest : public ToolCadTest
{
protected:
    // The person draws the outline when asked for it.
    void outline(const std::vector<Point3>& points)
    {
        expectPolylineCommand();
        for (const Point3& p : points)
            user.point(p);
        user.enter();
    }
    // AutoCAD's polyline command reports itself on the command line.
    void expectPolylineCommand()
    {
        expectedMessages << "Polecenie: _PLINE" << "Bieżąca szerokość linii wynosi 0.0000"
                         << "*Anuluj*";
    }
};

// Sides of 10 m with spacing 0.3: 33 intervals; the 32 lines between them lie inside the
// outline, whose own end sides are not drawn again. With the other pair of sides (4 m): 13.
TEST_P(StairsCadTest, StepEdgesDivideTheChosenSidesInsideTheOutline)
{
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        while (drawing().modelSpace().count() > 0)
            drawing().erase(drawing().modelSpace().at(0).handle);
        vkLastElementHandle.clear();
        outline(stairsOutline);
        EXPECT_EQ(DrawStairs(reverse, 0.3), 1);
        const int steps = reverse ? 12 : 32;
        EXPECT_EQ(lines(), steps);
        if (!pythonWithEzdxf().isEmpty())
            ExpectDraftingOracle(drawing(), sandbox.root(), "stairs",
                                 {OraclePoints(stairsOutline), QString::number(steps)});
    }
}

// An outline handed over (as the import does) is taken as it is; nothing is asked.
TEST_P(StairsCadTest, AnOutlineMadeForTheCommandIsTakenWithoutAsking)
{
    vkLastElementHandle = handleText(addLine(stairsOutline));
    EXPECT_EQ(DrawStairs(false, 1.0), 1);
    EXPECT_EQ(lines(), 9);
}

TEST_P(StairsCadTest, ACancelledOutlineDrawsNothing)
{
    vkLastElementHandle.clear();
    expectPolylineCommand();
    user.escape();
    const int before = drawing().modelSpace().count();
    EXPECT_EQ(DrawStairs(false, 0.3), 0);
    EXPECT_EQ(drawing().modelSpace().count(), before);
}

INSTANTIATE_TEST_SUITE_P(Cads, StairsCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

std::vector<PointXYZ> plane(const std::vector<Point3>& points)
{
    std::vector<PointXYZ> out;
    for (const Point3& p : points)
        out.push_back({p.x, p.y, p.z});
    return out;
}

TEST(StairSteps, TheSidesTheCountAndTheRefusals)
{
    const std::vector<PointXYZ> rectangle = plane(stairsOutline);
    const StairSteps steps = ComputeStairSteps(rectangle, false, 0.3);
    EXPECT_EQ(steps.intervals, 33);
    ASSERT_EQ(steps.lines.size(), 32u);
    // Between P0-P1 and P3-P2: every line runs across from y = 0 to y = 4.
    EXPECT_NEAR(steps.lines[0].first.x, 10.0 / 33, 1e-12);
    EXPECT_EQ(steps.lines[0].first.y, 0.0);
    EXPECT_EQ(steps.lines[0].second.y, 4.0);
    // With the other pair: between P0-P3 and P1-P2, across from x = 0 to x = 10.
    const StairSteps reversed = ComputeStairSteps(rectangle, true, 0.3);
    ASSERT_FALSE(reversed.lines.empty());
    EXPECT_EQ(reversed.lines[0].first.x, 0.0);
    EXPECT_EQ(reversed.lines[0].second.x, 10.0);
    // A closing vertex repeating the first counts once.
    std::vector<PointXYZ> closed = rectangle;
    closed.push_back(closed.front());
    EXPECT_EQ(ComputeStairSteps(closed, false, 0.3).lines.size(), 32u);
    // Heights follow the sides.
    std::vector<PointXYZ> rising = rectangle;
    rising[1].z = rising[2].z = 3.0;
    EXPECT_NEAR(ComputeStairSteps(rising, false, 5.0).lines[0].first.z, 1.5, 1e-12);

    EXPECT_EQ(ComputeStairSteps(std::vector<PointXYZ>{{0, 0, 0}, {1, 0, 0}}, false, 1)
                  .status,
              StairSteps::Status::TooFewVertices);
    EXPECT_EQ(ComputeStairSteps(rectangle, false, 0.01).status, StairSteps::Status::TooManySteps);
    for (const double bad : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(ComputeStairSteps(rectangle, false, bad).status, StairSteps::Status::BadSpacing);
    // A very long spacing still gives one interval, and no line beside the outline's own sides.
    EXPECT_EQ(ComputeStairSteps(rectangle, false, 100).intervals, 1);
    EXPECT_TRUE(ComputeStairSteps(rectangle, false, 100).lines.empty());
}

} // namespace
