// MicroStation V7's stairs program, run by the embedded CAD's interpreter for a scripted person,
// read back and compared with what the automation route draws for the same outline.

#include "cadhost/drawing/drawing.h"
#include "tests/support/pythonoracle.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/stairs/drawstairs.h"
#include "tools/stairs/stairsteps.h"

#include <algorithm>
#include <cmath>

using cadhost::EntityKind;
using cadhost::Point3;

namespace {

const std::vector<Point3> stairsCorners{{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}};

class StairsMacroTest : public ToolCadTest
{
protected:
    std::vector<const cadhost::Entity*> of(EntityKind kind) const
    {
        std::vector<const cadhost::Entity*> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            if (model.at(i).kind() == kind)
                found.push_back(&model.at(i));
        return found;
    }
    // The settings the program changes are back as they were.
    void expectSettingsRestored()
    {
        EXPECT_EQ(ustn->settings().xorColor, 0) << "SET XOR WHITE";
        EXPECT_EQ(ustn->settings().elementClass, 0);
    }
};

// A Shift-click is refused with a beep and asked again; "undo" (in any case) takes a point
// back; the reset draws the outline as a shape and the step edges between its first and last
// sides: the lines the automation route draws for that outline less the two along its end
// sides, which are the shape's own.
TEST_P(StairsMacroTest, TheProgramDrawsTheShapeAndTheStepsOfTheAutomationRoute)
{
    user.pointHolding(Qt::ShiftModifier, {50, 50, 0}).point(stairsCorners[0]).point(stairsCorners[1]);
    user.point({7, 7, 0}).type("undo");
    user.point(stairsCorners[2]).point(stairsCorners[3]).enter();
    EXPECT_EQ(DrawStairs(false, 0.3), 1);
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(ustn->beeps(), 1) << "the Shift-click";
    expectSettingsRestored();

    const auto shapes = of(EntityKind::LwPolyline).size() + of(EntityKind::Polyline3d).size();
    EXPECT_EQ(shapes, 1u) << "the outline, closed";
    const std::vector<const cadhost::Entity*> drawn = of(EntityKind::Line);
    std::vector<PointXYZ> corners;
    for (const Point3& p : stairsCorners)
        corners.push_back({p.x, p.y, p.z});
    const StairSteps automation = ComputeStairSteps(corners, false, 0.3);
    ASSERT_GE(automation.lines.size(), 2u);
    const std::vector<std::pair<PointXYZ, PointXYZ>> inside(automation.lines.begin() + 1, automation.lines.end() - 1);
    ASSERT_EQ(drawn.size(), inside.size());
    for (const auto& [from, to] : inside) {
        const bool there = std::any_of(drawn.begin(), drawn.end(), [&](const cadhost::Entity* e) {
            const auto& l = e->data<cadhost::LineData>();
            return std::hypot(l.start.x - from.x, l.start.y - from.y) < 1e-6 &&
                   std::hypot(l.end.x - to.x, l.end.y - to.y) < 1e-6;
        });
        EXPECT_TRUE(there) << from.x << "," << from.y << " - " << to.x << "," << to.y;
    }
    if (!pythonWithEzdxf().isEmpty())
        ExpectDraftingOracle(drawing(), sandbox.root(), "stairs",
                             {OraclePoints(stairsCorners), QString::number(inside.size())});
}

// More than 99 steps: the outline stays, the program says so and draws no step; also where the
// count would not fit a whole number of the language.
TEST_P(StairsMacroTest, StairsOfMoreThan99StepsAreRefusedInTheCad)
{
    expectedMessages << "Zbyt długie te schody.";
    int beeps = 0;
    for (const double spacing : {0.05, 0.000001}) {
        SCOPED_TRACE(spacing);
        for (const Point3& p : stairsCorners)
            user.point(p);
        user.enter();
        const qsizetype before = user.messages().size();
        EXPECT_EQ(DrawStairs(false, spacing), 1);
        EXPECT_EQ(of(EntityKind::Line).size(), 0u);
        EXPECT_EQ(user.messages().mid(before), QStringList{"Zbyt długie te schody."});
        EXPECT_EQ(ustn->beeps(), ++beeps);
        expectSettingsRestored();
    }
}

// Esc ends the program with nothing drawn; so does a reset before the outline has four points,
// which hands the CAD the key-in "STAWIAJ SCHODY" (this CAD has no such command).
TEST_P(StairsMacroTest, EscOrAnEarlyResetDrawsNothing)
{
    user.point(stairsCorners[0]).point(stairsCorners[1]).type(QString(QChar(27)));
    EXPECT_EQ(DrawStairs(false, 0.3), 1);
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    EXPECT_EQ(ustn->settings().xorColor, 0);

    user.point(stairsCorners[0]).point(stairsCorners[1]).point(stairsCorners[2]).enter();
    expectedMessages << "Nieznane polecenie: STAWIAJ SCHODY";
    expectCadError("Nieznane polecenie: STAWIAJ SCHODY");
    EXPECT_EQ(DrawStairs(false, 0.3), 1);
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    expectSettingsRestored();
}

// Another command typed ends the program and runs; a spacing that is nothing at six decimals
// starts no program at all.
TEST_P(StairsMacroTest, AnotherCommandEndsTheProgramAndATinySpacingStartsNone)
{
    user.point(stairsCorners[0]).type("co=3");
    EXPECT_EQ(DrawStairs(false, 0.3), 1);
    EXPECT_EQ(ustn->activeColor(), 3);
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    expectSettingsRestored();

    dialogs.answerMessage(mrOk);
    EXPECT_EQ(DrawStairs(false, 4e-7), 0);
    const auto* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Odległość między stopniami musi być większa od zera.");
}

INSTANTIATE_TEST_SUITE_P(Cads, StairsMacroTest, ::testing::Values(ToolCad::V7), ToolCadName);

} // namespace
