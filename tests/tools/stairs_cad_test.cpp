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
    std::vector<cadhost::LineData> stepLines() const
    {
        std::vector<cadhost::LineData> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            if (model.at(i).kind() == cadhost::EntityKind::Line)
                found.push_back(model.at(i).data<cadhost::LineData>());
        return found;
    }
    static void expectLine(const cadhost::LineData& line, const Point3& a, const Point3& b)
    {
        const auto near = [](const Point3& p, const Point3& q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-6; };
        EXPECT_TRUE((near(line.start, a) && near(line.end, b)) || (near(line.start, b) && near(line.end, a)))
            << line.start.x << "," << line.start.y << " - " << line.end.x << "," << line.end.y;
    }
    // AutoCAD's polyline command reports itself on the command line.
    void expectPolylineCommand()
    {
        expectedMessages << "Polecenie: _PLINE" << "Bieżąca szerokość linii wynosi 0.0000"
                         << "*Anuluj*";
    }
};

// N + 1 step lines divide the chosen sides, the first and the last along the outline's end
// sides: 10 m sides at 0.3 give 33 intervals and 34 lines, 40 m sides 134 lines, far past any
// count of 99; the other pair of the 10 m outline (4 m) 14.
TEST_P(StairsCadTest, StepEdgesDivideTheChosenSidesFromEndToEnd)
{
    const std::vector<Point3> longOutline{{0, 0, 0}, {40, 0, 0}, {40, 4, 0}, {0, 4, 0}};
    struct Case
    {
        const std::vector<Point3>& outline;
        bool reverse;
        int lines;
    } cases[] = {{stairsOutline, false, 34}, {stairsOutline, true, 14}, {longOutline, false, 134}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        while (drawing().modelSpace().count() > 0)
            drawing().erase(drawing().modelSpace().at(0).handle);
        vkLastElementHandle.clear();
        outline(c.outline);
        EXPECT_EQ(DrawStairs(c.reverse, 0.3), 1);
        const std::vector<cadhost::LineData> drawn = stepLines();
        ASSERT_EQ(int(drawn.size()), c.lines);
        // The end sides: P0-P3 and P1-P2, or with the other pair P0-P1 and P3-P2.
        const Point3& p0 = c.outline[0];
        const Point3& p1 = c.outline[1];
        const Point3& p2 = c.outline[2];
        const Point3& p3 = c.outline[3];
        expectLine(drawn.front(), p0, c.reverse ? p1 : p3);
        expectLine(drawn.back(), c.reverse ? p3 : p1, p2);
        if (!pythonWithEzdxf().isEmpty())
            ExpectDraftingOracle(drawing(), sandbox.root(), "stairs",
                                 {OraclePoints(c.outline), QString::number(c.lines)});
    }
}

// An outline handed over (as the import does) is taken as it is; nothing is asked.
TEST_P(StairsCadTest, AnOutlineMadeForTheCommandIsTakenWithoutAsking)
{
    vkLastElementHandle = handleText(addLine(stairsOutline));
    EXPECT_EQ(DrawStairs(false, 1.0), 1);
    EXPECT_EQ(lines(), 11);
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
    ASSERT_EQ(steps.lines.size(), 34u);
    // Between P0-P1 and P3-P2: every line runs across from y = 0 to y = 4, the first along
    // P0-P3 and the last along P1-P2.
    EXPECT_EQ(steps.lines[0].first.x, 0.0);
    EXPECT_EQ(steps.lines[0].second.x, 0.0);
    EXPECT_NEAR(steps.lines[1].first.x, 10.0 / 33, 1e-12);
    EXPECT_EQ(steps.lines[1].first.y, 0.0);
    EXPECT_EQ(steps.lines[1].second.y, 4.0);
    EXPECT_NEAR(steps.lines[33].first.x, 10.0, 1e-12);
    // With the other pair: between P0-P3 and P1-P2, across from x = 0 to x = 10.
    const StairSteps reversed = ComputeStairSteps(rectangle, true, 0.3);
    ASSERT_EQ(reversed.lines.size(), 14u);
    EXPECT_EQ(reversed.lines[0].first.x, 0.0);
    EXPECT_EQ(reversed.lines[0].second.x, 10.0);
    // A closing vertex repeating the first counts once.
    std::vector<PointXYZ> closed = rectangle;
    closed.push_back(closed.front());
    EXPECT_EQ(ComputeStairSteps(closed, false, 0.3).lines.size(), 34u);
    // Heights follow the sides.
    std::vector<PointXYZ> rising = rectangle;
    rising[1].z = rising[2].z = 3.0;
    EXPECT_NEAR(ComputeStairSteps(rising, false, 5.0).lines[1].first.z, 1.5, 1e-12);
    // A triangle's sides meet at its tip, where no line is drawn.
    const std::vector<PointXYZ> triangle{{0, 0, 0}, {10, 0, 0}, {0, 4, 0}};
    EXPECT_EQ(ComputeStairSteps(triangle, false, 1.0).lines.size(), 10u);

    // 1000 steps of 1 cm are drawn; the count is bounded only against a spacing far too small.
    EXPECT_EQ(ComputeStairSteps(rectangle, false, 0.01).lines.size(), 1001u);
    EXPECT_EQ(ComputeStairSteps(rectangle, false, 1e-4).status, StairSteps::Status::TooManySteps);
    EXPECT_EQ(ComputeStairSteps(rectangle, false, 1e-300).status, StairSteps::Status::TooManySteps);
    EXPECT_EQ(ComputeStairSteps(std::vector<PointXYZ>{{0, 0, 0}, {1, 0, 0}}, false, 1)
                  .status,
              StairSteps::Status::TooFewVertices);
    for (const double bad : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(ComputeStairSteps(rectangle, false, bad).status, StairSteps::Status::BadSpacing);
    // A very long spacing still gives one interval: the two end sides.
    EXPECT_EQ(ComputeStairSteps(rectangle, false, 100).intervals, 1);
    EXPECT_EQ(ComputeStairSteps(rectangle, false, 100).lines.size(), 2u);
}

} // namespace
