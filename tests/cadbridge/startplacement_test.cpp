/*
 * Tests the commands that start placing an element in the CAD, with the user's clicks scripted.
 * The points are queued first and the start function is called after that, because with
 * vkLockWhileDrawing set it returns only when the placement is over, and vkPlacedHandle then names
 * the new element. Without the lock the command is just started and nothing is caught. Many tests
 * attach more than one CAD in turn and call forgetCad between them, so that neither drawing nor
 * link carries over.
 */
#include "cadbridge/placement/startplacement.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QCoreApplication>

#include <functional>

using cadhost::Entity;
using cadhost::EntityKind;

// Adds to the symbology fixture what is needed to compare the reported handle with the drawing's
// real content.
class StartPlacement : public SymbologyTest
{
protected:
    // The handle text the bridge gives the drawing's newest element: AutoCAD its handle,
    // MicroStation its element ID.
    QString newestHandle() const
    {
        // Null for an empty drawing; the empty text returned then equals the vkPlacedHandle of a
        // placement that caught nothing.
        const cadhost::Entity* newest = drawing().newest();
        if (!newest)
            return QString();
        // Whichever CAD is attached decides the form, so forgetCad must have dropped the AutoCAD
        // before a MicroStation row asks.
        return acad ? cadhost::handleText(newest->handle) : QString::number(newest->handle);
    }
    int count() const { return drawing().modelSpace().count(); }

    struct Case
    {
        const char* name;
        // The bridge function under test, called only after give has queued the input it will
        // consume.
        std::function<int()> start;
        std::function<void(cadhost::ScriptedUser&)> give; // the user's points
        EntityKind made;
    };
};

TEST_F(StartPlacement, WithTheLockThePlacedElementIsTheOneReported)
{
    const std::vector<Case> acadCases = {
        {"polyline", vkStartPlaceSmartLine,
         [](cadhost::ScriptedUser& u) { u.point({0, 0, 0}).point({10, 0, 0}).point({10, 5, 0}).enter(); },
         EntityKind::LwPolyline},
        {"circle", vkStartPlaceCircle,
         [](cadhost::ScriptedUser& u) { u.point({5, 5, 0}).point({7, 5, 0}); }, EntityKind::Circle},
        {"shape", vkStartPlaceShape,
         [](cadhost::ScriptedUser& u) { u.point({0, 0, 0}).point({4, 0, 0}).enter(); },
         EntityKind::LwPolyline},
    };
    const std::vector<Case> ustnCases = {
        {"smart line", vkStartPlaceSmartLine,
         [](cadhost::ScriptedUser& u) { u.point({0, 0, 0}).point({10, 0, 0}).point({10, 5, 0}).enter(); },
         EntityKind::LwPolyline},
        {"circle", vkStartPlaceCircle,
         [](cadhost::ScriptedUser& u) { u.point({5, 5, 0}).point({7, 5, 0}); }, EntityKind::Circle},
    };
    for (const bool ustnRoute : {false, true}) {
        for (const Case& c : ustnRoute ? ustnCases : acadCases) {
            SCOPED_TRACE(std::string(ustnRoute ? "MicroStation CONNECT, " : "AutoCAD, ") + c.name);
            ustnRoute ? attachConnect() : attachAcad();
            // An element that is already there makes the test strict: reporting just any element
            // is not enough, and the count has to go from 1 to 2.
            drawing().add(Entity::line({100, 100, 0}, {200, 100, 0})); // drawn before
            vkLockWhileDrawing = true;
            // Comes before start(), which needs the points while it is still running.
            c.give(user);
            EXPECT_EQ(c.start(), 0);
            ASSERT_EQ(count(), 2);
            EXPECT_EQ(drawing().newest()->kind(), c.made);
            EXPECT_EQ(vkPlacedHandle, newestHandle());
            // No scripted input may be left over; a leftover point would mean that the command
            // ended too early.
            EXPECT_EQ(user.pending(), 0);
            forgetCad();
        }
    }
}

// Cancelling after the first point must leave the drawing as it was and report no handle.
TEST_F(StartPlacement, APlacementTheUserCancelsCatchesNothing)
{
    for (const bool ustnRoute : {false, true}) {
        SCOPED_TRACE(ustnRoute ? "MicroStation CONNECT" : "AutoCAD");
        ustnRoute ? attachConnect() : attachAcad();
        drawing().add(Entity::line({100, 100, 0}, {200, 100, 0}));
        vkLockWhileDrawing = true;
        // An old value shows that the handle is really cleared at the start or on cancel, and not
        // merely left empty.
        vkPlacedHandle = "stary";
        user.point({0, 0, 0}).escape();
        EXPECT_EQ(vkStartPlaceCircle(), 0);
        EXPECT_EQ(count(), 1);
        EXPECT_TRUE(vkPlacedHandle.isEmpty()) << "never the element drawn before";
        forgetCad();
    }
}

TEST_F(StartPlacement, WithoutTheLockTheCommandIsLeftToTheUser)
{
    attachConnect();
    // Returns although no input has been queued, which is possible only because the call does not
    // wait for the user.
    EXPECT_EQ(vkStartPlaceSmartLine(), 0);
    EXPECT_EQ(ustn->commandText(), "Umieść linię inteligentną");
    EXPECT_TRUE(vkPlacedHandle.isEmpty());
    // The user works on in the CAD.
    user.point({0, 0, 0}).point({3, 4, 0}).enter().escape();
    // Lets the CAD work through the points given after the call returned: the line gets drawn, so
    // the count is 1, yet no handle may appear.
    QCoreApplication::processEvents();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(vkPlacedHandle.isEmpty()) << "nothing is caught without the lock";
}

TEST_F(StartPlacement, AutoCadCommandsFollowTheOptions)
{
    attachAcadDde();
    vkUse3DPoly = true;
    // Every started command gets an Escape of its own, so that it ends without drawing and the
    // next one finds an idle command line.
    user.escape();
    vkStartPlaceSmartLine();
    vkUse3DPoly = false;
    user.escape();
    vkStartPlaceSmartLine();
    EXPECT_EQ(commands(), (QStringList{vkCancelPrefix + "_3DPOLY\r", vkCancelPrefix + "_PLINE\r"}));
}

TEST_F(StartPlacement, MultilinesGetJustificationScaleAndStyle)
{
    attachAcad();
    user.point({0, 0, 0}).point({10, 0, 0}).enter();
    // For AutoCAD the justification 2 becomes the option _b and the scale 0.5 is written with four
    // decimals, as 0.5000.
    EXPECT_EQ(vkStartPlaceMLine(2, "STANDARD", 0.5), 0);
    EXPECT_EQ(commands().last(), vkCancelPrefix + "_mline _s 0.5000 _j _b _st STANDARD\r");
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(drawing().newest()->kind(), EntityKind::MLine);
    EXPECT_EQ(drawing().newest()->data<cadhost::MLineData>().scale, 0.5);
    forgetCad();

    attachAcad(cadhost::AcadIdentity::bricsCad(20));
    vkCadName = "Bricscad";
    // Bricscad is given system variables before a bare _mline, and there the justification stays
    // the number 2.
    user.escape();
    vkStartPlaceMLine(2, "STANDARD", 0.5);
    EXPECT_EQ(commands().last(),
              vkCancelPrefix + "CMLJUST 2 CMLSCALE 0.5000 CMLSTYLE STANDARD\r_mline\r");

    // A style that would end the command is refused.
    seam.transcript().clear();
    // The return inside the name would end the _mline line and run _ERASE as a command of its own,
    // so nothing at all may be sent.
    EXPECT_EQ(vkStartPlaceMLine(0, "A\r_ERASE", 1), 0);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(StartPlacement, KindsWithoutPlacementAreNotSupported)
{
    vkCadKind = CadKind::DesignCad;
    EXPECT_EQ(vkStartPlacePoint(), vkNotSupported);
    EXPECT_EQ(vkStartPlaceArc(), vkNotSupported);
}

// The bridge swaps the axes, so the CAD points (0,0), (0,10), (3,4) are (0,0), (10,0), (4,3) to
// it. Mode 1 keeps the whole edge of 10 and takes only the distance 3 from the third point. Mode 2
// takes the third point as the opposite corner, which shortens the edge to 4.
TEST_F(StartPlacement, RectanglesFromThreePointsAreBuiltByTheProgram)
{
    // The user's clicks in the CAD (x the easting): interface points (0,0), (10,0), (4,3).
    struct RectangleCase
    {
        const char* name;
        int mode;
        std::vector<cadhost::Point3> corners; // in the CAD, the first again at the end
    };
    const std::vector<RectangleCase> cases = {
        {"by an edge and a point of the opposite edge", 1,
         {{0, 0, 0}, {0, 10, 0}, {3, 10, 0}, {3, 0, 0}, {0, 0, 0}}},
        {"by the direction of an edge and the opposite corner", 2,
         {{0, 0, 0}, {0, 4, 0}, {3, 4, 0}, {3, 0, 0}, {0, 0, 0}}},
    };
    for (const bool ustnRoute : {false, true}) {
        for (const RectangleCase& c : cases) {
            if (ustnRoute && c.mode == 1)
                continue; // MicroStation places this one with its own tool
            SCOPED_TRACE(std::string(ustnRoute ? "MicroStation CONNECT, " : "AutoCAD, ") + c.name);
            ustnRoute ? attachConnect() : attachAcad();
            vkLockWhileDrawing = true;
            user.point({0, 0, 0}).point({0, 10, 0}).point({3, 4, 0});
            EXPECT_EQ(vkStartPlaceBlock(c.mode), 1);
            ASSERT_EQ(count(), 1);
            std::vector<cadhost::Point3> drawn;
            for (const cadhost::PolylineVertex& v :
                 drawing().newest()->data<cadhost::PolylineData>().vertices)
                drawn.push_back(v.point);
            // Has to hold before the loop, which indexes both lists with the same i.
            ASSERT_EQ(drawn.size(), c.corners.size());
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                // The corners are calculated, hence a tolerance and not an exact comparison.
                EXPECT_NEAR(drawn[i].x, c.corners[i].x, 1e-9) << i;
                EXPECT_NEAR(drawn[i].y, c.corners[i].y, 1e-9) << i;
            }
            EXPECT_EQ(vkPlacedHandle, newestHandle());
            forgetCad();
        }
    }
}

// Escape comes after 0, 1 and 2 of the three points, for example after (0,1) and (1,3) in the last
// round. Each time the result is 0 and no partial outline remains.
TEST_F(StartPlacement, ARectangleCancelledAtAnyPointDrawsNothing)
{
    for (int given = 0; given < 3; ++given) {
        SCOPED_TRACE(given);
        attachAcad();
        vkLockWhileDrawing = true;
        for (int i = 0; i < given; ++i)
            user.point({double(i), double(i * 2 + 1), 0});
        user.escape();
        EXPECT_EQ(vkStartPlaceBlock(2), 0);
        EXPECT_EQ(count(), 0);
        EXPECT_TRUE(vkPlacedHandle.isEmpty());
        forgetCad();
    }
}

// Modes that the CAD draws itself: two opposite corners with _RECTANGLE in AutoCAD, and three
// points in MicroStation for mode 1, the one left out of the table above.
TEST_F(StartPlacement, RectanglesOfTheCadsOwnCommands)
{
    attachAcad();
    vkLockWhileDrawing = true;
    user.point({0, 0, 0}).point({5, 3, 0});
    EXPECT_EQ(vkStartPlaceBlock(0), 1);
    EXPECT_EQ(commands().last(), vkCancelPrefix + "_RECTANGLE\r");
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(vkPlacedHandle, newestHandle());
    forgetCad();

    attachConnect();
    user.point({0, 0, 0}).point({5, 0, 0}).point({5, 3, 0});
    EXPECT_EQ(vkStartPlaceBlock(1), 1);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(vkPlacedHandle, newestHandle());
    EXPECT_EQ(user.pending(), 0);
}
