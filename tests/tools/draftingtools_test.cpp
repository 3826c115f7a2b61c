#include "tools/draftingtools.h"

#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgestate.h"
#include "tests/integration/enginefixture.h"

namespace {

class DraftingToolsTest : public EngineTest
{
protected:
    QStringList statuses;
    DraftingTools tools{table, engine, [this](const QString& text) { statuses.append(text); }};
};

// A tool this version does not have says so and draws nothing, so the caller adopts nothing.
TEST_F(DraftingToolsTest, AToolNotBuiltYetSaysSoAndAnswersNothingDrawn)
{
    EXPECT_EQ(tools.DrawRailwaySwitchRkn(1.0), 0);
    EXPECT_EQ(tools.OffsetElement(1.0, {}, true, false), 0);
    EXPECT_EQ(statuses, (QStringList{"Narzędzie „Rozjazd” nie jest dostępne w tej wersji programu.",
                                     "Narzędzie „Odsunięcie” nie jest dostępne w tej wersji programu."}));
}

// The first line the tool picked becomes the placed element; the line picked last is linked to
// it in the attribute key set.
TEST_F(DraftingToolsTest, AdoptionMakesTheFirstLineThePlacedElementLinkedToTheLastPick)
{
    tools.context().ToolFirstLineHandle = "2A";
    vkLastPickHandle = "2B";
    vkPlacedHandle = "FF";
    state.AttrKodParams = "KOD=SK";
    tools.AdoptCommandElement();
    EXPECT_EQ(vkPlacedHandle, "2A");
    EXPECT_EQ(state.AttrKodParams, "KOD=SK;->=2B");
}

} // namespace
