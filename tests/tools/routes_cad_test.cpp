// A person picks the two edges of a ditch or route in each CAD; the drawing the CAD saves
// shows the ditch marks, or the centre line the menu draws.

#include "tests/tools/toolcadfixture.h"

#include "cadhost/drawing/drawing.h"
#include "tools/routes/fillbetweenlines.h"
#include "tools/routes/routecentre.h"

using cadhost::Point3;

namespace {

using RouteInTheCad = ToolCadTest;

const std::vector<Point3> routeLeft{{0, 10, 0}, {60, 10, 0}, {100, 30, 0}};
const std::vector<Point3> routeRight{{0, 0, 0}, {62, 0, 0}, {104, 21, 0}};

TEST_P(RouteInTheCad, DitchMarksRunAtFortyFiveDegreesToBothEdges)
{
    const cadhost::Handle leftEdge = addLine(routeLeft);
    const cadhost::Handle rightEdge = addLine(routeRight);
    pickLine(leftEdge, {30, 10, 0});
    pickLine(rightEdge, {30, 0, 0});
    const RouteCentre route = DrawRouteCentre(context, 1.0);
    EXPECT_EQ(route.result, 1);
    EXPECT_EQ(context.LastPickedHandle, handleText(leftEdge));
    EXPECT_EQ(user.prompts(), (QStringList{"Wskaż lewy brzeg:", "Wskaż prawy brzeg:"}));
    ASSERT_GE(route.centre.size(), 2u);
    EXPECT_GE(lines(), 2 * 8) << "a mark about every 10 m";
    expectOracle("ditch", routeLeft, routeRight, "marks:");
}

// The menu's centre line lies midway between the edges, however they were picked, and no
// mark is drawn.
TEST_P(RouteInTheCad, TheCentreLineLiesMidwayHoweverTheEdgesRun)
{
    std::vector<Point3> reversed(routeRight.rbegin(), routeRight.rend());
    const cadhost::Handle leftEdge = addLine(routeLeft);
    const cadhost::Handle rightEdge = addLine(reversed);
    pickLine(leftEdge, {30, 10, 0});
    pickLine(rightEdge, {30, 0, 0});
    EXPECT_EQ(DrawRouteCentreLine(context), 1);
    EXPECT_EQ(lines(), 0);
    expectOracle("centre", routeLeft, reversed, "centre lines: 1");
}

TEST_P(RouteInTheCad, ACancelledPickDrawsNothing)
{
    addLine(routeLeft);
    user.escape();
    const RouteCentre route = DrawRouteCentre(context, 1.0);
    EXPECT_EQ(route.result, 0);
    EXPECT_TRUE(route.centre.empty());
    EXPECT_EQ(drawing().modelSpace().count(), 1);
}

// WYPELNIENIEROWU(0,A,B): nothing asked, nothing drawn, no message; the command answers 0.
TEST_P(RouteInTheCad, ASpacingOfZeroDoesNothingAndSaysNothing)
{
    addLine(routeLeft);
    addLine(routeRight);
    EXPECT_EQ(FillBetweenLines(context, table, engine, 0.0, "_", "_"), 0);
    EXPECT_TRUE(user.prompts().isEmpty()) << user.prompts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.asked().empty()) << "no message box";
    EXPECT_EQ(drawing().modelSpace().count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cads, RouteInTheCad,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8,
                                           ToolCad::V7),
                         ToolCadName);

} // namespace
