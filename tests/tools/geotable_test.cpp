// The point table component over a string grid and over a list in memory.

#include "tools/pointtable/geotable.h"

#include "common/geopnt.h"
#include "common/ovgrid.h"
#include "common/scripteddialogservice.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace {

// Exercises one table interface over two stores, the rows of a grid and a list in memory. A table
// needs its type, for a grid also the grid itself, and then activation before it takes points;
// after that AddPoint writes, and GetPoint or the First/Next cursor reads back. Indices start at 1
// in both stores. Point gathers what GetPoint hands out through its reference arguments, so whole
// tables can be compared.
struct Point
{
    QString number, code;
    double x = 0, y = 0, h = 0;
};

// First and Next move the table's own cursor, hence the cast; the caller's table is left standing
// at its end. Indices for which GetPoint returns 0 are skipped, so an empty table gives an empty
// list. GetPoint takes h, y, x, the reverse of AddPoint's x, y, h.
std::vector<Point> walk(const TGeoTable& constTable)
{
    TGeoTable& table = const_cast<TGeoTable&>(constTable);
    std::vector<Point> points;
    table.First();
    do {
        Point p;
        if (table.GetPoint(table.CurrentIndex(), p.number, p.h, p.y, p.x, p.code))
            points.push_back(p);
    } while (table.Next());
    return points;
}

} // namespace

// Every type gets the same grid, so a refusal comes from the type or the inactive state and not
// from a lack of storage. Inactive tables answer -1, false and 0.
TEST(GeoTable, OnlyAnActiveGridOrMemoryTableHoldsPoints)
{
    TOvGrid grid;
    for (const TGeoTableType type :
         {TGeoTableType::gttFile, TGeoTableType::gttOvGrid, TGeoTableType::gttDB,
          TGeoTableType::gttBinFile, TGeoTableType::gttBinFileGNSS, TGeoTableType::gttMemory}) {
        TGeoTable table;
        table.GeoTableType = type;
        table.setOvGrid(&grid);
        EXPECT_EQ(table.Count(), -1);
        EXPECT_FALSE(table.AddPoint("1", "", 1, 2, 3));
        QString number, code;
        double x, y, h;
        EXPECT_EQ(table.GetPoint(1, number, h, y, x, code), 0);
        table.SetActive(true);
        const bool holds = type == TGeoTableType::gttOvGrid || type == TGeoTableType::gttMemory;
        EXPECT_EQ(table.AddPoint("1", "", 1, 2, 3), holds) << int(type);
        EXPECT_EQ(table.Count() >= 1, holds) << int(type);
    }
}

TEST(GeoTable, AMemoryTableWalksItsPointsInOrderAndCutsLongNumbers)
{
    TGeoTable table;
    table.GeoTableType = TGeoTableType::gttMemory;
    table.SetActive(true);
    // Starts as true to prove that AddPoint clears it. The flag speaks of the number only: the
    // code is shortened to 10 characters here and the flag still comes back false.
    bool cut = true;
    EXPECT_TRUE(table.AddPoint("1", "KOD_DLUGI_123", 10, 20, 30, &cut));
    EXPECT_FALSE(cut);
    EXPECT_FALSE(table.AddPoint("", "x", 0, 0, 0)); // no number, no point
    EXPECT_TRUE(table.AddPoint("2", "B", 11, 21, MissingValue));
    EXPECT_TRUE(table.AddPoint("123456789012345678901234", "C", 12, 22, 32, &cut));
    EXPECT_TRUE(cut);
    const std::vector<Point> points = walk(table);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].code, "KOD_DLUGI_");
    EXPECT_DOUBLE_EQ(points[0].x, 10);
    EXPECT_DOUBLE_EQ(points[0].y, 20);
    EXPECT_DOUBLE_EQ(points[0].h, 30);
    EXPECT_EQ(points[1].h, MissingValue);
    EXPECT_EQ(points[2].number, "12345678901234567890");
    // The refused point without a number used up no index, so the third stored point has index 3.
    EXPECT_EQ(table.Points()[2].Index, 3);
    QString number, code;
    double x, y, h;
    EXPECT_EQ(table.GetPoint(0, number, h, y, x, code), 0);
    EXPECT_EQ(table.GetPoint(4, number, h, y, x, code), 0);
}

TEST(GeoTable, AGridTakesPointsIntoTheirColumnsByTitle)
{
    TOvGrid grid;
    TOvGridModel& g = grid.gridModel();
    g.setColCount(5);
    g.setRowCount(3);
    g.setNaglowek({"t    Numer", "f3   X", "f3   Y", "f3   Z", "t    Kod"});
    g.setRowCells(1, {"7", "1", "2", "3", "A"});
    TGeoTable table;
    table.GeoTableType = TGeoTableType::gttOvGrid;
    table.setOvGrid(&grid);
    table.SetActive(true);
    EXPECT_EQ(table.Count(), 2); // every row below the titles, the empty one too

    // A known number overwrites its row instead of adding a second one, and the f3 columns store
    // three decimals, 1.5 as "1.500".
    EXPECT_TRUE(table.AddPoint("7", "B", 1.5, 2.5, 3.5)); // the row of its number
    EXPECT_EQ(table.LastRow(), 1);
    EXPECT_TRUE(table.AddPoint("8", "C", 4, 5, 6)); // the first empty row
    EXPECT_EQ(table.LastRow(), 2);
    EXPECT_TRUE(table.AddPoint("9", "D", 7, 8, 9)); // a row added
    EXPECT_EQ(table.LastRow(), 3);
    EXPECT_EQ(g.rowCells(1), QStringList({"7", "1.500", "2.500", "3.500", "B"}));
    EXPECT_EQ(g.rowCells(3), QStringList({"9", "7.000", "8.000", "9.000", "D"}));

    // An empty row or cell is a missing value, not a point at 0.
    g.setRowCells(2, {"10", "4", "", "", ""});
    // The coordinates start at 0 so that a MissingValue found afterwards must have been written by
    // GetPoint.
    QString number, code;
    double x = 0, y = 0, h = 0;
    EXPECT_EQ(table.GetPoint(2, number, h, y, x, code), 1);
    EXPECT_DOUBLE_EQ(x, 4);
    EXPECT_EQ(y, MissingValue);
    EXPECT_EQ(h, MissingValue);
}

TEST(GeoTable, AGridWithoutANumberColumnStillTakesCodesAndCoordinates)
{
    TOvGrid grid;
    TOvGridModel& g = grid.gridModel();
    g.setColCount(4);
    // One title row and one empty row, so the second point has to make the grid grow.
    g.setRowCount(2);
    g.setNaglowek({"f3   X", "f3   Y", "f3   H", "t    Code"});
    TGeoTable table;
    table.GeoTableType = TGeoTableType::gttOvGrid;
    table.setOvGrid(&grid);
    table.SetActive(true);
    EXPECT_TRUE(table.AddPoint("1", "K", 1, 2, 3));
    EXPECT_TRUE(table.AddPoint("1", "L", 4, 5, 6)); // no number to find: the next empty row
    EXPECT_EQ(g.rowCells(1), QStringList({"1.000", "2.000", "3.000", "K"}));
    EXPECT_EQ(g.rowCells(2), QStringList({"4.000", "5.000", "6.000", "L"}));
}

TEST(GeoTable, TheTableForgetsAGridThatIsGone)
{
    TGeoTable table;
    table.GeoTableType = TGeoTableType::gttOvGrid;
    {
        // The grid dies at the end of this block while the table lives on, still active; the table
        // must drop its pointer by itself.
        TOvGrid grid;
        table.setOvGrid(&grid);
        table.SetActive(true);
        EXPECT_GT(table.Count(), 0);
    }
    EXPECT_EQ(table.OvGrid(), nullptr);
    EXPECT_EQ(table.Count(), -1);
    EXPECT_FALSE(table.AddPoint("1", "", 1, 2, 3));
}

TEST(GeoTable, PointsComeFromAPointFileAndCutNumbersAreReported)
{
    Sandbox sandbox;
    ScriptedDialogService dialogs;
    ScopedDialogService scoped(dialogs);
    // Both 21-digit numbers shorten to the same 20 digits, yet the count of 3 below shows that a
    // memory table keeps points with equal numbers.
    const QString file = sandbox.writeFile("pkt.txt", "1 10 20 30 A\r\n"
                                                      "123456789012345678901 11 21 31 B\r\n"
                                                      "123456789012345678902 12 22 32 B\r\n");
    TGeoTable table;
    table.GeoTableType = TGeoTableType::gttMemory;
    table.SetActive(true);
    // Queued before loading, because the warning about shortened numbers asks for its answer
    // during the call.
    dialogs.answerMessage(mrOk);
    EXPECT_EQ(table.LoadFromPointBase(file), 1);
    EXPECT_EQ(table.Count(), 3);
    const MessageRequest* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->text.contains("2 punktów")) << warning->text.toStdString();
    EXPECT_TRUE(dialogs.problems().isEmpty());
    // A file that does not exist also returns 1 and leaves the earlier points in place, so the
    // count, not the result, shows whether anything was read.
    EXPECT_EQ(table.LoadFromPointBase(sandbox.root() + "/brak.txt"), 1); // nothing there
    EXPECT_EQ(table.Count(), 3);
}
