/*
 * Tests the cache of symbology values last set, which the setters share through the global
 * vkSymbologyCache. Every setter stores its argument, but only in batch mode is a new value
 * compared with the stored one, and an equal one is then not sent to the CAD. The transcript of
 * commands and automation calls is what shows whether the CAD was contacted.
 */
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/symbology/weightsetter.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

#include <functional>

using SymbologyCacheTest = SymbologyTest;

// Each setter is called twice with one value inside a batch and twice outside it. Its skipped call
// has a fixed result, which for colour and weight is vkFailed, so a caller cannot read that as a
// refusal by the CAD.
TEST_F(SymbologyCacheTest, InBatchModeARepeatedValueIsSkippedWithTheSettersFixedResult)
{
    struct Case
    {
        const char* setter;
        std::function<int()> set;
        int skipped; // the result of the skipped call
    };
    const std::vector<Case> cases = {
        {"level", [] { return vkSetActiveLevel("DROGI"); }, vkDone},
        {"colour", [] { return vkSetActiveColor(4); }, vkFailed},
        {"weight", [] { return vkSetActiveWeight(2); }, vkFailed},
        {"line style", [] { return vkSetActiveLineStyle("1"); }, vkDone},
        {"underline", [] { return vkSetTextUnderline(true); }, vkDone},
        {"angle", [] { return vkSetActiveAngle(30.0); }, vkDone},
    };
    attachUstnKeyins(CadKind::Ustn7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        {
            const BatchScope batch;
            // The first call fills the cache and must reach the CAD, otherwise the comparison
            // below would prove nothing.
            c.set();
            const QStringList first = commands();
            ASSERT_FALSE(first.isEmpty());

            EXPECT_EQ(c.set(), c.skipped);
            EXPECT_EQ(commands(), first) << "the CAD is not contacted again";
        }
        // The cache still holds the value at this point, so the two commands that follow show that
        // it is ignored once the batch is over.
        seam.transcript().clear();
        c.set();
        c.set();
        EXPECT_EQ(commands().size(), 2) << "outside batch mode every call reaches the CAD";
        seam.transcript().clear();
    }
}

TEST_F(SymbologyCacheTest, TheResetValuesAreStillSentAndTheArgumentsAreKeptAsGiven)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Nieprawidłowy kolor „-3”.");
    attachAcad();
    vkSymbologyCache.Color = 5;
    vkResetSymbologyCache();
    EXPECT_EQ(vkSymbologyCache.Color, -3);
    EXPECT_EQ(vkSymbologyCache.Weight, -3);
    EXPECT_EQ(vkSymbologyCache.Justification, 25);

    // The reset has just stored -3, so this value equals the cached one and is sent all the same.
    vkSetActiveColor(-3);
    EXPECT_EQ(automationCalls().filter("CECOLOR").size(), 1)
        << "outside batch mode nothing is compared";
    EXPECT_EQ(vkSymbologyCache.Color, -3);

    // The cache keeps the arguments as the caller gave them, including a level name with
    // characters that the setter replaces before sending.
    vkSetActiveLevel("*a/b");
    vkSetActiveColor(6);
    vkSetActiveLineStyle("");
    vkSetTextJustification(31);
    vkSetTextUnderline(true);
    vkSetTextSize(2.5, 1.5, -1);
    EXPECT_EQ(vkSymbologyCache.Level, "*a/b") << "before the name was cleaned";
    EXPECT_EQ(vkSymbologyCache.Color, 6);
    EXPECT_EQ(vkSymbologyCache.LineStyle, "");
    EXPECT_EQ(vkSymbologyCache.Justification, 31);
    EXPECT_TRUE(vkSymbologyCache.Underline);
    EXPECT_EQ(vkSymbologyCache.TextHeight, 2.5);
    EXPECT_EQ(vkSymbologyCache.TextWidth, 1.5);

    // Set here because the reset has to clear the text mask too, although it is not a field of the
    // cache.
    vkTextMask = true;
    vkResetSymbologyCache();
    const SymbologyCache initial;
    EXPECT_EQ(vkSymbologyCache.Level, initial.Level);
    EXPECT_EQ(vkSymbologyCache.Color, -3);
    EXPECT_EQ(vkSymbologyCache.Weight, -3);
    EXPECT_EQ(vkSymbologyCache.LineStyle, "");
    EXPECT_EQ(vkSymbologyCache.TextHeight, 0.0);
    EXPECT_EQ(vkSymbologyCache.TextWidth, 0.0);
    EXPECT_EQ(vkSymbologyCache.Justification, 25);
    EXPECT_FALSE(vkSymbologyCache.Underline);
    EXPECT_FALSE(vkTextMask);
}

// The value is stored even if the CAD refuses it, so a batch does not repeat a call that has
// already failed.
TEST_F(SymbologyCacheTest, ARefusedValueIsKeptAndNotSentAgainInTheBatch)
{
    attachAcad();
    const BatchScope batch;
    // Both ways of setting the colour are made to fail, the variable and the command line, so that
    // no fallback can succeed.
    seam.faults().raise("Document", "SetVariable");
    seam.faults().raise("Document", "SendCommand");

    vkSetActiveColor(9);
    seam.transcript().clear();
    EXPECT_EQ(vkSetActiveColor(9), vkFailed);
    // This is the real proof: vkFailed alone would fit a skipped call as well as a second refusal.
    EXPECT_TRUE(seam.transcript().lines().isEmpty());
    EXPECT_EQ(vkSymbologyCache.Color, 9);
}
