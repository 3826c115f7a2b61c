/*
 * Checks that edits of the definition table keep everything that refers to its rows and columns
 * consistent. Each test sets the grid's current row or column, which is the target of the edit,
 * calls the editor and compares the grid, the table lookups and the catalogue afterwards. The
 * catalogue's history and selection hold row numbers, so structural edits must renumber them.
 * Edits return a result that converts to bool and may carry a message for the user.
 */
#include "definitionfixture.h"

#include "cadbridge/state/cadkinds.h"
#include "definitions/definitiontableeditor.h"
#include "model/pickproperties.h"

#include <functional>

namespace {

class DefinitionTableEditorTest : public DefinitionTest
{
protected:
    // The categories are listed only after the fixture is loaded. The recorded activations are
    // cleared last, so that a test starts its count from zero.
    void SetUp() override
    {
        loadFixture();
        catalogue.FillCategoryList();
        activation.rows.clear();
    }

    // The three choices must run in this order, from category through object to element. A failed
    // ASSERT leaves only this helper, so the calling test goes on after the failure is recorded.
    void pick(int category, int object, int element)
    {
        catalogue.chooseCategory(category);
        catalogue.chooseObject(object);
        ASSERT_EQ(catalogue.chooseElement(element), Catalogue::ElementChoice::Activated);
    }

    // The "opis" of every row a history entry names, entry by entry.
    QList<QStringList> historyDescriptions() const
    {
        // Descriptions are compared instead of the keys, because row numbers legitimately change
        // with an edit while the definition they point to must not.
        QList<QStringList> all;
        for (const THistElm& entry : catalogue.history().entries()) {
            QStringList opis;
            for (const int row : Catalogue::pathRows(entry.Key))
                opis.append(table.RawCell("opis", row));
            all.append(opis);
        }
        return all;
    }

    // Copies the whole grid, header and working row included, so that any stray change shows in a
    // comparison.
    QList<QStringList> allRows() const
    {
        QList<QStringList> rows;
        for (int row = 0; row < grid.rowCount(); ++row)
            rows.append(grid.rowCells(row));
        return rows;
    }

    // Constructed before SetUp runs, so the editor receives the catalogue while it is still
    // unloaded and must work with what is loaded later.
    DefinitionTableEditor editor{catalogue};
    // As a member it stays in force for the whole test, SetUp included.
    const ScopedCadKind kind{CadKind::Acad};
};

TEST_F(DefinitionTableEditorTest, TheFirstThreeRowsAreNeitherMovedNorCopiedNorDeleted)
{
    using Edit = std::function<DefinitionTableEditor::Result(DefinitionTableEditor&)>;
    const QList<QPair<const char*, Edit>> edits = {
        {"insert", [](DefinitionTableEditor& e) { return e.insertRow(); }},
        {"duplicate", [](DefinitionTableEditor& e) { return e.duplicateRow(); }},
        {"delete", [](DefinitionTableEditor& e) { return e.deleteRow(); }},
    };
    // One snapshot serves all six combinations, since each refused edit must leave the grid
    // exactly as it was.
    const QList<QStringList> before = allRows();
    for (const auto& [name, edit] : edits) {
        for (const int row : {DefinitionRows::Active, DefinitionRows::Root}) {
            grid.setRow(row);
            const DefinitionTableEditor::Result result = edit(editor);
            EXPECT_FALSE(result) << name << " at row " << row;
            EXPECT_FALSE(result.message.isEmpty()) << name;
            EXPECT_EQ(allRows(), before) << name << " at row " << row;
        }
    }
    // From the first definition row on they are.
    grid.setRow(DefinitionRows::First);
    EXPECT_TRUE(editor.insertRow());
    EXPECT_EQ(grid.rowCount(), before.size() + 1);
    EXPECT_EQ(table.RawCell("opis", DefinitionRows::Root), "Ustawienia domyślne");
}

TEST_F(DefinitionTableEditorTest, RowEditsKeepTheHistoryAndTheSelectionOnTheirDefinitions)
{
    // Three picks give three history entries whose rows lie at different places in the table, so
    // the edits below shift them by different amounts.
    pick(0, 0, 1); // Opis budynku
    pick(1, 1, 0); // Opis przewodu (of both networks)
    pick(0, 0, 0); // Obrys budynku
    const QList<QStringList> history = historyDescriptions();
    ASSERT_EQ(history.size(), 3);

    // A row inserted above them all, the first picked row copied and its copy changed, a row
    // between the picks deleted.
    grid.setRow(rowOf("Budynki"));
    ASSERT_TRUE(editor.insertRow());
    // Rows are looked up again before each edit, because the previous one may have moved them.
    grid.setRow(rowOf("Obrys budynku"));
    const int obrys = grid.row();
    ASSERT_TRUE(editor.duplicateRow());
    // The copy goes below its original, and the current row stays on the original.
    EXPECT_EQ(grid.row(), obrys);
    EXPECT_EQ(grid.rowCells(obrys + 1), grid.rowCells(obrys));
    // Makes the copy distinguishable: a history key that slipped onto it would now show a
    // different description.
    table.SetCell("opis", obrys + 1, "Obrys budynku (kopia)");
    grid.setRow(rowOf("Słup"));
    ASSERT_TRUE(editor.deleteRow());

    EXPECT_EQ(historyDescriptions(), history);
    // The catalogue was built again: its selection names rows that are what they were.
    EXPECT_EQ(table.RawCell("opis", state.SelectionPath[1]), "Budynki");
    EXPECT_EQ(table.RawCell("opis", state.SelectionPath[2]), "Budynek mieszkalny (b)");
    EXPECT_EQ(catalogue.elements().size(), 5); // Obrys, its copy, Opis, Znak, Szczegóły

    // Without this the count below would include the activations of the three picks.
    activation.rows.clear();
    // Entry 2 is the oldest of the three, as the newest pick comes first. Activating it copies the
    // definition into the working row, which ActiveCell reads.
    catalogue.MenuItemHistoriaClick(2);
    ASSERT_EQ(activation.rows.size(), 1);
    EXPECT_EQ(table.ActiveCell("opis"), "Opis budynku");
    EXPECT_EQ(table.ActiveCell("warstwa"), "10");

    // The history's own row deleted: its entry goes.
    grid.setRow(rowOf("Opis przewodu"));
    ASSERT_TRUE(editor.deleteRow());
    EXPECT_EQ(catalogue.history().entries().size(), 2);
}

// There is no row below to push down here, so the copy must extend the grid: with last as the
// highest index, the count grows from last + 1 to last + 2.
TEST_F(DefinitionTableEditorTest, DuplicatingTheLastRowAppendsItsCopy)
{
    const int last = grid.rowCount() - 1;
    grid.setRow(last);
    ASSERT_TRUE(editor.duplicateRow());
    EXPECT_EQ(grid.rowCount(), last + 2);
    EXPECT_EQ(grid.rowCells(last + 1), grid.rowCells(last));
    EXPECT_EQ(grid.row(), last);
}

TEST_F(DefinitionTableEditorTest, NewColumnsAreFoundAtOnceAndTitlesStayUnique)
{
    grid.setCol(table.ColumnIndex("plik"));
    ASSERT_TRUE(editor.insertColumn("notatka 2"));
    const int added = table.ColumnIndex("notatka 2");
    // The new column takes the place of the current one, which moves one to the right.
    EXPECT_EQ(added, table.ColumnIndex("plik") - 1);
    // The stored header is a five-character format code followed by the title, so lookups by title
    // skip the first five characters.
    EXPECT_EQ(grid.cell(added, 0), "t   lnotatka 2");

    struct Case
    {
        const char* name;
        bool done;
        bool message;
    };
    // Empty does nothing; a title of another column, in any case, or an alias's is refused.
    for (const Case& c : {Case{"", false, false}, Case{"OPIS", false, true}, Case{"Notatka 2", false, true},
                          Case{"notatka 3", true, false}}) {
        // Counted anew for each case, since the final one really adds a column.
        const int columns = grid.colCount();
        const DefinitionTableEditor::Result result = editor.insertColumn(c.name);
        EXPECT_EQ(bool(result), c.done) << c.name;
        EXPECT_EQ(!result.message.isEmpty(), c.message) << c.name;
        EXPECT_EQ(grid.colCount(), columns + (c.done ? 1 : 0)) << c.name;
    }
    table.setColumnOverrides({{"opis obiektu", "opis"}});
    EXPECT_FALSE(editor.insertColumn("opis obiektu"));

    // Renaming: to another column's title refused, the column's own title in another case taken.
    const int renamed = table.ColumnIndex("notatka 2");
    grid.setCol(renamed);
    EXPECT_FALSE(editor.renameColumn("kod"));
    // An unchanged title returns false, although nothing conflicts with it; a change of case alone
    // counts as a real renaming.
    EXPECT_FALSE(editor.renameColumn("notatka 2")); // unchanged
    EXPECT_TRUE(editor.renameColumn("Notatka 2"));
    EXPECT_TRUE(editor.renameColumn("uwagi"));
    EXPECT_EQ(table.ColumnIndex("notatka 2"), -1);
    EXPECT_EQ(table.ColumnIndex("uwagi"), renamed);
    // Renaming replaces the title only and leaves the format code in front of it.
    EXPECT_EQ(grid.cell(renamed, 0), "t   luwagi");
}

TEST_F(DefinitionTableEditorTest, ColumnCopiesAndDeletionsMoveTheColumnCache)
{
    const int kod = table.ColumnIndex("kod");
    grid.setCol(kod);
    ASSERT_TRUE(editor.duplicateColumn());
    EXPECT_EQ(grid.colCount(), 34);
    // "opis" stood directly right of "kod". The copy is put between them, so the cached index must
    // move from kod + 1 to kod + 2.
    EXPECT_EQ(table.columnCache().opis, kod + 2);
    // Starts at row 0, so the header is copied along with the cells.
    for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_EQ(grid.cell(kod, row), grid.cell(kod + 1, row)) << row;

    grid.setCol(table.ColumnIndex("typ"));
    ASSERT_TRUE(editor.deleteColumn());
    EXPECT_EQ(table.ColumnIndex("typ"), -1);
    // A missing column is cached as -1. Keeping the old index would make rowType read whichever
    // column moved into that place.
    EXPECT_EQ(table.columnCache().typ, -1);
    EXPECT_EQ(table.columnCache().opis, kod + 1);
    EXPECT_EQ(table.rowType(rowOf("Obrys budynku")), "");
}

TEST_F(DefinitionTableEditorTest, FindSearchesTheCurrentColumnBothWays)
{
    setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis"},
             {{"_default_attr", "", "", "", "Mury domyślne"},
              {"A", "_default_attr", "", "A", "Murek"},
              {"", "A", "Line", "&1", "Płot"},
              {"", "A", "Line", "&2", "ściana MUROWANA"},
              {"", "A", "Line", "&3", "Płot"}});
    // The working row also contains the search text, so a search that ran up past the definitions
    // would stop here.
    grid.setCell(4, 1, "mur roboczy");
    grid.setCol(4);

    struct Case
    {
        int from;
        const char* text;
        bool down;
        int found; // -1: nothing, the row unchanged
    };
    // The search starts beside the current row and does not wrap: from row 3 downwards "mur" skips
    // the match in row 3 itself and finds row 5, and from row 5 downwards it finds nothing. Case
    // is ignored, as "mur" matches "MUROWANA".
    const Case cases[] = {
        {3, "mur", true, 5},  {5, "mur", true, -1}, {6, "mur", true, -1}, {4, "płot", true, 6},
        {6, "mur", false, 5}, {5, "mur", false, 3}, {3, "mur", false, -1}, // rows 1 and 2 are not definitions
        {4, "", true, -1},    {4, "MUROWANA", false, -1},
    };
    for (const Case& c : cases) {
        grid.setRow(c.from);
        EXPECT_EQ(editor.find(c.text, c.down), c.found) << c.from << " " << c.text << " " << c.down;
        EXPECT_EQ(grid.row(), c.found < 0 ? c.from : c.found) << c.from << " " << c.text;
    }
    // Other columns are not searched.
    grid.setCol(2);
    grid.setRow(3);
    EXPECT_EQ(editor.find("mur", true), -1);
}

TEST_F(DefinitionTableEditorTest, FillFromElementWritesTheSymbologyOfThePick)
{
    const int row = rowOf("Znak budynku");
    grid.setRow(row);
    // Kept for the last check of this fill: a text carries a block name here too, but it must not
    // reach the symbol column.
    const QString symbolName = table.RawCell("nazwa symbolu", row);
    ElementProperties text;
    text.kindWord = "Text";
    text.layer = "OPISY";
    text.color = 4;
    text.weight = 1.5;
    text.lineStyle = "0";
    text.height = 2.0;
    text.width = 1.6;
    text.text = "mur.";
    text.blockName = "nie ten";
    ASSERT_TRUE(editor.fillFromElement(text, CadKind::Acad, 500.0));
    EXPECT_EQ(table.RawCell("typ", row), "Text");
    EXPECT_EQ(table.RawCell("nazwa warstwy", row), "OPISY");
    EXPECT_EQ(table.RawCell("warstwa", row), "");
    EXPECT_EQ(table.RawCell("kolor", row), "4");
    EXPECT_EQ(table.RawCell("nr grubości linii", row), "1,5");
    EXPECT_EQ(table.RawCell("styl linii", row), "0");
    // The height is converted with the scale: 2.0 * 1000 / 500 gives 4.000. The next column holds
    // width over height, 1.6 / 2.0 = 0.800, which does not depend on the scale.
    EXPECT_EQ(table.RawCell("wys. tekstu", row), "4.000");
    EXPECT_EQ(table.RawCell("wys./szer. tekstu", row), "0.800");
    EXPECT_EQ(table.RawCell("domyślny tekst", row), "mur.");
    EXPECT_EQ(table.RawCell("nazwa symbolu", row), symbolName);

    // MicroStation V7 writes the layer into "warstwa"; a symbol gives its block name only.
    ElementProperties symbol;
    symbol.kindWord = "Symbol";
    symbol.layer = "12";
    symbol.blockName = "ZNAK";
    symbol.weight = 2;
    // A scale of 0 is accepted here because a symbol has no text height to convert. The values the
    // first fill wrote into columns that this one does not touch must survive.
    ASSERT_TRUE(editor.fillFromElement(symbol, CadKind::Ustn7, 0.0));
    EXPECT_EQ(table.RawCell("warstwa", row), "12");
    EXPECT_EQ(table.RawCell("nazwa warstwy", row), "OPISY");
    EXPECT_EQ(table.RawCell("nazwa symbolu", row), "ZNAK");
    EXPECT_EQ(table.RawCell("nr grubości linii", row), "2");
    EXPECT_EQ(table.RawCell("wys. tekstu", row), "4.000");
}

TEST_F(DefinitionTableEditorTest, FillFromATextOfNoHeightOrAtNoScaleChangesNothing)
{
    const int row = rowOf("Opis budynku");
    grid.setRow(row);
    const QStringList before = grid.rowCells(row);
    ElementProperties flat;
    flat.kindWord = "Text1";
    flat.height = 0.0;
    flat.width = 1.0;
    // Differs from the flat element only in its height, so the second case can fail on the scale
    // alone. The first has a valid scale but a height of 0, which allows no width ratio.
    ElementProperties text = flat;
    text.height = 2.0;
    for (const auto& [element, scale] : {std::pair{flat, 500.0}, std::pair{text, 0.0}}) {
        const DefinitionTableEditor::Result result = editor.fillFromElement(element, CadKind::Acad, scale);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message.isEmpty());
        // The whole row is compared, so a refusal after some cells were already written would be
        // caught.
        EXPECT_EQ(grid.rowCells(row), before);
    }
}

} // namespace
