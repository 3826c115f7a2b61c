// The coordinate tables and their nearest-point search: the first of equally near points wins,
// over the ticked tables in list order, and the grid index answers as the plain scan does.

#include "mainwindow/coordinatetables.h"
#include "mainwindow/tablepointindex.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The point goes to whichever table was appended last, so the order of AppendTable and add calls
// decides each point's table.
void add(CoordinateTables& tables, const char* number, double x, double y, double h,
         const char* code = "")
{
    tables.AddPointToLastTable(QString::fromUtf8(number), QString::fromUtf8(code), x, y, h);
}

// The -1 coordinates are a marker: no point added below has them, so a miss that wrote to its
// outputs would show.
struct Found
{
    bool found = false;
    QString number;
    double x = -1, y = -1, h = -1;
};

// The number works both ways: on entry it limits the search to points with that number, empty
// meaning no limit, and on a hit it holds the found point's number.
Found nearest(const CoordinateTables& tables, double x, double y, double radius,
              bool requireHeight = false, const QString& number = QString())
{
    Found f;
    f.number = number;
    f.found = tables.FindNearestTablePoint(requireHeight, f.number, x, y, radius, f.x, f.y, f.h);
    return f;
}

} // namespace

TEST(CoordinateTables, TheNearestPointOfTheTickedTables)
{
    CoordinateTables tables;
    EXPECT_FALSE(nearest(tables, 0, 0, 1e9).found);
    add(tables, "lost", 0, 0, 0); // no table to take it yet
    tables.AppendTable("a.txt");
    // The code is cut to its first ten characters, as checked below.
    add(tables, "1", 10.0, 10.0, 101.0, "KODDLUZSZYNIZ10");
    // Without a height this point can only be found when none is required.
    add(tables, "2", 11.0, 10.0, MissingValue);
    add(tables, "3", 9.0, 10.0, 103.0);
    add(tables, "6", 20.0, 20.0, 106.0);
    add(tables, "7", 22.0, 20.0, 107.0);
    tables.AppendTable("b.txt");
    add(tables, "4", 10.5, 10.0, 104.0);
    add(tables, "5", 10.0, 10.6, 105.0);
    add(tables, "8", 21.0, 19.0, 108.0);
    // Five, because "lost" was dropped rather than kept for the first table.
    EXPECT_EQ(tables.Table(0).Points.size(), 5u);
    EXPECT_EQ(tables.Table(0).Points[0].Code, "KODDLUZSZY");

    struct Case
    {
        const char* name;
        double x, y, radius;
        bool requireHeight;
        const char* number;
        const char* expected; // nullptr: not found
    };
    // Distances decide each row. From (10.9, 10) point 2 is 0.1 away and point 4 is 0.4, so
    // requiring a height moves the answer to 4. From (21, 20) points 6, 7 and 8 are all exactly
    // 1.0 away, which also shows that the radius is inclusive. Point 5 lies 0.6 from (10, 11.2);
    // the added 1e-9 absorbs floating-point rounding.
    const Case cases[] = {
        {"nearest", 10.9, 10.0, 1.0, false, "", "2"},
        {"a height is required", 10.9, 10.0, 1.0, true, "", "4"},
        {"equally near: the earlier position", 21.0, 20.0, 1.0, false, "", "6"},
        {"equally near: the earlier table", 10.25, 10.0, 1.0, false, "", "1"},
        {"only with that number", 10.0, 10.0, 5.0, false, "5", "5"},
        {"a number is compared whole", 10.0, 10.0, 5.0, false, "55", nullptr},
        {"beyond the radius", 10.0, 11.2, 0.5, false, "", nullptr},
        {"within the radius", 10.0, 11.2, 0.6 + 1e-9, false, "", "5"},
        {"exactly there", 10.5, 10.0, 0.0, false, "", "4"},
    };
    for (const Case& c : cases) {
        const Found f = nearest(tables, c.x, c.y, c.radius, c.requireHeight, QString::fromUtf8(c.number));
        EXPECT_EQ(f.found, c.expected != nullptr) << c.name;
        if (c.expected)
            EXPECT_EQ(f.number, c.expected) << c.name;
        else
            EXPECT_TRUE(f.x == -1 && f.y == -1 && f.h == -1) << c.name << ": outputs unchanged";
    }
    const Found f = nearest(tables, 10.6, 10.0, 1.0);
    EXPECT_EQ(f.number, "4");
    EXPECT_DOUBLE_EQ(f.x, 10.5);
    EXPECT_DOUBLE_EQ(f.y, 10.0);
    EXPECT_DOUBLE_EQ(f.h, 104.0);

    // An unticked table takes no part; ticking it again brings it back.
    tables.SetTicked(1, false);
    // Point 4 is out with its table, leaving point 2 at 0.4 ahead of point 1 at 0.6.
    EXPECT_EQ(nearest(tables, 10.6, 10.0, 1.0).number, "2");
    EXPECT_TRUE(tables.AnyTableTicked());
    tables.SetTicked(0, false);
    EXPECT_FALSE(tables.AnyTableTicked());
    EXPECT_FALSE(nearest(tables, 10.6, 10.0, 1.0).found);
    tables.SetTicked(1, true);
    EXPECT_EQ(nearest(tables, 10.6, 10.0, 1.0).number, "4");
    // The later table goes first so that index 0 still names the other one, which stays unticked
    // and so yields nothing.
    tables.RemoveTable(1);
    EXPECT_FALSE(nearest(tables, 10.6, 10.0, 1.0).found);
    tables.RemoveTable(0);
    EXPECT_FALSE(tables.Exists());
}

TEST(TablePointIndex, AnswersAsTheScanDoes)
{
    // A fixed seed repeats the same points and queries on each run, so a failing query number can
    // be reproduced.
    std::mt19937 random(7);
    // Points on a lattice so that many lie equally far from a place, with repeated numbers,
    // missing heights, far and missing coordinates.
    std::uniform_int_distribution<int> cell(-40, 40);
    TGeoPntList first, second;
    for (int i = 0; i < 3000; ++i) {
        TGeoPnt p;
        // Steps of 0.5 are exact in binary, so equal distances compare as truly equal.
        p.X = 5700000.0 + cell(random) * 0.5;
        p.Y = 6500000.0 + cell(random) * 0.5;
        p.H = i % 7 == 0 ? MissingValue : i;
        // Each number occurs six times among the 3000 points.
        p.Number = QString::number(i % 500);
        if (i % 211 == 0)
            p.X = MissingValue;
        if (i % 307 == 0)
            p.Y = -4000000.0;
        (i % 3 ? first : second).push_back(p);
    }
    const std::vector<const TGeoPntList*> tables = {&first, &second};
    const TablePointIndex index(tables);
    // The range reaches past the lattice, which ends 20 from its centre.
    std::uniform_real_distribution<double> offset(-25.0, 25.0);
    std::uniform_int_distribution<int> coin(0, 5);
    for (int q = 0; q < 4000; ++q) {
        double x = 5700000.0 + offset(random), y = 6500000.0 + offset(random);
        if (q % 2) { // on the lattice
            x = 5700000.0 + cell(random) * 0.5;
            y = 6500000.0 + cell(random) * 0.5;
        }
        if (q % 997 == 0)
            y = MissingValue;
        // The far points lie about 10.5 million away, so only 1e30 takes them in.
        const double radii[] = {0.0, 0.3, 1.0, 10.0, 5000000.0, 1e30, -1.0};
        const double radius = radii[q % 7];
        const bool requireHeight = coin(random) == 0;
        // Numbers from 500 to 599 belong to no point.
        const QString number = coin(random) == 0 ? QString::number(q % 600) : QString();
        const TGeoPnt* scanned = NearestTablePointByScan(tables, requireHeight, number, x, y, radius);
        const TGeoPnt* indexed = index.nearest(requireHeight, number, x, y, radius);
        // Pointers are compared, so among equal points both searches must choose the very same
        // one.
        ASSERT_EQ(indexed, scanned) << "query " << q << " at " << x << ", " << y << " radius " << radius;
    }
}
