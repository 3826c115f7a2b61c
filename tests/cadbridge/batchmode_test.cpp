/*
 * Checks vkSetBatchMode through the bridge's global state: what starting a batch resets, and what
 * ending one asks of the CAD. The tests set vkCadKind and vkUseOle by hand instead of initialising
 * the bridge, then count the fake application's redraws. A redraw is expected only for the
 * MicroStation kind with COM on, and the batch flag falls even when that call is refused.
 */
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/symbologycache.h"
#include "tests/cadbridge/bridgefixture.h"

using platform::SeamChannel;

class BatchMode : public BridgeTest
{
protected:
    // MicroStation V8 over COM with its early-bound application.
    void connectMicroStation()
    {
        // Must come before runCad, which registers the fake under whatever ProgID the attachment
        // holds at that moment.
        attachment.progId = "MicroStationDGN.Application";
        runCad();
        vkCadKind = CadKind::Ustn;
        vkAppIntf = platform::AutoValue(cad);
    }
};

TEST_F(BatchMode, SwitchingOnForgetsTheSymbologyOnlyTheFirstTime)
{
    vkSymbologyCache.Color = 5;
    vkTextMask = true;
    EXPECT_EQ(vkSetBatchMode(true), vkDone);
    EXPECT_EQ(vkSymbologyCache.Color, -3);
    EXPECT_FALSE(vkTextMask);

    vkSymbologyCache.Color = 7;
    vkSetBatchMode(true);
    EXPECT_EQ(vkSymbologyCache.Color, 7) << "the batch already runs";
    EXPECT_TRUE(vkBatchMode);
}

TEST_F(BatchMode, EndingItOnMicroStationOverComRedrawsInItsOwnLink)
{
    connectMicroStation();
    vkSetBatchMode(true);

    EXPECT_EQ(vkSetBatchMode(false), vkDone);

    EXPECT_EQ(cad->redraws, 1);
    EXPECT_TRUE(
        seam.transcript().texts(SeamChannel::Automation).contains("Application.RedrawAllViews(0)"));
    EXPECT_FALSE(vkLinkOpen) << "opened for the call and closed again";
    EXPECT_FALSE(vkBatchMode);

    vkSetBatchMode(false);
    EXPECT_EQ(cad->redraws, 1) << "no batch was running";
}

TEST_F(BatchMode, ARefusedEndIsAFailureAndTheBatchIsOver)
{
    connectMicroStation();
    vkSetBatchMode(true);
    seam.faults().raise("Application", "RedrawAllViews");

    int result = vkDone;
    EXPECT_NO_THROW(result = vkSetBatchMode(false));

    EXPECT_EQ(result, vkFailed);
    EXPECT_FALSE(vkLinkOpen);
    EXPECT_FALSE(vkBatchMode);
}

TEST_F(BatchMode, OtherKindsEndTheBatchWithoutCallingTheCad)
{
    for (const int kind : {CadKind::Ustn7, CadKind::Acad}) {
        // Run again in each round because it also sets the kind, which the next line then
        // replaces.
        connectMicroStation();
        vkCadKind = kind;
        vkSetBatchMode(true);
        EXPECT_EQ(vkSetBatchMode(false), vkDone);
    }
    // The kind is MicroStation again, so here it is the switched-off COM alone that keeps the
    // redraw from happening.
    vkCadKind = CadKind::Ustn;
    vkUseOle = false;
    vkSetBatchMode(true);
    EXPECT_EQ(vkSetBatchMode(false), vkDone);

    EXPECT_EQ(cad->redraws, 0);
}
