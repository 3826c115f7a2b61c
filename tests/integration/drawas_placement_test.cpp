/*
 * Runs the draw-as commands through the engine and checks the entity that lands in the drawing.
 * Each test attaches a CAD and, where one is needed, selects an element by its description; user
 * input is queued before the command, because the command consumes it while it runs. The result is
 * then found through vkPlacedHandle. Row cells and history size are read before and after, since a
 * draw-as must leave the definition as it was.
 */
#include "tests/integration/enginefixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/colortables.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/linetypefile.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/symbology.h"
#include "definitions/catalogue.h"
#include "definitions/drawas.h"
#include "tests/definitions/recordingtools.h"

using cadhost::Entity;
using cadhost::EntityKind;

namespace {

class DrawAsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The kinds table has to be there first: rowOf looks up "Tekst" in it, and the category
        // list is filled from it.
        setKindsTable();
        table.SetCell("komenda użytkownika", rowOf("Tekst"), "$ODNOS");
        state.MapScale = 500;
        state.ScaleIndex = 1;
        catalogue.FillCategoryList();
    }

    void attach(bool microStation)
    {
        // INFO has to exist as a symbol beside ZNAK, as the "INFO" command ends in an insert of
        // that block.
        attachWithSymbols(microStation, {"ZNAK", "INFO"});
        vkSmartText = false;
        if (!microStation)
            cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DASHED");
    }

    void select(const QString& opis)
    {
        // An element's index in the list is not its table row, so the row is searched for. A miss
        // is a non-fatal failure: the test goes on with whatever was selected before.
        for (int i = 0; i < catalogue.elements().size(); ++i) {
            if (catalogue.elements()[i].row == rowOf(opis)) {
                catalogue.selectElement(i);
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << opis.toStdString();
    }

    QStringList rowCells(int row) const { return grid.rowCells(row); }
    const Entity* placed() const
    {
        // MicroStation handles are read as decimal numbers, AutoCAD handles by parseHandle. Text
        // that does not parse becomes 0 in either case, so callers assert the pointer before using
        // it.
        return drawing().entity(ustn ? vkPlacedHandle.toULongLong()
                                     : cadhost::parseHandle(vkPlacedHandle).value_or(0));
    }
    int colorOf(int ustnColor) const
    {
        return ustn ? cadhost::ustn::entityColorFromUstn(ustnColor)
                    : vkAcadColorFromUstnColor(ustnColor);
    }

    // Members are built in the order declared, and drawAs takes catalogue and tools, so it has to
    // stay below them.
    Catalogue catalogue{table, definitionOptions, engine};
    RecordingTools tools;
    DrawAsCommands drawAs{catalogue, engine, host, tools};
};

// The text's definition drawn as a line: its symbology, the line placement, and the table as
// it was.
TEST_F(DrawAsTest, AnElementIsDrawnOnceWithAnotherType)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        select("Tekst");
        const QStringList before = rowCells(rowOf("Tekst"));
        // Taken in each pass because the catalogue outlives it: the first pass adds an entry, the
        // second finds the element already listed and the count stays.
        const int history = int(catalogue.history().entries().size());
        user.point({0, 0, 0}).point({10, 0, 0});
        // The line goes on taking points until it is ended, by Enter in AutoCAD and by Escape in
        // MicroStation.
        acad ? user.enter() : user.escape();
        drawAs.DrawAs("Line");
        ASSERT_NE(placed(), nullptr);
        EXPECT_TRUE(placed()->kind() == EntityKind::LwPolyline || placed()->kind() == EntityKind::Line);
        EXPECT_EQ(placed()->layer, "OPISY");
        EXPECT_EQ(placed()->color, colorOf(1));
        EXPECT_EQ(user.pending(), 0);
        EXPECT_EQ(rowCells(rowOf("Tekst")), before);
        EXPECT_EQ(int(catalogue.history().entries().size()), history + (microStation ? 0 : 1))
            << "the same element moves to the front";
        // Only the last command is compared, as this test does not clear the list between the two
        // passes.
        EXPECT_EQ(host.userCommands.last(), "$ODNOS @" + QString::number(rowOf("Tekst")));
    }
}

// "INFO": a symbol with the attributes' own colour; the element's user command still runs, and
// the row reads as before, its empty style too.
TEST_F(DrawAsTest, AnInfoSymbolCarriesTheElementsAttributes)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        options.acColorByLayer = false; // the colour on the symbol itself
        // Emptied before the snapshot below, so that the comparison at the end covers an empty
        // cell too.
        table.SetCell("styl linii", rowOf("Tekst"), QString());
        select("Tekst");
        const QStringList before = rowCells(rowOf("Tekst"));
        host.userCommands.clear();
        user.point({5, 5, 0}).escape(); // symbols are placed one after another
        drawAs.DrawAs("INFO");
        ASSERT_NE(placed(), nullptr);
        EXPECT_EQ(placed()->kind(), EntityKind::Insert);
        EXPECT_EQ(placed()->data<cadhost::InsertData>().block, "INFO");
        // Not the element's own colour 1: the symbol gets 255 in AutoCAD and MicroStation's 254,
        // mapped to an entity colour. The layer is still the element's.
        EXPECT_EQ(placed()->color, microStation ? cadhost::ustn::entityColorFromUstn(254) : 255);
        EXPECT_EQ(placed()->layer, "OPISY");
        EXPECT_EQ(host.userCommands, QStringList({"$ODNOS @" + QString::number(rowOf("Tekst"))}));
        EXPECT_EQ(rowCells(rowOf("Tekst")), before);
        EXPECT_EQ(user.pending(), 0);
    }
}

TEST_F(DrawAsTest, WithoutASelectedElementNothingHappens)
{
    attach(false);
    // SetUp fills the list but selects nothing, so both commands must return without touching the
    // drawing, the user commands or the tools.
    const int count = drawing().modelSpace().count();
    drawAs.DrawAs("Line");
    drawAs.MenuItemKreslOdnosnikClick();
    EXPECT_EQ(drawing().modelSpace().count(), count);
    EXPECT_TRUE(host.userCommands.isEmpty());
    EXPECT_TRUE(tools.calls.isEmpty());
}

// The leader takes the element's symbology and does not enter the history.
TEST_F(DrawAsTest, TheLeaderIsDrawnInTheElementsSymbology)
{
    attach(false);
    select("Tekst");
    const int history = int(catalogue.history().entries().size());
    drawAs.MenuItemKreslOdnosnikClick();
    EXPECT_EQ(tools.calls, QStringList({"DrawLeader 0"}));
    // CLAYER is AutoCAD's current layer, so the element's layer has been made current for the
    // leader.
    EXPECT_EQ(variableText("CLAYER"), "OPISY");
    EXPECT_EQ(state.ActivationMode, 0);
    EXPECT_TRUE(host.userCommands.isEmpty()) << "symbology only";
    EXPECT_EQ(int(catalogue.history().entries().size()), history);
    // Only the last two entries count here; earlier interactions may stand before them.
    EXPECT_EQ(host.interactions.mid(host.interactions.size() - 2), QStringList({"begin", "end"}));
}

} // namespace
