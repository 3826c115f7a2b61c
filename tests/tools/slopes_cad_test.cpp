// A person picks the top and foot lines of a slope in each CAD; the drawing the CAD saves
// shows the hachure.

#include "tests/tools/toolcadfixture.h"

#include "cadbridge/entities/grouping.h"
#include "cadhost/drawing/drawing.h"
#include "tools/slopes/slopehachure.h"

using cadhost::Point3;

namespace {

using SlopeInTheCad = ToolCadTest;

// The two segments are 50 m and 25 m long (20 across, 15 up), so the stroke counts expected below
// come from a 75 m line with one bend.
const std::vector<Point3> slopeTop{{0, 10, 0}, {50, 10, 0}, {70, 25, 0}};
const std::vector<Point3> slopeFoot{{0, 0, 0}, {50, 0, 0}, {80, 15, 0}};

TEST_P(SlopeInTheCad, StrokesRunFromTheTopLineToTheFootLineLongAndShortWithoutCrossing)
{
    const cadhost::Handle topLine = addLine(slopeTop);
    const cadhost::Handle footLine = addLine(slopeFoot);
    // Picks are queued before the command runs and are used in order, so the top line must come
    // first; each point lies on its line, midway along the 50 m segment.
    pickLine(topLine, {25, 10, 0});
    pickLine(footLine, {25, 0, 0});
    // A spacing of 0 means automatic: 0.85 of the 10 m width is 8.5 m, and 50 / 8.5 = 5.9 becomes
    // the even count of 6 intervals.
    EXPECT_EQ(DrawSlope(context, 1, 0.0), 1);
    EXPECT_EQ(context.LastPickedHandle, handleText(topLine));
    EXPECT_EQ(user.prompts(), (QStringList{"Wskaż szczyt skarpy", "Wskaż podnóże skarpy"}));
    EXPECT_EQ(lines(), 8) << "six strokes 8.3 m apart along the 50 m, two along the bend";
    expectOracle("slope", slopeTop, slopeFoot, "strokes:");
}

TEST_P(SlopeInTheCad, ACancelledPickDrawsNothing)
{
    const cadhost::Handle topLine = addLine(slopeTop);
    addLine(slopeFoot);
    user.escape();
    EXPECT_EQ(DrawSlope(context, 1, 0.0), 0);
    EXPECT_TRUE(context.LastPickedHandle.isEmpty());

    // This time the cancel comes at the second prompt, after the top line has already been
    // recorded.
    pickLine(topLine, {25, 10, 0});
    user.escape();
    EXPECT_EQ(DrawSlope(context, 2, 0.0), 0);
    EXPECT_EQ(context.LastPickedHandle, handleText(topLine)) << "the first line was picked";
    // The top and foot lines are in the drawing by now, so the count covers strokes and not the
    // picked lines.
    EXPECT_EQ(lines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cads, SlopeInTheCad,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8,
                                           ToolCad::V7),
                         ToolCadName);

using GroupedSlope = ToolCadTest;

// With "Grupuj wypełnienia" the strokes are one group (automation names it, anonymous).
TEST_P(GroupedSlope, TheStrokesAreOneGroup)
{
    const cadhost::Handle topLine = addLine(slopeTop);
    const cadhost::Handle footLine = addLine(slopeFoot);
    pickLine(topLine, {25, 10, 0});
    pickLine(footLine, {25, 0, 0});
    vkGroupFills = true;
    const int result = DrawSlope(context, 1, 2.0);
    // Switched off before the checks, since a failing ASSERT leaves the test at once and the
    // global would stay on for later tests.
    vkGroupFills = false;
    EXPECT_EQ(result, 1);
    ASSERT_EQ(drawing().groups().count(), 1);
    const cadhost::EntityGroup& group = drawing().groups().at(0);
    EXPECT_EQ(int(group.members.size()), lines());
    // Strokes start at 0, 2, ... 74 m, which makes 38; the line's end at 75 m gets none.
    EXPECT_EQ(lines(), 38) << "one stroke every 2 m of the slopeTop line";
}

INSTANTIATE_TEST_SUITE_P(Cads, GroupedSlope, ::testing::Values(ToolCad::AutoCad), ToolCadName);

} // namespace
