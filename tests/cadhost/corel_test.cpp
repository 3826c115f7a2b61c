/*
 * Runs the Corel host through its automation objects, as a script would, and compares the answers
 * with the host's own drawing, selection and window. A test starts the host with one identity,
 * queues the person's clicks and Esc presses in the scripted user, and only then makes the calls
 * that use them up in that order. Values that a call returns through its parameters arrive in the
 * argument list handed to callByRef, so that list is read after the call.
 */
#include "automationfailure.h"

#include "cadhost/corel/corelhost.h"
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

class CorelTest : public testing::Test
{
protected:
    // May be called again within a test. The new host is fully built before the assignment
    // destroys the old one, so for a moment both exist; reset cad first where that matters.
    void start(CorelIdentity identity)
    {
        cad = std::make_unique<CorelHost>(std::move(identity));
        cad->setUserInput(&user);
    }
    AutoValue application() const { return AutoValue(cad->application()); }
    AutoValue document() const { return application().get("ActiveDocument"); }

    // True only for a failure of the kind MemberNotFound; a member that exists but refuses its
    // arguments counts as present. The arguments are taken by value, so the caller's list stays as
    // it was.
    static bool lacks(const AutoValue& object, const char* member, AutoArgs args = {})
    {
        return automationFailure([&] { object.callByRef(QString::fromLatin1(member), args); }) ==
               AutomationError::Kind::MemberNotFound;
    }

    platform::SeamTestScope seam;
    ScriptedUser user;
    // Declared last and so destroyed first: the host holds the address of user, which must outlive
    // it.
    std::unique_ptr<CorelHost> cad;
};

TEST_F(CorelTest, EachEditionHasItsTitleAndProgIds)
{
    struct Case
    {
        CorelIdentity identity;
        QString title;
        QStringList progIds;
    };
    const Case cases[] = {
        {CorelIdentity::draw("X4"),
         "CorelDRAW X4 - [Grafika1]",
         {"CorelDRAW.Application.14", "CorelDRAW.Application"}},
        {CorelIdentity::draw("12"),
         "CorelDRAW 12 - [Grafika1]",
         {"CorelDRAW.Application.12", "CorelDRAW.Application"}},
        {CorelIdentity::designer(),
         "Corel DESIGNER X5 - [Grafika1]",
         {"CorelDESIGNER.Application.15", "CorelDESIGNER.Application"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        start(c.identity);
        EXPECT_EQ(platform::WindowList::instance().find(cad->windowHandle())->title, c.title);
        // The versioned and the general ProgId must both lead to the very same application object.
        for (const QString& progId : c.progIds)
            EXPECT_EQ(platform::ActiveObjects::instance().getActiveObject(progId), application());
        // Two of the cases share the general ProgId CorelDRAW.Application, so the old host has to
        // be gone before the next one is built.
        cad.reset();
    }
}

TEST_F(CorelTest, TheOlderProgramAsksForClicksThroughCorelScriptOnly)
{
    start(CorelIdentity::draw("X5"));
    EXPECT_TRUE(lacks(application(), "CorelScript"));
    start(CorelIdentity::draw("12"));
    // The argument lists are the ones the X5 document accepts in the click test below, so the
    // refusal concerns the member itself.
    EXPECT_TRUE(lacks(document(), "GetUserClick", {0.0, 0.0, 0, 10, false, 2}));
    EXPECT_TRUE(lacks(document(), "GetUserArea", {0.0, 0.0, 0.0, 0.0, 0, 10, -1, 2}));

    // Its units: a 250000th of the document's, from the page's centre.
    user.point({cad->identity().pageWidth / 2 + 1.0, cad->identity().pageHeight / 2 - 0.5, 0})
        .escape();
    const AutoValue script = application().get("CorelScript");
    AutoArgs click{0, 0, 10000, false};
    EXPECT_EQ(script.callByRef("GetUserClick", click), AutoValue(true));
    // The click lies 1.0 right of the centre and 0.5 below it: 1.0 * 250000 = 250000 and -0.5 *
    // 250000 = -125000.
    EXPECT_EQ(click[0].toInt64(), 250000);
    EXPECT_EQ(click[1].toInt64(), -125000);
    AutoArgs cancelled{0, 0, 10000, false};
    EXPECT_EQ(script.callByRef("GetUserClick", cancelled), AutoValue(false));
}

TEST_F(CorelTest, ANewShapeIsTheOneSelectedUntilItIsLetGo)
{
    start(CorelIdentity::draw("X5"));
    const AutoValue doc = document();
    EXPECT_TRUE(doc.get("ActiveShape").isEmpty()) << "nothing selected";

    const AutoValue first = doc.get("ActiveLayer").call("CreateLineSegment", {1.0, 2.0, 3.0, 4.0});
    // Creating the text also takes the selection away from the line, which is why first reads as
    // not selected below.
    const AutoValue second = doc.get("ActiveLayer").call("CreateArtisticText", {5.0, 6.0, "Polna"});

    const Entity& text = *cad->drawing().newest();
    EXPECT_EQ(text.data<TextData>().text, "Polna");
    EXPECT_EQ(text.data<TextData>().position, (Point3{5, 6, 0}));
    EXPECT_EQ(cad->selection(), std::vector<Handle>{text.handle}) << "the new shape alone";
    EXPECT_EQ(first.get("Selected"), AutoValue(false));
    doc.get("ActiveShape").put("Selected", false);
    EXPECT_TRUE(cad->selection().empty());
    EXPECT_TRUE(doc.get("ActiveShape").isEmpty());
    second.put("Selected", true);
    EXPECT_EQ(cad->selection(), std::vector<Handle>{text.handle});
}

TEST_F(CorelTest, ClicksAndAreasAnswerZeroWhenGiven)
{
    start(CorelIdentity::draw("X5"));
    const AutoValue doc = document();
    // Six steps for the four calls below: a click, an Esc, two corners, then one corner and an
    // Esc.
    user.pointHolding(Qt::ShiftModifier, {1, 2, 0}).escape();
    user.point({3, 4, 0}).point({1, 1, 0}).point({2, 2, 0}).escape();

    AutoArgs click{0.0, 0.0, 0, 10, false, 2};
    EXPECT_EQ(doc.callByRef("GetUserClick", click), AutoValue(0));
    EXPECT_EQ(click[0], AutoValue(1.0));
    EXPECT_EQ(click[1], AutoValue(2.0));
    EXPECT_EQ(click[2], AutoValue(1)) << "Shift held";
    AutoArgs cancelled{0.0, 0.0, 0, 10, false, 2};
    EXPECT_EQ(doc.callByRef("GetUserClick", cancelled), AutoValue(1));

    AutoArgs area{0.0, 0.0, 0.0, 0.0, 0, 10, -1, 2};
    EXPECT_EQ(doc.callByRef("GetUserArea", area), AutoValue(0));
    // The corners come back as they were picked, (3, 4) and then (1, 1), and are not sorted into a
    // minimum and a maximum.
    EXPECT_EQ(area[0], AutoValue(3.0));
    EXPECT_EQ(area[3], AutoValue(1.0));
    AutoArgs halfway{0.0, 0.0, 0.0, 0.0, 0, 10, -1, 2};
    EXPECT_EQ(doc.callByRef("GetUserArea", halfway), AutoValue(1)) << "Esc at the second corner";
    EXPECT_EQ(user.pending(), 0);
}
