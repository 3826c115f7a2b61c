/*
 * Checks how definition cells are read, first through free functions on plain strings, then
 * through a table laid over a grid. The table tests fill the grid with setTable and query the
 * table, which also reads the scale index from the shared state. Edits to the grid or to that
 * index must show in the next query, with no reload call in between. Row 0 holds the headers, row
 * 1 the working row and row 2 the root, so the first row passed to setTable is row 2.
 */
#include "definitionfixture.h"

#include "cadbridge/state/cadkinds.h"
#include "definitions/cellrules.h"

namespace {

// The item has to equal a complete piece of the list. A plain substring search would pass the
// first two cases but also find "23" inside "12;123", which must fail.
TEST(CellRules, ListHasItemMatchesWholeEntriesOnly)
{
    const QString sep = QStringLiteral(";");
    struct Case
    {
        const char* item;
        const char* list;
        bool member;
    } cases[] = {
        {"12", "12;123", true},  {"123", "12;123", true}, {"1", "12;123", false},
        {"23", "12;123", false}, {"5", "1;5;9", true},    {"5", "5", true},
        {"5", "55", false},      {"a", "A;b", false}, // case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListHasItem(QString::fromUtf8(c.item), QString::fromUtf8(c.list), sep), c.member)
            << c.item << " in " << c.list;
    }
}

// The scale index counts from 1, so index 1 of "1|2|3|4" gives "1". In the quoted case a split at
// every blank would break "CO 2000" apart, and index 2 would return a fragment of it.
TEST(CellRules, PickScaleVariantTable)
{
    struct Case
    {
        const char* cell;
        int scaleIndex;
        const char* value;
    } cases[] = {
        {"1;2;3;4", 3, "3"},
        {"1 2", 3, "2"},                      // fewer variants: the last
        {"5", 3, "5"},                        // one value is read whole
        {"1;#", 3, "#"},                      // DefinitionCell reads this as empty
        {"1|2|3|4", 1, "1"},                  // "|" as stored in files
        {"a\tb", 2, "b"},                     // control characters separate
        {"CO_500 \"CO 2000\"", 2, "CO 2000"}, // quotes keep a blank inside a value
        {"", 2, ""},
        {"1;2;3;4;5;6;7;8;9;10;11", 4, "4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickScaleVariant(QString::fromUtf8(c.cell), c.scaleIndex),
                  QString::fromUtf8(c.value))
            << c.cell << " at " << c.scaleIndex;
    }
}

TEST(CellRules, StripForceMarkAndScaleIndex)
{
    // Only a leading mark is removed; at the end it belongs to the value.
    EXPECT_EQ(StripForceMark("!3"), "3");
    EXPECT_EQ(StripForceMark("3!"), "3!");
    EXPECT_EQ(StripForceMark(""), "");

    DefinitionState state;
    // The upper bound of a band belongs to it: 500 still gives index 1 and 501 already 2, 2000
    // gives 3 and 2001 gives 4. The zero pair has to stay last, because the MapScale check after
    // the loop sees only the final change.
    const std::pair<double, int> scales[] = {{500, 1},  {501, 2},  {1000, 2}, {2000, 3},
                                             {2001, 4}, {5000, 4}, {0, 2}};
    for (const auto& [scale, index] : scales) {
        ValEditDefScaleChange(state, scale);
        EXPECT_EQ(state.ScaleIndex, index) << scale;
    }
    EXPECT_EQ(state.MapScale, 1000.0); // 0 is read as 1000
}

// Adds nothing to the fixture. It gives the grid tests a suite name of their own, as GoogleTest
// does not let TEST and TEST_F share one.
class DefinitionTableTest : public DefinitionTest
{
};

TEST_F(DefinitionTableTest, ColumnIndexByTitleAliasAndShortHeader)
{
    setTable({"id", "obiekt nadrzędny", "Nazwa Warstwy", "kod"}, {{DefaultAttrId}});
    grid.setCell(3, 0, QStringLiteral("kod")); // shorter than the format code: no title
    EXPECT_EQ(table.ColumnIndex("nazwa warstwy"), 2);
    EXPECT_EQ(table.ColumnIndex("NAZWA WARSTWY"), 2);
    EXPECT_EQ(table.ColumnIndex("kod"), -1);
    // The empty name finds column 3, whose header was cut too short to carry a title.
    EXPECT_EQ(table.ColumnIndex(""), 3);
    EXPECT_EQ(table.ColumnIndex("brak"), -1);

    // The override maps a name to the title of an existing column, here column 2.
    table.setColumnOverrides({{QStringLiteral("WARSTWA"), QStringLiteral("nazwa warstwy")}});
    EXPECT_EQ(table.ColumnIndex("warstwa"), 2); // the key matches in any case
    EXPECT_EQ(table.ColumnIndex("Warstwa"), 2);

    // A header edited later is seen at once.
    grid.setCell(1, 0, QStringLiteral("t    warstwa"));
    // With the alias gone the name can only resolve through the headers, so the answer moves from
    // column 2 to column 1.
    table.setColumnOverrides({});
    EXPECT_EQ(table.ColumnIndex("warstwa"), 1);
}

TEST_F(DefinitionTableTest, DefinitionCellAppliesVariantsOnlyToPerScaleColumnsAndHash)
{
    setTable({"id", "obiekt nadrzędny", "styl linii", "opis", "kolor"},
             {{DefaultAttrId, "", "1;2;3;4", "a;b", "#"}});
    // Index 3 picks the third piece of "1;2;3;4" in "styl linii", while "opis" keeps its "a;b"
    // whole.
    state.ScaleIndex = 3;
    EXPECT_EQ(table.DefinitionCell("styl linii", 2), "3");
    EXPECT_EQ(table.DefinitionCell("Styl linii", 2), "1;2;3;4"); // only the exact name
    EXPECT_EQ(table.DefinitionCell("opis", 2), "a;b");
    EXPECT_EQ(table.DefinitionCell("kolor", 2), "");
    EXPECT_EQ(table.DefinitionCell("brak", 2), "");
    // Two steps meet here: index 3 is past the two variants, so the last one, "#", is picked, and
    // that then reads as empty.
    grid.setCell(2, 2, QStringLiteral("1;#"));
    EXPECT_EQ(table.DefinitionCell("styl linii", 2), "");
}

// A result of 0 means not found, which cannot clash with a hit because row 0 is the header. Ids
// are compared with case, and of the two rows named "A" the first, row 3, wins.
TEST_F(DefinitionTableTest, FindDefinitionRowStartsAtTheRootAndNeverFindsTheWorkingRow)
{
    setTable({"id", "obiekt nadrzędny"}, {{DefaultAttrId}, {"A", DefaultAttrId}, {"A", "x"}});
    EXPECT_EQ(table.FindDefinitionRow(DefaultAttrId), 2);
    EXPECT_EQ(table.FindDefinitionRow("A"), 3);
    EXPECT_EQ(table.FindDefinitionRow(LastAttrId), 0);
    EXPECT_EQ(table.FindDefinitionRow("a"), 0);
}

TEST_F(DefinitionTableTest, ChildRowsFollowTheParentCellsAsTheyChange)
{
    setTable({"id", "obiekt nadrzędny"}, {{DefaultAttrId},
                                          {"12", DefaultAttrId},
                                          {"123", DefaultAttrId},
                                          {"a", "12;123"},
                                          {"b", "123;123"},
                                          {"c", "1;23"}});
    EXPECT_EQ(table.ChildRows("12"), QVector<int>({5}));
    EXPECT_EQ(table.ChildRows("123"), QVector<int>({5, 6})); // listed twice: one row
    EXPECT_EQ(table.ChildRows("1"), QVector<int>({7}));
    // The key is not taken as either of its parts, or row 6 with "123;123" would be returned as
    // well.
    EXPECT_EQ(table.ChildRows("12;123"), QVector<int>({5}));
    EXPECT_TRUE(table.ChildRows("2").isEmpty());
    // The working row changes on every build and is never a child; an edited parent is seen.
    grid.setCell(1, 1, QStringLiteral("12"));
    grid.setCell(1, 7, QStringLiteral("12"));
    EXPECT_EQ(table.ChildRows("12"), QVector<int>({5, 7}));
    // Shrinking to seven rows leaves rows 0 to 6, so the child just found in row 7 must disappear
    // from the answer.
    grid.setRowCount(7);
    EXPECT_EQ(table.ChildRows("12"), QVector<int>({5}));
}

TEST_F(DefinitionTableTest, UndefinedForScaleAndCad)
{
    // "X" lands in row 3, the row that the loop rewrites and queries.
    setTable({"id", "obiekt nadrzędny", "inne atrybuty", "platforma"}, {{DefaultAttrId}, {"X"}});
    struct Case
    {
        const char* flags;
        const char* platforms;
        int kind;
        int scaleIndex;
        bool undefined;
    } cases[] = {
        {"x|1101", "", CadKind::Acad, 3, true},
        {"x|1101", "", CadKind::Acad, 4, false},
        {"x|11", "", CadKind::Acad, 3, false},  // flags too short
        {"x;1101", "", CadKind::Acad, 3, true}, // as read back from the CSV form
        {"|1101", "", CadKind::Acad, 3, false}, // one field: empty pieces do not count
        {"x|1111|USTN", "", CadKind::Acad, 1, true},
        {"x|1111|USTN", "", CadKind::Ustn, 1, false},
        {"x|1111|USTN", ",Ustn,", CadKind::Acad, 1, false}, // the list does not name Acad
        {"x|1111|USTN", ",Ustn,Acad,", CadKind::Acad, 1, true},
        {"x|0000|CAD", "", CadKind::Icad, 1, false}, // the family decides, not the flags
        {"x|0000|CAD", "", CadKind::Ustn7, 1, true},
        {"x|0000|CAD", "", CadKind::TurboCad, 1, false},
        {"", "", CadKind::Acad, 1, false},
    };
    for (const Case& c : cases) {
        // IsUndefinedForScale takes no kind argument, so this object has to live through the whole
        // loop body for the case's kind to apply.
        const ScopedCadKind kind(c.kind);
        state.ScaleIndex = c.scaleIndex;
        grid.setCell(2, 3, QString::fromUtf8(c.flags));
        grid.setCell(3, 3, QString::fromUtf8(c.platforms));
        EXPECT_EQ(table.IsUndefinedForScale(3), c.undefined)
            << c.flags << " / " << c.platforms << " kind " << c.kind << " scale " << c.scaleIndex;
    }
}

} // namespace
