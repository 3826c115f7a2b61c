/*
 * Checks the TurboCAD host through the automation objects a client program would use. Calls go in
 * by member name on AutoValue objects, and their effect is read either from the same objects or
 * directly from the host's drawing. Where a call asks the person something, the answers are queued
 * on the scripted user before the call is made. Refusals are checked by the kind of
 * AutomationError they raise.
 */
#include "automationfailure.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/input/scripteduser.h"
#include "cadhost/turbocad/turbocadhost.h"
#include "cadhost/turbocad/turbocadobjects.h"

#include "platform/activeobjects.h"
#include "platform/seamtestscope.h"
#include "platform/windowlist.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cadhost;
using platform::AutoArgs;
using platform::AutomationError;
using platform::AutoValue;

// Members are built in the order they are declared and destroyed in reverse. The seam scope is
// therefore in place before the host appears and outlasts it, and the scripted user, whose address
// the host is given, outlives the host too.
class TurboCadTest : public testing::Test
{
protected:
    TurboCadTest() { cad->setUserInput(&user); }

    // Looks the program up among the active objects on every call, as an outside client would, so
    // after the host has ended this raises an error and does not hand out an old object.
    AutoValue application() const
    {
        return platform::ActiveObjects::instance().getActiveObject("TurboCAD.Application");
    }
    AutoValue activeDrawing() const { return application().get("ActiveDrawing"); }

    platform::SeamTestScope seam;
    ScriptedUser user;
    std::unique_ptr<TurboCadHost> cad = std::make_unique<TurboCadHost>();
};

TEST_F(TurboCadTest, RunsUnderItsProgIdWithItsWindowAndEndsWithTheHost)
{
    EXPECT_EQ(application().get("Version"), AutoValue("21.2"));
    EXPECT_EQ(platform::ActiveObjects::instance().createObject("TurboCAD.Application"),
              application())
        << "creating the object of the running program hands it out";
    const platform::TopLevelWindow* window =
        platform::WindowList::instance().find(cad->windowHandle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title, "TurboCAD Professional 21 - [Rysunek1.tcw]");
    EXPECT_EQ(window->className, "TurboCADMainFrame");

    // Taken while the program runs and kept past its end, to show that a call on a leftover object
    // fails with an AutomationError.
    const AutoValue graphics = activeDrawing().get("Graphics");
    cad.reset();
    EXPECT_EQ(automationFailure([&] {
                  graphics.call("AddDot", {1.0, 2.0, 0.0});
              }),
              AutomationError::Kind::Failed);
    EXPECT_EQ(automationFailure([] {
                  platform::ActiveObjects::instance().getActiveObject("TurboCAD.Application");
              }),
              AutomationError::Kind::Failed);
}

TEST_F(TurboCadTest, GraphicsRefuseWhatCannotBeMade)
{
    const AutoValue drawing = activeDrawing();
    const AutoValue graphics = drawing.get("Graphics");
    using Kind = AutomationError::Kind;
    // One row is a label for the trace, the call to make and the kind of error it must raise.
    struct Case
    {
        const char* what;
        std::function<void()> call;
        Kind kind;
    };
    const Case cases[] = {
        {"a text without a height",
         [&] {
             graphics.call("AddText", {"A", 0.0, 0.0, 0.0, 0.0, 0.0});
         },
         Kind::BadArgument},
        {"a text of a negative height",
         [&] {
             graphics.call("AddText", {"A", 0.0, 0.0, 0.0, -1.0, 0.0});
         },
         Kind::BadArgument},
        {"a line short of a coordinate",
         [&] {
             // Five numbers, where two points in space need six.
             graphics.call("AddLineSingle", {0.0, 0.0, 0.0, 1.0, 1.0});
         },
         Kind::BadArgument},
        {"an ellipse with an axis of length zero",
         [&] {
             graphics.call("AddEllipseRotatedEllipse",
                           {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0});
         },
         Kind::BadArgument},
        {"a block given by its name, not as a block",
         [&] {
             graphics.call("AddBlockInsertion", {"STUDNIA", 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0});
         },
         Kind::BadArgument},
        {"a property the drawing has not", [&] { drawing.get("Properties").call("Item", {284}); },
         Kind::BadArgument},
        {"a member the program has not", [&] { graphics.call("AddPolyline", {}); },
         Kind::MemberNotFound},
        {"a view point without its world point",
         [&] {
             drawing.get("ActiveView").call("ViewToWorld", {0.0, 0.0, 0.0});
         },
         Kind::BadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(automationFailure(c.call), c.kind);
    }
    // A refused call must not leave a half-made entity behind, so the count is checked once after
    // the whole table.
    EXPECT_EQ(cad->drawing().modelSpace().count(), 0) << "nothing was made";
}

TEST_F(TurboCadTest, BlocksAreTheDrawingsNamedBlockDefinitions)
{
    cad->drawing().addBlock("STUDNIA");
    cad->drawing().addBlock("HYDRANT");
    const AutoValue blocks = activeDrawing().get("Blocks");

    ASSERT_EQ(blocks.get("Count"), AutoValue(2)) << "not the model and paper spaces";
    // The member is asked for as "name" here and "Name" below: the case of a member name must not
    // matter.
    EXPECT_EQ(blocks.item(0).get("name"), AutoValue("STUDNIA"));
    EXPECT_EQ(blocks.item(1).get("Name"), AutoValue("HYDRANT"));

    const AutoValue graphics = activeDrawing().get("Graphics");
    // The arguments are the block object, the point, the three scales and the rotation. Z is
    // scaled by 1 while X and Y are scaled by 2, so a mixed-up order would show in the checks
    // below.
    graphics.call("AddBlockInsertion", {blocks.item(0), 1.0, 2.0, 0.0, 2.0, 2.0, 1.0, 0.5});
    const InsertData& insert = cad->drawing().newest()->data<InsertData>();
    EXPECT_EQ(insert.block, "STUDNIA");
    EXPECT_EQ(insert.position, (Point3{1, 2, 0}));
    EXPECT_EQ(insert.scaleX, 2.0);
    EXPECT_EQ(insert.scaleZ, 1.0);
    EXPECT_EQ(insert.rotation, 0.5);

    // A block of another drawing is not inserted into this one.
    TurboCadHost other;
    // The same name exists in both drawings, so the refusal has to come from which drawing the
    // block belongs to and not from a failed search by name.
    other.drawing().addBlock("STUDNIA");
    const AutoValue foreign =
        AutoValue(other.application()).get("ActiveDrawing").get("Blocks").item(0);
    EXPECT_EQ(automationFailure([&] {
                  graphics.call("AddBlockInsertion", {foreign, 1.0, 2.0, 0.0, 1.0, 1.0, 1.0, 0.0});
              }),
              AutomationError::Kind::BadArgument);
}

TEST_F(TurboCadTest, APickAnswersInViewCoordinatesThatTheViewTurnsBack)
{
    const Handle line = cad->drawing().add(Entity::line({200, 100, 0}, {220, 110, 0}));
    // The view is 50 units high and counts as 1000 view units, so one drawing unit is 20 view
    // units. The line's start 200,100 lies 10 left of and 5 below the centre 210,105, which gives
    // -200,-100.
    cad->drawing().setView({{210, 105, 0}, 50});
    const AutoValue drawing = activeDrawing();
    // The answer is queued first because PickInteractive takes it during the call.
    user.pick(line, {210, 105, 0});

    const AutoValue picked =
        drawing.call("PickInteractive", {0, false, false, false, false, false, false});

    const AutoValue vertices = picked.get("Vertices");
    ASSERT_EQ(vertices.get("Count"), AutoValue(2));
    const AutoValue first = vertices.item(0);
    EXPECT_DOUBLE_EQ(first.get("X").toDouble(), -200.0) << "1000 view units to the view's height";
    EXPECT_DOUBLE_EQ(first.get("Y").toDouble(), -100.0);
    // ViewToWorld reads the first three values and fills the last three, so turning the picked
    // vertex back must give the line's start again.
    AutoArgs args{first.get("X"), first.get("Y"), first.get("Z"), 0.0, 0.0, 0.0};
    drawing.get("ActiveView").callByRef("ViewToWorld", args);
    EXPECT_DOUBLE_EQ(args[3].toDouble(), 200.0);
    EXPECT_DOUBLE_EQ(args[4].toDouble(), 100.0);

    // A click that hits nothing, and Esc, pick nothing.
    user.point({300, 300, 0}).escape();
    EXPECT_TRUE(
        drawing.call("PickInteractive", {0, false, false, false, false, false, false}).isEmpty());
    EXPECT_TRUE(
        drawing.call("PickInteractive", {0, false, false, false, false, false, false}).isEmpty());
    EXPECT_EQ(user.messages(), QStringList{"Nie wskazano obiektu w tym miejscu"});
}

TEST_F(TurboCadTest, ARectanglePickGivesItsFourCornersFromTheFirstClick)
{
    // A view 1000 units high around the origin makes one view unit equal one drawing unit, so the
    // expected corners can be written as drawn.
    cad->drawing().setView({{0, 0, 0}, 1000});
    user.point({10, 20, 0}).point({-30, 5, 0});

    // The leading 1 asks for a rectangle, where the picks of a single graphic pass 0.
    const AutoValue vertices =
        activeDrawing().call("PickInteractive", {1, 0, 0, 0, 0, 0, 0}).get("Vertices");

    ASSERT_EQ(vertices.get("Count"), AutoValue(4));
    // From the first click 10,20 the corners go along X to -30,20, then to the second click -30,5,
    // and back over 10,5.
    const double expected[4][2] = {{10, 20}, {-30, 20}, {-30, 5}, {10, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(vertices.item(i).get("X").toDouble(), expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(vertices.item(i).get("Y").toDouble(), expected[i][1]) << i;
    }
    EXPECT_EQ(user.prompts(), QStringList({"Wskaż pierwszy narożnik prostokąta",
                                           "Wskaż przeciwległy narożnik prostokąta"}));
}
