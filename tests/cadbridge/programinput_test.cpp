/*
 * Checks what the bridge's input calls bring back when a person clicks, picks or cancels in each
 * simulated CAD, and what its range queries answer there. A table row attaches a fresh program,
 * draws the line, queues the person's answers in the shared `user`, and only then makes the bridge
 * call that consumes them. Expected values are in interface order, where X is the CAD's y and Y is
 * its x. forgetCad closes each row, so that the next attach does not find the previous host.
 */
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/input/drawingrange.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/selection/pickrectangle.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/programkindsfixture.h"

#include <optional>

using cadhost::Point3;

namespace {

class ProgramInput : public ProgramKindsTest
{
protected:
    // A line from (200, 100) to (220, 110) in the CAD, seen in a view away from the origin,
    // so that view and world coordinates differ.
    cadhost::Handle drawLine()
    {
        // The first vertex, (200, 100, 4), is what a TurboCAD pick gives back, as X 100, Y 200, Z
        // 4.
        const cadhost::Handle line =
            drawing().add(cadhost::Entity::line({200, 100, 4}, {220, 110, 4}));
        drawing().setView({{215, 90, 0}, 60});
        return line;
    }
};

} // namespace

TEST_F(ProgramInput, APointIsClickedOrTakenFromThePickedGraphic)
{
    struct Case
    {
        Program program;
        // Queues the answers before the bridge asks. The handle is the line just drawn, which only
        // the row that picks it needs.
        std::function<void(cadhost::ScriptedUser&, cadhost::Handle)> person;
        int result;
        std::optional<Point3> given; // interface X, Y, Z
        QString prompt;              // what the CAD asked the person
    };
    // The z of 7 shows which programs keep a clicked height: DesignCAD Express gives 7 back, 3D
    // MAX and CorelDRAW X5 give 0.
    const auto clicks = [](cadhost::ScriptedUser& u, cadhost::Handle) { u.point({230, 120, 7}); };
    const Case cases[] = {
        // TurboCAD picks a graphic: the point is its first vertex, whatever was clicked on it.
        {Program::TurboCad,
         [](cadhost::ScriptedUser& u, cadhost::Handle line) {
             u.pick(line, {210, 105, 4});
         },
         1, Point3{100, 200, 4}, "Wskaż obiekt"},
        {Program::TurboCad,
         [](cadhost::ScriptedUser& u, cadhost::Handle) {
             // A click away from the line picks no graphic and so counts the same as an escape.
             u.point({300, 300, 0});
         },
         0, std::nullopt, "Wskaż obiekt"},
        {Program::TurboCad, [](cadhost::ScriptedUser& u, cadhost::Handle) { u.escape(); }, 0,
         std::nullopt, "Wskaż obiekt"},
        {Program::DesignCadExpress, clicks, 1, Point3{120, 230, 7}, "Wskaż studnię"},
        {Program::DesignCadMax, clicks, 1, Point3{120, 230, 0}, "Wskaż studnię"},
        {Program::DesignCadExpress, [](cadhost::ScriptedUser& u, cadhost::Handle) { u.escape(); },
         0, std::nullopt, "Wskaż studnię"},
        {Program::CorelDraw, clicks, 1, Point3{120, 230, 0}, "Kliknij punkt"},
        {Program::CorelDraw, [](cadhost::ScriptedUser& u, cadhost::Handle) { u.escape(); }, 0,
         std::nullopt, "Kliknij punkt"},
        // The older program answers through CorelScript, in its own units from the page's
        // centre.
        {Program::CorelDraw12,
         [](cadhost::ScriptedUser& u, cadhost::Handle) {
             // The axes swap here too: x 5 and y 7 come back as X 7 and Y 5, with the numbers not
             // rescaled.
             u.point({5.0, 7.0, 0});
         },
         1, Point3{7.0, 5.0, 0}, "Kliknij punkt"},
    };
    for (const Case& c : cases) {
        PROGRAM_TRACE(c.program);
        SCOPED_TRACE(c.result);
        attach(c.program);
        const cadhost::Handle line = drawLine();
        c.person(user, line);
        // The prompts in `user` add up over the rows, because forgetCad leaves them alone. The
        // count taken here lets mid(asked) show this row's prompts only.
        const qsizetype asked = user.prompts().size();
        // No row expects -1, so a cancelled call passes only if it writes zeros to its outputs.
        double x = -1, y = -1, z = -1;

        // The text passed here reaches the person in the DesignCAD rows only; the other programs
        // ask with wording of their own.
        EXPECT_EQ(vkGetPoint("Wskaż studnię", x, y, z), c.result);

        const Point3 expected = c.given.value_or(Point3{});
        EXPECT_NEAR(x, expected.x, 1e-9);
        EXPECT_NEAR(y, expected.y, 1e-9);
        EXPECT_NEAR(z, expected.z, 1e-9);
        EXPECT_EQ(user.prompts().mid(asked), QStringList{c.prompt});
        // An answer left unread would feed the next row's call.
        EXPECT_EQ(user.pending(), 0);
        forgetCad();
    }
}

TEST_F(ProgramInput, ARectangleComesBackSortedFromTwoClickedCorners)
{
    struct Case
    {
        Program program;
        int result;
        QStringList prompts;
    };
    const Case cases[] = {
        {Program::TurboCad,
         1,
         {"Wskaż pierwszy narożnik prostokąta", "Wskaż przeciwległy narożnik prostokąta"}},
        {Program::DesignCadExpress,
         1,
         {"Arkusz Określ narożnik prostokąta:", "Arkusz Określ przeciwległy narożnik:"}},
        {Program::DesignCadMax,
         1,
         {"Arkusz Określ narożnik prostokąta:", "Arkusz Określ przeciwległy narożnik:"}},
        {Program::CorelDraw,
         1,
         {"Kliknij narożnik obszaru", "Kliknij przeciwległy narożnik obszaru"}},
        // The older Corel cannot be asked for an area: nothing is asked.
        {Program::CorelDraw12, 0, {}},
    };
    for (const Case& c : cases) {
        PROGRAM_TRACE(c.program);
        attach(c.program);
        drawLine();
        // Clicks are queued only where they will be asked for; the row for CorelDRAW 12 would
        // leave them pending.
        if (c.result == 1)
            user.point({230, 120, 0}).point({200, 100, 0}); // upper right, then lower left
        const qsizetype asked = user.prompts().size();
        PickedRectangle r;

        EXPECT_EQ(vkPickRectangle("Arkusz", r), c.result);

        if (c.result == 1) {
            // The corners (230, 120) and (200, 100) become X 100 to 120 and Y 200 to 230: swapped
            // to interface order, then sorted low to high.
            EXPECT_NEAR(r.X1, 100, 1e-9);
            EXPECT_NEAR(r.Y1, 200, 1e-9);
            EXPECT_NEAR(r.X2, 120, 1e-9);
            EXPECT_NEAR(r.Y2, 230, 1e-9);
        }
        EXPECT_EQ(user.prompts().mid(asked), c.prompts);
        EXPECT_EQ(platform::WindowList::instance().foreground(), cad().windowHandle())
            << "the CAD's window is raised for the clicks";
        forgetCad();
    }
}

TEST_F(ProgramInput, ACancelledRectangleAnswersZero)
{
    for (const Program program :
         {Program::TurboCad, Program::DesignCadExpress, Program::CorelDraw}) {
        PROGRAM_TRACE(program);
        attach(program);
        // One corner is given and the second refused, so half a rectangle must count as none.
        user.point({230, 120, 0}).escape();
        PickedRectangle r;
        EXPECT_EQ(vkPickRectangle("Arkusz", r), 0);
        EXPECT_EQ(user.pending(), 0);
        forgetCad();
    }
}

TEST_F(ProgramInput, TheDrawingsRangeAndCentreAreKnownToTheNewerDesignCadOnly)
{
    struct Case
    {
        Program program;
        bool known;
    };
    for (const Case& c : {Case{Program::DesignCadExpress, true},
                          Case{Program::DesignCadMax, false}, // it has no DrawingBoundingBox
                          Case{Program::TurboCad, false}, Case{Program::CorelDraw, false}}) {
        PROGRAM_TRACE(c.program);
        attach(c.program);
        drawLine();
        // This point lies outside the line's box, so both entities shape the range: CAD x 180 to
        // 220 and y 100 to 130. The centre is then X (100 + 130) / 2 = 115 and Y 200, which is not
        // the centre of the view set in drawLine.
        drawing().add(cadhost::Entity::point({180, 130, 0}));
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;

        EXPECT_EQ(vkGetDrawingRange(xMin, yMin, xMax, yMax), c.known);
        double x = 0, y = 0;
        EXPECT_EQ(vkGetDrawingCenter(x, y), c.known);

        if (c.known) {
            EXPECT_DOUBLE_EQ(xMin, 100);
            EXPECT_DOUBLE_EQ(yMin, 180);
            EXPECT_DOUBLE_EQ(xMax, 130);
            EXPECT_DOUBLE_EQ(yMax, 220);
            EXPECT_DOUBLE_EQ(x, 115);
            EXPECT_DOUBLE_EQ(y, 200);
        }
        forgetCad();
    }
}

TEST_F(ProgramInput, TheSelectedElementsRangeIsDesignCadsSelection)
{
    for (const Program program : allPrograms()) {
        PROGRAM_TRACE(program);
        attach(program);
        const cadhost::Handle line = drawLine();
        // The point stays unselected. If it were counted, Y would start at 180 instead of 200 and
        // X would end at 130 instead of 110.
        drawing().add(cadhost::Entity::point({180, 130, 0}));
        // Both DesignCAD editions know the selection's range, unlike the whole drawing's range,
        // which only Express gives.
        const bool designCadRuns = programKind(program) == CadKind::DesignCad;
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;

        EXPECT_FALSE(vkGetSelectedElementPoints(xMin, yMin, xMax, yMax)) << "nothing selected";
        cad().select(line);
        EXPECT_EQ(vkGetSelectedElementPoints(xMin, yMin, xMax, yMax), designCadRuns);

        if (designCadRuns) {
            EXPECT_DOUBLE_EQ(xMin, 100);
            EXPECT_DOUBLE_EQ(yMin, 200);
            EXPECT_DOUBLE_EQ(xMax, 110);
            EXPECT_DOUBLE_EQ(yMax, 220);
        }
        forgetCad();
    }
}
