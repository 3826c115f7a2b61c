/*
 * Exercises TOvGridModel without a view: the text shown for a cell, looking up titles, changing
 * rows and columns, the search for an empty row, and reformatting after an edit. Row 0 holds the
 * column headers, each beginning with a five-character code that decides how the cells below are
 * shown, followed by the title. The row and column operations act on the current cell, so the
 * tests set that first, then compare the cells along with the current position, marks, widths and
 * callbacks that have to stay in step with them.
 */
#include "common/ovgridmodel.h"

#include <gtest/gtest.h>

namespace {

// Column 0 of every row, joined by "|": the shape of a one-letter-per-row fixture.
QString column(const TOvGridModel& grid, int col = 0)
{
    QStringList cells;
    for (int row = 0; row < grid.rowCount(); ++row)
        cells.append(grid.cell(col, row));
    return cells.join(u'|');
}

// One character per row, header included, so the position in the string is the row number: "..xx"
// means that rows 2 and 3 are marked.
QString marks(const TOvGridModel& grid)
{
    QString text;
    for (int row = 0; row < grid.rowCount(); ++row)
        text += grid.RowSelected(row) ? u'x' : u'.';
    return text;
}

// Header "H", rows "a", "b", "c" in column 0 and "A", "B", "C" in column 1.
struct LetterGrid
{
    // The header of column 1 is left at its default, "t    ". The callbacks capture this object's
    // address to count their calls, so a fixture must not be copied or moved.
    LetterGrid()
    {
        grid.setCell(0, 0, QStringLiteral("H"));
        for (int row = 1; row < 4; ++row) {
            grid.setCell(0, row, QString(QChar(u'a' + row - 1)));
            grid.setCell(1, row, QString(QChar(u'A' + row - 1)));
        }
        grid.OnInsRow = [this](TOvGridModel*) { ++inserted; };
        grid.OnDelRow = [this](TOvGridModel*) { ++deleted; };
    }

    TOvGridModel grid{2, 4};
    int inserted = 0;
    int deleted = 0;
};

} // namespace

TEST(OvGridModel, CreatedEmptyEveryColumnIsText)
{
    const TOvGridModel grid(3, 2);
    EXPECT_EQ(grid.Naglowek(), QStringList({"t    ", "t    ", "t    "}));
    // Rows are counted from the header, so row 1 is the first data row.
    EXPECT_EQ(grid.row(), 1) << "the header row is never current while there is another";
    EXPECT_EQ(TOvGridModel(0, 0).rowCount(), 2) << "a header and one data row at least";
}

TEST(OvGridModel, DisplayTextFollowsTheColumnsCode)
{
    struct Case
    {
        const char* header;
        const char* cell;
        const char* shown;
    };
    // Both "." and "," are read as the decimal sign, and spaces and a trailing unit are ignored:
    // "1 234,5 zł" gives 1234,50. Halves here go to the even digit, so 7.25 becomes 7,2 and 2.5
    // becomes 2, but 3,5 becomes 4. Text that is no number shows as zero, an empty cell stays
    // empty, -0.4 rounds to 0 without a minus sign, and an unknown code such as "q2" leaves the
    // text alone.
    const Case cases[] = {
        {"f2   cena", "1.5", "1,50"}, {"f2   cena", "1 234,5 zł", "1234,50"},
        {"f2   cena", "abc", "0,00"}, {"f2   cena", "", ""},
        {"X3   X", "5", "5,000"},     {"z1   H", "7.25", "7,2"},
        {"y0   Y", "7,6", "8"},       {"f    bez cyfry", "2.5", "2"},
        {"i    ilość", "2.5", "2"},   {"i    ilość", "3,5", "4"},
        {"i    ilość", "-0.4", "0"},  {"t    opis", "1.5", "1.5"},
        {"", "1.5", "1.5"},           {"q2   inny", "1.5", "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " / " + c.cell);
        TOvGridModel grid(1, 2);
        grid.setCell(0, 0, QString::fromUtf8(c.header));
        grid.setCell(0, 1, QString::fromUtf8(c.cell));
        EXPECT_EQ(grid.DspStr(0, 1), QString::fromUtf8(c.shown));
    }

    TOvGridModel grid(2, 2);
    // "f2z l" fills the five places of the code, so the title starts at "N".
    grid.setNaglowek({"f2z lNazwa", "abc"});
    EXPECT_EQ(grid.DspStr(0, 0), "Nazwa");
    EXPECT_EQ(grid.DspStr(1, 0), "") << "a header shorter than its code has no title";
}

TEST(OvGridModel, ColumnsAreFoundByTitleIgnoringCase)
{
    TOvGridModel grid(4, 2);
    grid.setNaglowek({"t   lid", "t    opis", "t    Łuk", "t    opis"});
    EXPECT_EQ(grid.ColIndexByTitle("OPIS"), 1) << "the first of two";
    // Ignoring case has to work for Polish letters too, not just for ASCII.
    EXPECT_EQ(grid.ColIndexByTitle("łUK"), 2);
    EXPECT_EQ(grid.ColIndexByTitle("t    opis"), -1) << "the code is not part of the title";
    EXPECT_EQ(grid.ColIndexByTitle("kod"), -1);
}

TEST(OvGridModel, RowsAreInsertedDeletedAndDuplicatedAtTheCurrentRow)
{
    struct Case
    {
        const char* name;
        int row;
        void (TOvGridModel::*operation)();
        const char* column;
        int current;
        int inserted;
        int deleted;
    };
    // The new row takes the place of the current one, which moves down: inserting at row 3 gives
    // "H|a|b||c" and row 3 is now the empty one. After deleting the last row the current row falls
    // back to 2. Duplicating counts as one insertion, and clearing calls neither callback.
    const Case cases[] = {
        {"insert", 2, &TOvGridModel::InsRow, "H|a||b|c", 2, 1, 0},
        {"insert on the last row", 3, &TOvGridModel::InsRow, "H|a|b||c", 3, 1, 0},
        {"delete", 2, &TOvGridModel::DelRow, "H|a|c", 2, 0, 1},
        {"delete the last row", 3, &TOvGridModel::DelRow, "H|a|b", 2, 0, 1},
        {"duplicate", 2, &TOvGridModel::DupeRow, "H|a|b|b|c", 2, 1, 0},
        {"clear", 2, &TOvGridModel::ClearRow, "H|a||c", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetterGrid fixture;
        TOvGridModel& grid = fixture.grid;
        grid.setRow(c.row);
        (grid.*c.operation)();
        EXPECT_EQ(column(grid), c.column);
        EXPECT_EQ(grid.row(), c.current);
        EXPECT_EQ(fixture.inserted, c.inserted);
        EXPECT_EQ(fixture.deleted, c.deleted);
    }

    LetterGrid fixture;
    // With a header and one data row left, deleting would break the minimum of two rows, so the
    // row is emptied and OnDelRow is not called.
    fixture.grid.setRowCount(2);
    fixture.grid.DelRow();
    EXPECT_EQ(column(fixture.grid), "H|");
    EXPECT_EQ(column(fixture.grid, 1), "t    |") << "a grid of two rows is only emptied";
    EXPECT_EQ(fixture.deleted, 0);
}

TEST(OvGridModel, RowMarksMoveWithTheirRows)
{
    LetterGrid fixture;
    TOvGridModel& grid = fixture.grid;
    grid.InvertRowSelection(3);
    grid.setRow(2);
    grid.InvertRowSelection();
    EXPECT_TRUE(grid.RowSelected());
    EXPECT_EQ(marks(grid), "..xx");

    // The insertion at row 1 moves b and c, and their marks, to rows 3 and 4. Deleting row 3 then
    // removes b with its mark, and c arrives at row 3 still marked.
    grid.setRow(1);
    grid.InsRow();
    EXPECT_EQ(marks(grid), "...xx");
    grid.setRow(3);
    grid.DelRow();
    EXPECT_EQ(marks(grid), "...x");
    EXPECT_EQ(column(grid), "H||a|c");
    grid.InvertRowSelection(3);
    EXPECT_EQ(marks(grid), "....");
}

TEST(OvGridModel, ColumnsAreInsertedDeletedAndDuplicatedWithTheirWidths)
{
    auto make = [] {
        auto grid = std::make_unique<TOvGridModel>(3, 2);
        grid->setRowCells(0, {"t    a", "t    b", "t    c"});
        grid->setRowCells(1, {"1", "2", "3"});
        // Widths of 10, 20 and 30 make it visible which column each width went with.
        for (int col = 0; col < 3; ++col)
            grid->setColWidth(col, 10 * (col + 1));
        grid->setCol(1);
        return grid;
    };
    auto widths = [](const TOvGridModel& grid) {
        QStringList list;
        for (int col = 0; col < grid.colCount(); ++col)
            list.append(QString::number(grid.colWidth(col)));
        return list.join(u' ');
    };

    auto grid = make();
    grid->InsCol("t   lnowa");
    EXPECT_EQ(grid->Naglowek(), QStringList({"t    a", "t   lnowa", "t    b", "t    c"}));
    EXPECT_EQ(grid->rowCells(1), QStringList({"1", "", "2", "3"}));
    // The new column at index 1 has the width of 20 that the column it pushed aside had.
    EXPECT_EQ(widths(*grid), "10 20 20 30");

    grid = make();
    grid->DupeCol();
    EXPECT_EQ(grid->rowCells(1), QStringList({"1", "2", "2", "3"}));
    EXPECT_EQ(grid->cell(1, 0), "t    b");
    EXPECT_EQ(grid->col(), 1);

    grid = make();
    // Column 2 is the last, so deleting it leaves the current column out of range until it is
    // brought back to 1.
    grid->setCol(2);
    grid->DelCol();
    EXPECT_EQ(grid->rowCells(1), QStringList({"1", "2"}));
    EXPECT_EQ(widths(*grid), "10 20");
    EXPECT_EQ(grid->col(), 1) << "the current column stays inside the grid";

    TOvGridModel single(1, 2);
    single.setCell(0, 1, "x");
    single.DelCol();
    EXPECT_EQ(single.colCount(), 1);
    EXPECT_EQ(single.cell(0, 1), "") << "the only column is emptied, not removed";
    // The title is emptied too, unlike DelRow on a two-row grid, which keeps the header.
    EXPECT_EQ(single.cell(0, 0), "");
}

TEST(OvGridModel, GoToTheFirstEmptyRow)
{
    struct Case
    {
        const char* name;
        QStringList column0; // rows 1..n
        QStringList column1;
        bool rowIndexDisplay;
        bool allowExpand;
        bool result;
        int row;
        int rowCount;
    };
    // The target is the row after the last filled one: with "a", "", "b" in rows 1 to 3 it is row
    // 4, not the gap at row 2. When the last row is filled, allowExpand adds one row; without it
    // the call returns false and the current row stays as it was.
    const Case cases[] = {
        {"after the last filled row", {"a", "", "b", "", ""}, {}, false, false, true, 4, 6},
        {"a gap is not used", {"", "a", ""}, {}, false, false, true, 3, 4},
        {"an empty grid starts at row 1", {"", ""}, {}, false, false, true, 1, 3},
        {"a full grid grows", {"a", "b"}, {}, false, true, true, 3, 4},
        {"a full grid without growing", {"a", "b"}, {}, false, false, false, 2, 3},
        {"the second column counts", {"", ""}, {"x", ""}, false, false, true, 2, 3},
        {"row numbers do not count", {"1", "2", "3"}, {"x", "", ""}, true, false, true, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOvGridModel grid(2, int(c.column0.size()) + 1);
        grid.RowIndexDisplay = c.rowIndexDisplay;
        for (int i = 0; i < c.column0.size(); ++i) {
            grid.setCell(0, i + 1, c.column0[i]);
            // value(i) gives an empty string beyond the end of the list, so cases that leave
            // column1 out get an empty second column.
            grid.setCell(1, i + 1, c.column1.value(i));
        }
        // Starting from row 2 makes the move to row 1 in the empty grid visible.
        grid.setRow(2);
        EXPECT_EQ(grid.GoTo1stEmptyRow(c.allowExpand), c.result);
        EXPECT_EQ(grid.row(), c.row);
        EXPECT_EQ(grid.rowCount(), c.rowCount);
    }
}

TEST(OvGridModel, LeavingAnEditedCellOfAZColumnReformatsIt)
{
    TOvGridModel grid(3, 3);
    grid.setNaglowek({"f2z rcena", "f2   bez", "t z  tekst"});
    // SetEditText stores the text as a user's edit, and SelectCell moves away from the cell.
    // Reformatting needs both: an edit noted for the cell and a "z" in its column's code.
    grid.SetEditText(0, 1, "1,5");
    EXPECT_EQ(grid.cell(0, 1), "1,5") << "kept as typed while the cell is current";
    grid.SelectCell(0, 2);
    EXPECT_EQ(grid.cell(0, 1), "1,50");
    EXPECT_EQ(grid.row(), 2);

    grid.SetEditText(1, 1, "2.5");
    grid.SelectCell(1, 2);
    EXPECT_EQ(grid.cell(1, 1), "2.5") << "no \"z\" in the code";

    // setCell changes the text without counting as an edit, so leaving the cell keeps 3.25 even
    // though its column has a "z".
    grid.setCell(0, 2, "3.25");
    grid.SelectCell(0, 1);
    EXPECT_EQ(grid.cell(0, 2), "3.25") << "only a cell the user edited";

    grid.SetEditText(0, 2, "");
    grid.SelectCell(0, 1);
    EXPECT_EQ(grid.cell(0, 2), "") << "an emptied cell stays empty";

    // The insertion at row 1 pushes "7" down to row 2. A remembered position would now point to
    // the wrong cell, so the edit is dropped and "7" does not become 7,00.
    grid.SetEditText(0, 1, "7");
    grid.InsRow();
    grid.SelectCell(0, 2);
    EXPECT_EQ(grid.cell(0, 2), "7") << "the edited cell is forgotten when rows move";
}

TEST(OvGridModel, CellsOutsideTheGridAreEmptyAndIgnored)
{
    TOvGridModel grid(2, 2);
    grid.setCell(5, 5, "x");
    grid.setCell(-1, 0, "x");
    EXPECT_EQ(grid.cell(5, 5), "");
    EXPECT_EQ(grid.cell(-1, 0), "");
    // Positions outside the grid are moved to the nearest valid one: row 99 to the last row, 1,
    // and column -3 to 0.
    grid.setRow(99);
    grid.setCol(-3);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 0);
}
