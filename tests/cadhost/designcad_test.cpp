/*
 * Runs the DesignCAD host through its automation objects in two editions, whose object models
 * differ in the number of coordinates they take and in the members they have. A drawing command is
 * used in a fixed order: its points go into CmdPoints, then Draw turns them into an entity and
 * uses them up. Outside silent mode Draw first asks the person, so an answer has to be queued in
 * the scripted user beforehand.
 */
#include "automationfailure.h"

#include "cadhost/designcad/designcadhost.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/input/scripteduser.h"

#include "platform/activeobjects.h"
#include "platform/seamtestscope.h"
#include "platform/windowlist.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cadhost;
using platform::AutoArgs;
using platform::AutomationError;
using platform::AutoValue;

class DesignCadTest : public testing::Test
{
protected:
    void start(DesignCadIdentity identity)
    {
        cad = std::make_unique<DesignCadHost>(std::move(identity));
        cad->setUserInput(&user);
    }
    AutoValue document() const { return AutoValue(cad->application()).get("ActiveDocument"); }

    platform::SeamTestScope seam;
    // Must outlive the host, which keeps its address; members are destroyed in reverse order, so
    // it stands before cad.
    ScriptedUser user;
    std::unique_ptr<DesignCadHost> cad;
};

TEST_F(DesignCadTest, EachEditionRunsUnderItsProgIdAndWindowClass)
{
    struct Case
    {
        DesignCadIdentity identity;
        const char* progId;
        const char* windowClass;
        const char* title;
    };
    const Case cases[] = {
        {DesignCadIdentity::express(), "DesignCADExpress.Application", "DesignCADExpress16",
         "DesignCAD Express - [Rysunek1.dc]"},
        {DesignCadIdentity::threeDMax(), "DesignCAD.Application", "DesignCAD3DMAX16",
         "DesignCAD 3D MAX - [Rysunek1.dc]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        start(c.identity);
        EXPECT_EQ(platform::ActiveObjects::instance().getActiveObject(c.progId),
                  AutoValue(cad->application()));
        const platform::TopLevelWindow* window =
            platform::WindowList::instance().find(cad->windowHandle());
        // Stops the test here, as the checks below would dereference a null pointer if the window
        // were not listed.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->className, c.windowClass);
        EXPECT_EQ(window->title, c.title);
        EXPECT_EQ(AutoValue(cad->application()).get("ProgramVersion"),
                  AutoValue(c.identity.programVersion));
        // Takes this edition down before the next is built; assigning in start() alone would let
        // the two overlap.
        cad.reset();
    }
}

TEST_F(DesignCadTest, TheOlderObjectModelTakesTwoCoordinatesAndHasNoDrawingBox)
{
    struct Case
    {
        DesignCadIdentity identity;
        AutoArgs point;      // what the model takes
        AutoArgs wrongPoint; // what it refuses
        // Two corners of three coordinates make 6, two corners of two make 4.
        int boxArguments;
    };
    const Case cases[] = {
        {DesignCadIdentity::express(), {1.0, 2.0, 3.0}, {1.0, 2.0}, 6},
        {DesignCadIdentity::threeDMax(), {1.0, 2.0}, {1.0, 2.0, 3.0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxArguments);
        start(c.identity);
        const AutoValue doc = document();
        // No answer is queued in this test, so Draw must not stop to show its options.
        doc.put("SilentMode", true);
        const AutoValue mark = doc.get("PointMark");
        const AutoValue points = mark.get("CmdPoints");
        // The count of coordinates has to match the model exactly: too few are refused by one
        // edition and too many by the other. After the refusal the same command still takes a
        // correct point.
        EXPECT_EQ(automationFailure([&] { points.call("SetCommandPoint", c.wrongPoint); }),
                  AutomationError::Kind::BadArgument);
        points.call("SetCommandPoint", c.point);
        mark.call("Draw");
        // The model with two coordinates draws at z = 0, giving (1, 2, 0) where the other gives
        // (1, 2, 3).
        EXPECT_EQ(cad->drawing().newest()->data<PointData>().position,
                  (Point3{1, 2, c.point.size() == 3 ? 3.0 : 0.0}));

        AutoArgs box(static_cast<std::size_t>(c.boxArguments));
        if (c.identity.newerObjectModel) {
            EXPECT_TRUE(doc.callByRef("DrawingBoundingBox", box).toBool());
            // The point is the only entity, so both corners of the box are (1, 2, 3): element 0 is
            // an x and element 5 the z of the second corner.
            EXPECT_EQ(box[0], AutoValue(1.0));
            EXPECT_EQ(box[5], AutoValue(3.0));
        } else {
            // The member is absent from this model, so the call fails even with a list of the
            // matching size.
            EXPECT_EQ(automationFailure([&] { doc.callByRef("DrawingBoundingBox", box); }),
                      AutomationError::Kind::MemberNotFound);
        }
        // Nothing selected: no box.
        AutoArgs selected(static_cast<std::size_t>(c.boxArguments));
        // An empty selection is answered with false and is no automation failure.
        EXPECT_FALSE(doc.get("Selection").callByRef("GetBoundingBox", selected).toBool());
        cad.reset();
    }
}

TEST_F(DesignCadTest, OutsideSilentModeACommandShowsItsOptionsFirst)
{
    start(DesignCadIdentity::express());
    const AutoValue doc = document();
    const AutoValue line = doc.get("Line");
    // Needed before each Draw that should get as far as the options, since the earlier Draw has
    // used up the points.
    const auto setPoints = [&] {
        line.get("CmdPoints").call("SetCommandPoint", {0.0, 0.0, 0.0});
        line.get("CmdPoints").call("SetCommandPoint", {5.0, 0.0, 0.0});
    };
    EXPECT_FALSE(doc.get("SilentMode").toBool()) << "the program starts talking to the person";

    user.enter();
    setPoints();
    EXPECT_EQ(line.call("Draw"), AutoValue(true));
    user.escape();
    setPoints();
    EXPECT_EQ(line.call("Draw"), AutoValue(false));

    // One prompt for the accepted command and one for the cancelled one; both were shown before
    // anything was drawn.
    EXPECT_EQ(user.prompts(),
              QStringList(2, QStringLiteral("Linia – opcje polecenia (Enter: OK, Esc: Anuluj)")));
    EXPECT_EQ(cad->drawing().modelSpace().count(), 1) << "the cancelled line is not drawn";
    EXPECT_TRUE(user.messages().contains("Polecenie przerwane"));

    // A command uses its points up: drawing again without new ones is refused.
    doc.put("SilentMode", true);
    // The cancelled Draw used its points up as well: two were set before it, yet this one finds
    // none. Missing input raises a failure, while a cancelled command just answers false.
    EXPECT_EQ(automationFailure([&] { line.call("Draw"); }), AutomationError::Kind::Failed);
    const AutoValue text = doc.get("Text");
    text.get("CmdPoints").call("SetCommandPoint", {1.0, 1.0, 0.0});
    EXPECT_EQ(automationFailure([&] { text.call("Draw"); }), AutomationError::Kind::Failed)
        << "a text without its text";
}

TEST_F(DesignCadTest, APointIsAskedWithThePromptGivenLast)
{
    start(DesignCadIdentity::threeDMax());
    const AutoValue points = document().get("CmdPoints");
    points.call("Prompt", {"Wskaż środek"});
    user.point({4, 5, 6}).escape();

    // This model returns two coordinates, so the z of 6 from the click is dropped.
    AutoArgs args{0.0, 0.0};
    EXPECT_TRUE(points.callByRef("GetUserPoint", args).toBool());
    EXPECT_EQ(args[0], AutoValue(4.0));
    EXPECT_EQ(args[1], AutoValue(5.0));
    AutoArgs cancelled{0.0, 0.0};
    EXPECT_FALSE(points.callByRef("GetUserPoint", cancelled).toBool());
    EXPECT_EQ(cancelled[0], AutoValue(0.0)) << "left as given";
    // The prompt was set once and shown by both calls: asking for a point does not clear it.
    EXPECT_EQ(user.prompts(), QStringList(2, QStringLiteral("Wskaż środek")));
}
