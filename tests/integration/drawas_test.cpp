/*
 * Checks the draw-as commands at two levels. DrawAsRows swaps the engine for an activation that
 * copies the row at the moment it is activated, which shows the cells the command changed before
 * it puts them back. DrawAsTest sends the same commands through the engine and looks at the entity
 * in the drawing. In both, a catalogue selection comes first, and the commands do nothing without
 * one.
 */
#include "tests/integration/enginefixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/colortables.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/drawing/linetypefile.h"
#include "cadhost/ustn/symbology.h"
#include "definitions/catalogue.h"
#include "definitions/drawas.h"
#include "tests/definitions/recordingtools.h"

using cadhost::Entity;
using cadhost::EntityKind;

namespace {

// Selects the element of that row in the catalogue's element list.
void selectRow(Catalogue& catalogue, int row)
{
    for (int i = 0; i < catalogue.elements().size(); ++i) {
        if (catalogue.elements()[i].row == row) {
            // selectElement takes the position in the list, not the table row, hence the search.
            catalogue.selectElement(i);
            return;
        }
    }
    // A non-fatal failure: the caller carries on with the selection it had before.
    ADD_FAILURE() << "not listed: row " << row;
}

// The activation as the draw-as commands see it: the element's row at the moment it is
// activated, and the mode it was activated in.
class SnapshotActivation : public DefinitionActivation
{
public:
    // The table is held by reference and must outlive this object. The snapshot therefore reads
    // the very cells the command has just changed.
    explicit SnapshotActivation(DefinitionTable& table)
        : m_table(table)
        , m_resolve(table)
    {
    }
    void ActivateDefinition(int row) override
    {
        // The cells are copied before the activation is resolved, so the list keeps the changed
        // row even after the command has restored it.
        rows.append(m_table.grid().rowCells(row));
        modes.append(m_table.state().ActivationMode);
        m_resolve.ActivateDefinition(row);
        // Has to come after the mode is recorded; done earlier, the leader's activation would be
        // logged as 0 instead of 3.
        m_table.state().ActivationMode = 0;
    }
    // Grows by one entry per activation, in step with modes. Tests that clear rows alone lose that
    // pairing, so only the leader test, which clears neither, reads both.
    QList<QStringList> rows;
    QList<int> modes;

private:
    DefinitionTable& m_table;
    ResolvingActivation m_resolve;
};

// Works on the table alone: its tests attach no CAD, and what they judge is the row handed to the
// activation.
class DrawAsRows : public EngineTest
{
protected:
    void SetUp() override
    {
        // Each row names its parent's id, so the two elements hang under "O", that under "K", and
        // that under the default row. "Tekst" fills all twelve columns, with symbol and style
        // empty; "Linia" stops after the line style and so has no user command.
        setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa symbolu", "kolor",
                  "nr grubości linii", "styl linii", "inne atrybuty", "GML_Target",
                  "komenda użytkownika"},
                 {{DefaultAttrId, "", "", "", "Domyślne"},
                  {"K", DefaultAttrId, "", "K", "Kategoria"},
                  {"O", "K", "", "&O", "Obiekt"},
                  {"", "O", "Text", "&1", "Tekst", "", "!1", "2", "", "2|1111", "OT_Tekst",
                   "$ODNOS"},
                  {"", "O", "Line", "&2", "Linia", "", "3", "1", "DASHED"}});
        catalogue.FillCategoryList();
    }

    void select(const QString& opis) { selectRow(catalogue, rowOf(opis)); }
    QString cellOf(const QStringList& cells, const char* column) const
    {
        // The column name is UTF-8 because several hold Polish letters. value() gives an empty
        // string for an index outside the list, so a short row such as "Linia" can be read at any
        // column.
        return cells.value(table.ColumnIndex(QString::fromUtf8(column)));
    }

    // The catalogue and the commands share this one activation, so it has to be declared above
    // both.
    SnapshotActivation activation{table};
    Catalogue catalogue{table, definitionOptions, activation};
    RecordingTools tools;
    DrawAsCommands drawAs{catalogue, activation, host, tools};
};

// The row holds the other type only while it is activated; the history gets the element.
TEST_F(DrawAsRows, TheTypeIsChangedForOneActivation)
{
    struct Case
    {
        const char* typeName;
        const char* typeDuring;
    };
    // The last case gives no type name, and the element then keeps its own type, "Text".
    const Case cases[] = {{"Line", "Line"},           {"Arc", "Arc"},
                          {"Spline", "Spline"},       {"Shape", "Shape"},
                          {"Rectangle", "Rectangle"}, {"Rectanglep", "Rectanglep"},
                          {"Circle", "Circle"},       {"", "Text"}};
    // Selected once for all eight cases: each one starts from the row and the selection that the
    // one before left behind, so a cell not restored would show in the next.
    select("Tekst");
    const QStringList before = grid.rowCells(rowOf("Tekst"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        // Cleared in each pass, so that a size of 1 means exactly one activation by this command.
        activation.rows.clear();
        drawAs.DrawAs(c.typeName);
        ASSERT_EQ(activation.rows.size(), 1);
        EXPECT_EQ(cellOf(activation.rows[0], "typ"), c.typeDuring);
        EXPECT_EQ(cellOf(activation.rows[0], "kolor"), "!1") << "the rest is the element's";
        EXPECT_EQ(grid.rowCells(rowOf("Tekst")), before);
        EXPECT_EQ(state.SelectionPath[state.SelectionDepth], rowOf("Tekst"));
    }
    ASSERT_FALSE(catalogue.history().isEmpty());
    // Eight draws of the same element still make one entry.
    EXPECT_EQ(catalogue.history().entries().size(), 1) << "one element, one entry";
}

// "INFO" draws a symbol that carries the element's attributes; afterwards the row reads as
// before, its empty style too.
TEST_F(DrawAsRows, AnInfoSymbolOverridesItsCellsAndPutsThemBack)
{
    select("Tekst");
    const QStringList before = grid.rowCells(rowOf("Tekst"));
    drawAs.DrawAs("INFO");
    ASSERT_EQ(activation.rows.size(), 1);
    // Refers into activation.rows, so it must not be used after the list is cleared further down.
    const QStringList& during = activation.rows[0];
    EXPECT_EQ(cellOf(during, "typ"), "Symbol");
    EXPECT_EQ(cellOf(during, "nazwa symbolu"), "INFO");
    // One cell carries the colour for both families; the placement test below finds 255 in AutoCAD
    // and 254 in MicroStation.
    EXPECT_EQ(cellOf(during, "kolor"), "acad255 ustn254");
    // Here the override shows: the weight goes from "2" to "0", the other attributes from "2|1111"
    // to empty, and the target from "OT_Tekst" to "CoverSet". The style was empty already.
    EXPECT_EQ(cellOf(during, "nr grubości linii"), "0");
    EXPECT_EQ(cellOf(during, "styl linii"), "");
    EXPECT_EQ(cellOf(during, "inne atrybuty"), "");
    EXPECT_EQ(cellOf(during, "GML_Target"), "CoverSet");
    EXPECT_EQ(cellOf(during, "komenda użytkownika"), "$ODNOS") << "its command still runs";
    EXPECT_EQ(grid.rowCells(rowOf("Tekst")), before);

    // A table without some of the columns: those are passed over.
    setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "kolor"},
             {{DefaultAttrId, "", "", "", "Domyślne"},
              {"K", DefaultAttrId, "", "K", "Kategoria"},
              {"O", "K", "", "&O", "Obiekt"},
              {"", "O", "Text", "&1", "Tekst", "1"}});
    // The list and the selection belong to the table just replaced, so both are made again before
    // the next command.
    catalogue.FillCategoryList();
    select("Tekst");
    activation.rows.clear();
    drawAs.DrawAs("INFO");
    ASSERT_EQ(activation.rows.size(), 1);
    // Of the overridden columns this table has only the type and the colour, so two cells change:
    // "Text" to "Symbol" and "1" to the colour pair.
    EXPECT_EQ(activation.rows[0], QStringList({"", "O", "Symbol", "&1", "Tekst", "acad255 ustn254"}));
    EXPECT_EQ(grid.rowCells(rowOf("Tekst")), QStringList({"", "O", "Text", "&1", "Tekst", "1"}));
}

TEST_F(DrawAsRows, WithoutASelectedElementNothingHappens)
{
    drawAs.DrawAs("Line");
    drawAs.MenuItemKreslOdnosnikClick();
    // No row recorded means the activation was never reached, not merely that it drew nothing.
    EXPECT_TRUE(activation.rows.isEmpty());
    EXPECT_TRUE(tools.calls.isEmpty());
    EXPECT_TRUE(catalogue.history().isEmpty());
}

// The leader: the element's symbology only (mode 3), then the leader tool; no history entry.
TEST_F(DrawAsRows, TheLeaderTakesTheElementsSymbology)
{
    select("Linia");
    drawAs.MenuItemKreslOdnosnikClick();
    // The whole list is compared, so there was exactly one activation and it ran in mode 3. The
    // type below is still "Line", as the leader overrides no type.
    EXPECT_EQ(activation.modes, QList<int>({3}));
    EXPECT_EQ(cellOf(activation.rows[0], "typ"), "Line");
    EXPECT_EQ(state.ActivationMode, 0);
    EXPECT_EQ(tools.calls, QStringList({"DrawLeader 0"}));
    EXPECT_EQ(host.interactions, QStringList({"begin", "end"}));
    EXPECT_TRUE(catalogue.history().isEmpty());
}

// What the CAD places.
class DrawAsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The user command is added after the table is set, because its row is looked up there;
        // the list is filled once both are in place.
        setKindsTable();
        table.SetCell("komenda użytkownika", rowOf("Tekst"), "$ODNOS");
        state.MapScale = 500;
        state.ScaleIndex = 1;
        catalogue.FillCategoryList();
    }

    void attach(bool microStation)
    {
        attachWithSymbols(microStation, {"ZNAK", "INFO"});
        vkSmartText = false;
        // The DASHED line type is read from a file written for the test, and only for AutoCAD.
        if (!microStation)
            cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DASHED");
    }

    void select(const QString& opis) { selectRow(catalogue, rowOf(opis)); }

    QStringList rowCells(int row) const { return grid.rowCells(row); }
    const Entity* placed() const
    {
        // The two families write handles differently: decimal for MicroStation, the text
        // parseHandle reads for AutoCAD. A text that does not parse ends as 0.
        return drawing().entity(ustn ? vkPlacedHandle.toULongLong()
                                     : cadhost::parseHandle(vkPlacedHandle).value_or(0));
    }
    int colorOf(int ustnColor) const
    {
        // Definitions give MicroStation colour numbers, so an expected value has to pass through
        // the mapping of the CAD attached.
        return ustn ? cadhost::ustn::entityColorFromUstn(ustnColor)
                    : vkAcadColorFromUstnColor(ustnColor);
    }

    // Here the engine itself is the activation, so a command goes all the way to the drawing.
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
        // The history is shared by both passes: AutoCAD runs first and adds the entry,
        // MicroStation then meets the same element and adds none.
        const int history = int(catalogue.history().entries().size());
        user.point({0, 0, 0}).point({10, 0, 0});
        // Without this the line would still be waiting for another point; the key differs between
        // the CADs.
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
        table.SetCell("styl linii", rowOf("Tekst"), QString());
        select("Tekst");
        const QStringList before = rowCells(rowOf("Tekst"));
        // Cleared so that the full list can be compared below: exactly one command per pass.
        host.userCommands.clear();
        user.point({5, 5, 0}).escape(); // symbols are placed one after another
        drawAs.DrawAs("INFO");
        ASSERT_NE(placed(), nullptr);
        EXPECT_EQ(placed()->kind(), EntityKind::Insert);
        EXPECT_EQ(placed()->data<cadhost::InsertData>().block, "INFO");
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
    // The count is compared rather than expected to be zero, so the test does not depend on what
    // attaching puts into model space.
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
    EXPECT_EQ(variableText("CLAYER"), "OPISY");
    // The symbology-only mode lasts for the one activation and is back at 0 when the command
    // returns.
    EXPECT_EQ(state.ActivationMode, 0);
    EXPECT_TRUE(host.userCommands.isEmpty()) << "symbology only";
    EXPECT_EQ(int(catalogue.history().entries().size()), history);
    EXPECT_EQ(host.interactions.mid(host.interactions.size() - 2), QStringList({"begin", "end"}));
}

} // namespace
