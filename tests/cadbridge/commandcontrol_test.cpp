/*
 * Checks that data points and cancelling reach each kind of CAD in the form it reads: a fixture
 * call attaches one route, the vk functions run, and the transcript or the drawing shows what
 * arrived. Tests that try several routes call forgetCad() before the next attachment.
 */
#include "cadbridge/commands/commands.h"
#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/symbologyfixture.h"

using cadhost::EntityKind;

using CommandControl = SymbologyTest;

TEST_F(CommandControl, ADataPointIsTypedInTheCadsOrderWithSixDecimals)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Nieznane polecenie \"200.000000,100.000000,0.000000\"");
    attachUstnKeyins(CadKind::Ustn7);
    // The second argument goes out first, so 100, 200 becomes 200,100; a key-in leaves out a zero
    // height, but 1.5 is appended.
    EXPECT_EQ(vkSendDataPoint(100, 200, 0), vkDone);
    EXPECT_EQ(vkSendDataPoint(100, 200, 1.5), vkDone);
    EXPECT_EQ(commands(), (QStringList{"xy=200.000000,100.000000",
                                       "xy=200.000000,100.000000,1.500000"}));
    forgetCad();

    attachAcadDde();
    // Over DDE the zero height is sent too, and the return ends the entry.
    EXPECT_EQ(vkSendDataPoint(100, 200, 0), vkDone);
    EXPECT_EQ(commands(), QStringList{"200.000000,100.000000,0.000000\r"});
}

TEST_F(CommandControl, DataPointsPlaceAnElementInTheRunningCommand)
{
    attachUstnKeyins(CadKind::Ustn7);
    vkSendCommand("PLACE LINE");
    vkSendDataPoint(10, 20, 0);
    vkSendDataPoint(30, 40, 0);
    // The line has both its points by now, so cancelling ends the command and keeps the line.
    vkCancelCommand(false);
    ASSERT_EQ(drawing().modelSpace().count(), 1);
    const cadhost::Entity& line = drawing().modelSpace().at(0);
    EXPECT_EQ(line.kind(), EntityKind::Line);
    EXPECT_EQ(line.data<cadhost::LineData>().start, (cadhost::Point3{20, 10, 0})) << "x is the easting";
    EXPECT_TRUE(ustn->activeTool().isDefault()) << "\"null\" ends the command";
}

TEST_F(CommandControl, CancellingEndsTheRunningCommandOnEveryRoute)
{
    attachConnect();
    vkSendCommand("PLACE SMARTLINE");
    EXPECT_EQ(vkStartDefaultCommand(), vkDone);
    EXPECT_TRUE(ustn->activeTool().isDefault());
    forgetCad();

    attachAcadDde();
    EXPECT_EQ(vkCancelCommand(false), vkDone);
    EXPECT_EQ(commands(), QStringList{vkCancelPrefix});
    forgetCad();

    vkCadKind = CadKind::DesignCad;
    EXPECT_EQ(vkSendDataPoint(1, 2, 3), vkNotSupported);
}
