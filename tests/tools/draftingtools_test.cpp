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

// A tool the program has not been given says so and draws nothing.
TEST_F(DraftingToolsTest, AToolNotThereSaysSo)
{
    tools.OpenGridGenerator();
    EXPECT_EQ(statuses,
              (QStringList{"Narzędzie „Generator siatki” nie jest dostępne w tej wersji programu."}));
}

// The first line the tool picked becomes the placed element; the line picked last is linked to
// it in the attribute key set.
TEST_F(DraftingToolsTest, AdoptionMakesTheFirstLineThePlacedElementLinkedToTheLastPick)
{
    tools.context().LastPickedHandle = "2A";
    vkPlacedHandle = "FF";
    state.AttrKodParams = "KOD=SK";
    tools.RecordSpecialCommand(tools.ToolFirstLineHandle(), "2B");
    EXPECT_EQ(vkPlacedHandle, "2A");
    EXPECT_EQ(state.AttrKodParams, "KOD=SK;->=2B");
}

} // namespace
