// Sheet designations of the five systems: names read into sheets, points named, both ways
// round for random points, the sheets of an area, and the 2000 system's scale against PROJ.

#include "tools/sheets/mapsheet.h"
#include "tools/sheets/pl2000scale.h"
#include "tests/support/projprogram.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <random>

namespace {

struct NameCase
{
    const char* name;
    double X, Y, dX, dY;
    int scale;
    const char* system;
    SheetSystem hint = SheetSystem::Any;
};

void expectSheet(const NameCase& c)
{
    const MapSheet sheet = SheetFromName(QString::fromUtf8(c.name), c.hint);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sheet.Scale, c.scale);
    EXPECT_EQ(sheet.LastSystemName, QString::fromUtf8(c.system));
    if (c.scale == 0)
        return;
    EXPECT_DOUBLE_EQ(sheet.X, c.X);
    EXPECT_DOUBLE_EQ(sheet.Y, c.Y);
    EXPECT_DOUBLE_EQ(sheet.dX, c.dX);
    EXPECT_DOUBLE_EQ(sheet.dY, c.dY);
}

TEST(SheetFromName, ReadsTheDesignationsOfEverySystem)
{
    const NameCase cases[] = {
        // 2000: sheet, quarter, twenty-fifths and their quarters; the length tells a quarter
        // from a twenty-fifth.
        {"7.125.24", 5'545'000, 7'524'000, 5000, 8000, 10000, "2000"},
        {"7.125.24.2", 5'547'500, 7'528'000, 2500, 4000, 5000, "2000"},
        {"7.125.24.07", 5'548'000, 7'525'600, 1000, 1600, 2000, "2000"},
        {"7.125.24.15", 5'547'000, 7'530'400, 1000, 1600, 2000, "2000"},
        {"7.125.24.15.3", 5'547'000, 7'530'400, 500, 800, 1000, "2000"},
        {"7.125.24.15.3.2", 5'547'250, 7'530'800, 250, 400, 500, "2000"},
        {" 7.125.24.1 ", 5'547'500, 7'524'000, 2500, 4000, 5000, "2000"},
        // Shorter than ten characters a fourth part changes nothing: the sheet of row 99.
        {"7.99.24.1", 5'415'000, 7'524'000, 5000, 8000, 10000, "2000"},
        // A quarter code that is none of the four halves the sheet and moves nothing, like "3".
        {"7.125.24.5", 5'545'000, 7'524'000, 2500, 4000, 5000, "2000"},
        {"7.125.24.15.5", 5'547'000, 7'530'400, 500, 800, 1000, "2000"},
        {"7.125.24.15.3.0", 5'547'000, 7'530'400, 250, 400, 500, "2000"},
        {"5.001.00", 4'925'000, 5'332'000, 5000, 8000, 10000, "2000"},
        // Warsaw: the three-value form also takes an "X" typed for "-".
        {"5N12X13O20X21", 17'700, 39'600, 300, 400, 500, "lokalny Warszawa"},
        {"5N12-13O20-21", 17'400, 39'200, 600, 800, 1000, "lokalny Warszawa"},
        {"7S1-4W5-8", -2400, -14'400, 1200, 1600, 2000, "lokalny Warszawa"},
        {"N1-4O1-4", 0, 0, 6000, 8000, 10000, "lokalny Warszawa"},
        {"S1-4W1-4", -6000, -8000, 6000, 8000, 10000, "lokalny Warszawa"},
        {"13n1-10o1-10", 6000, 8000, 3000, 4000, 5000, "lokalny Warszawa"},
        // Gromnik: numbers in blocks of a hundred, a letter for the quarter.
        {"1250", 57'500, 87'200, 500, 800, 1000, "lokalny Gromnik"},
        {"123a", 53'750, 89'600, 250, 400, 500, "lokalny Gromnik"},
        {"123A", 53'750, 89'600, 250, 400, 500, "lokalny Gromnik"},
        {"691", 40'000, 80'000, 500, 800, 1000, "lokalny Gromnik"},
        {"1800d", 45'000, 79'600, 250, 400, 500, "lokalny Gromnik"},
        // Szczecin.
        {"7-1", 30'000, 100'000, 5000, 8000, 10000, "lokalny Szczecin"},
        {"7-01", 30'000, 92'000, 5000, 8000, 10000, "lokalny Szczecin"},
        {"12-03", 55'000, 76'000, 5000, 8000, 10000, "lokalny Szczecin"},
        {"7-01 XII", 32'000, 93'600, 1000, 1600, 2000, "lokalny Szczecin"},
        {"7-01 XII ", 32'000, 93'600, 1000, 1600, 2000, "lokalny Szczecin"},
        {"7-01 XII b", 32'500, 94'400, 500, 800, 1000, "lokalny Szczecin"},
        {"7-1 C", 30'000, 100'000, 2500, 4000, 5000, "lokalny Szczecin"},
        {"7-1 B-05", 34'750, 105'600, 250, 400, 500, "lokalny Szczecin"},
        {"7-1 A-100", 32'500, 103'600, 250, 400, 500, "lokalny Szczecin"},
        // 1965: the digits alone count.
        {"343.124.15", 5'992'000, 3'486'400, 1000, 1600, 2000, "1965"},
        {"3431", 5'980'000, 3'456'000, 20'000, 32'000, 50'000, "1965"},
        {"343.124", 5'990'000, 3'480'000, 5000, 8000, 10000, "1965"},
        {"343.124.3", 5'990'000, 3'480'000, 2500, 4000, 5000, "1965"},
        {"1-00_1", 5'660'000, 4'352'000, 20'000, 32'000, 50'000, "1965"},
        {"599.444.25.44", 600'000, 768'000 - 400, 250, 400, 500, "1965"},
        {"3430", 5'960'000, 3'456'000, 20'000, 32'000, 50'000, "1965"},
        {"3435", 5'960'000, 3'456'000, 20'000, 32'000, 50'000, "1965"},
        {"343.124.15.9", 5'992'000, 3'486'400, 500, 800, 1000, "1965"},
        // A three-digit 1965 sheet is a Gromnik number unless the caller knows better.
        {"343", 47'500, 81'600, 500, 800, 1000, "lokalny Gromnik"},
        {"343", 5'960'000, 3'456'000, 40'000, 64'000, 100'000, "1965", SheetSystem::System1965},
        {"343", 47'500, 81'600, 500, 800, 1000, "lokalny Gromnik", SheetSystem::Gromnik},
        {"7.125.24", 0, 0, 0, 0, 0, "", SheetSystem::System1965},
    };
    for (const NameCase& c : cases)
        expectSheet(c);
}

// A name a system reads only in part, or with a field out of range, is no sheet: never a
// sheet of the scale read so far. Gromnik "0" is a sheet of no place.
TEST(SheetFromName, RefusesWhatItReadsOnlyInPart)
{
    for (const char* name :
         {"", "   ", "7.125.24.l5", "7.99.24.x", "7.125.24.a", "7.125.24.26", "7.125.24.15.x",
          "7.125.24.00", "7.125.24.15.1.2.3", "7.125.124", "7.1250.24", "9.125.24", "0", "1801a", "12E",
          "7-2", "7-001", "4-1", "13-1 A", "7-1 E", "7-1 XXVI", "7-01 XII x", "7-01 XII ab",
          "7-1 B-5", "7-1 B-101", "7-1 Bx", "30N1-2O1-2", "0N1-2O1-2", "5N0-1O1-2", "5N1-3O1-3",
          "6431", "343.124.15.1.2.3", "343.124.26", "0431.1"}) {
        SCOPED_TRACE(name);
        const MapSheet sheet = SheetFromName(QString::fromUtf8(name));
        EXPECT_EQ(sheet.Scale, 0);
        EXPECT_TRUE(sheet.LastSystemName.isEmpty());
    }
}

TEST(SheetNameAt, NamesThePointsSheetInItsSystem)
{
    struct Case
    {
        int scale;
        double X, Y;
        const char* name;
        const char* system;
    };
    const Case cases[] = {
        // Gromnik: the bottom edge of a block lies in its last row.
        {1000, 40'000, 80'000, "691", "lokalny Gromnik"},
        {1000, 45'000, 80'000, "391", "lokalny Gromnik"},
        {1000, 54'999.9, 80'000.1, "1", "lokalny Gromnik"},
        {500, 40'250, 80'400, "691b", "lokalny Gromnik"},
        {500, 40'100, 80'100, "691c", "lokalny Gromnik"},
        {1000, 56'000, 80'100, "1271", "lokalny Gromnik"},
        {1000, 38'000, 88'100, "931", "lokalny Gromnik"},
        {2000, 40'000, 80'000, "", "lokalny Gromnik"},
        {1000, 38'000, 80'100, "", ""},
        // 2000.
        {10000, 5'547'100, 7'530'500, "7.125.24", "2000/7"},
        {5000, 5'547'100, 7'530'500, "7.125.24.4", "2000/7"},
        {2000, 5'547'100, 7'530'500, "7.125.24.15", "2000/7"},
        {1000, 5'547'100, 7'530'500, "7.125.24.15.3", "2000/7"},
        {500, 5'547'100, 7'530'500, "7.125.24.15.3.3", "2000/7"},
        {250, 5'547'100, 7'530'500, "", "2000/7"},
        {10000, 5'547'100, 7'300'000, "", "2000/7"},
        // 1965, a scale it has no sheets of giving the 1:500 form.
        {2000, 5'992'500, 3'487'000, "343.124.15", "1965/3"},
        {100'000, 5'992'500, 3'487'000, "343", "1965/3"},
        {50'000, 5'992'500, 3'487'000, "343.1", "1965/3"},
        {5000, 5'992'500, 3'487'000, "343.124.4", "1965/3"},
        {250, 5'992'500, 3'487'000, "343.124.1532", "1965/3"},
        {500, 5'992'500, 3'487'000, "343.124.1532", "1965/3"},
        {1000, 999'000, 130'000, "500.111.071", "1965/5"},
        // Outside every system.
        {1000, 3'000'000, 3'000'000, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 %3").arg(c.scale).arg(c.X, 0, 'f', 1).arg(c.Y, 0, 'f', 1).toStdString());
        const SheetDesignation designation = SheetNameAt(c.scale, c.X, c.Y);
        EXPECT_EQ(designation.name, QString::fromUtf8(c.name));
        EXPECT_EQ(designation.LastSystemName, QString::fromUtf8(c.system));
    }
}

// Every name a point gets is read back into a sheet of that scale that holds the point.
TEST(SheetNameAt, NamesReadBackToTheSheetThatHoldsThePoint)
{
    struct Region
    {
        double minX, maxX, minY, maxY;
        std::vector<int> scales;
    };
    const std::vector<int> scales2000{10000, 5000, 2000, 1000, 500};
    const std::vector<int> scales1965{100'000, 50'000, 25'000, 10'000, 5000, 2000, 1000, 500};
    const Region regions[] = {
        {37'500, 56'750, 78'800, 104'800, {1000, 500}},
        {5'210'000, 6'090'000, 5'340'000, 5'660'000, scales2000},
        {5'210'000, 6'090'000, 6'340'000, 6'660'000, scales2000},
        {5'210'000, 6'090'000, 7'340'000, 7'660'000, scales2000},
        {5'210'000, 6'090'000, 8'340'000, 8'590'000, scales2000},
        {5'841'000, 6'159'000, 3'265'000, 3'728'000, scales1965},
        {5'424'000, 5'800'000, 3'520'000, 3'878'000, scales1965},
        {5'642'000, 5'974'000, 4'431'000, 4'769'000, scales1965},
        {5'281'000, 5'665'000, 4'411'000, 4'859'000, scales1965},
        {600'001, 999'999, 128'000, 767'999, scales1965},
    };
    std::mt19937 random(20240515);
    int named = 0;
    for (const Region& region : regions) {
        std::uniform_real_distribution<double> x(region.minX, region.maxX), y(region.minY, region.maxY);
        for (int i = 0; i < 400; ++i) {
            const double X = x(random), Y = y(random);
            for (const int scale : region.scales) {
                const SheetDesignation designation = SheetNameAt(scale, X, Y);
                if (designation.name.isEmpty())
                    continue;
                ++named;
                const MapSheet sheet = SheetFromName(designation.name, SheetSystemOf(designation));
                ASSERT_EQ(sheet.Scale, scale) << designation.name.toStdString();
                ASSERT_TRUE(sheet.contains(X, Y))
                    << designation.name.toStdString() << " " << X << " " << Y;
            }
        }
    }
    EXPECT_GT(named, 10 * 400 * 4);
}

TEST(SheetNamesInArea, ListsEverySheetOfTheAreaOnce)
{
    // A 1:10 000 sheet of the 2000 system holds 20 x 20 sheets of 1:500.
    const QStringList sheets = SheetNamesInArea(500, 5'545'010, 7'524'010, 5'549'990, 7'531'990);
    EXPECT_EQ(sheets.size(), 400);
    EXPECT_EQ(QSet<QString>(sheets.begin(), sheets.end()).size(), 400);
    EXPECT_EQ(sheets.front(), "7.125.24.21.3.3");
    for (const QString& name : sheets)
        EXPECT_TRUE(name.startsWith("7.125.24.")) << name.toStdString();
    // Corners given either way round.
    EXPECT_EQ(SheetNamesInArea(500, 5'549'990, 7'531'990, 5'545'010, 7'524'010), sheets);

    // Gromnik sheets 1 to 20: a name inside another ("1" in "11") is a sheet of its own.
    const QStringList gromnik = SheetNamesInArea(1000, 54'100, 80'100, 54'900, 87'900);
    QStringList expected;
    for (int n = 11; n <= 20; ++n)
        expected.append(QString::number(n));
    for (int n = 1; n <= 10; ++n)
        expected.append(QString::number(n));
    EXPECT_EQ(gromnik, expected);

    // Each random point of the area lies in a listed sheet.
    const QStringList area = SheetNamesInArea(2000, 5'990'300, 3'470'500, 5'996'700, 3'491'100);
    const QSet<QString> listed(area.begin(), area.end());
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(5'990'300, 5'996'700), y(3'470'500, 3'491'100);
    for (int i = 0; i < 500; ++i) {
        const QString name = SheetNameAt(2000, x(random), y(random)).name;
        EXPECT_TRUE(listed.contains(name)) << name.toStdString();
    }
    EXPECT_EQ(area.size(), 7 * 13);
}

// A sheet is listed when its common part with the rectangle has an area: one that only touches
// an edge is not, in every system and on every side.
TEST(SheetNamesInArea, ListsTheSheetsSharingAnAreaWithTheRectangle)
{
    struct Case
    {
        const char* what;
        int scale;
        double X1, Y1, X2, Y2;
        QStringList names;
    };
    // 2000 system, 1:1000: sheet 6.176.21.21.3 from 5 800 000, 6 500 000, 500 x 800.
    const double x = 5'800'000, y = 6'500'000;
    // 1965 system, 1:2000: sheet 343.124.15 from 5 992 000, 3 486 400, 1000 x 1600.
    const double u = 5'992'000, v = 3'486'400;
    // Gromnik, 1:1000: sheet 1 from 54 500, 80 000, 500 x 800.
    const double g = 54'500, h = 80'000;
    const Case cases[] = {
        {"2000: the sheet's own edges", 1000, x, y, x + 500, y + 800, {"6.176.21.21.3"}},
        {"2000: inside", 1000, x + 100, y + 100, x + 400, y + 700, {"6.176.21.21.3"}},
        {"2000: touching from the north", 1000, x + 500, y, x + 900, y + 800, {"6.176.21.21.1"}},
        {"2000: touching from the south", 1000, x - 400, y, x, y + 800, {"6.175.21.01.1"}},
        {"2000: touching from the east", 1000, x, y + 800, x + 500, y + 1200, {"6.176.21.21.4"}},
        {"2000: across the north edge", 1000, x + 400, y + 100, x + 600, y + 700, {"6.176.21.21.3", "6.176.21.21.1"}},
        {"2000: across the east edge", 1000, x + 100, y + 700, x + 400, y + 900, {"6.176.21.21.3", "6.176.21.21.4"}},
        {"2000: across the west edge", 1000, x + 100, y - 100, x + 400, y + 100, {"6.176.20.25.4", "6.176.21.21.3"}},
        {"2000: across the corner", 1000, x + 400, y + 700, x + 600, y + 900,
         {"6.176.21.21.3", "6.176.21.21.4", "6.176.21.21.1", "6.176.21.21.2"}},
        {"1965: the sheet's own edges", 2000, u, v, u + 1000, v + 1600, {"343.124.15"}},
        {"1965: touching from the south", 2000, u - 1000, v, u, v + 1600, {"343.124.20"}},
        {"1965: across the north edge", 2000, u + 500, v + 100, u + 1500, v + 1500, {"343.124.15", "343.124.10"}},
        {"1965: across the east edge", 2000, u + 100, v + 1500, u + 900, v + 1700, {"343.124.15", "343.213.11"}},
        {"Gromnik: the sheet's own edges", 1000, g, h, g + 500, h + 800, {"1"}},
        {"Gromnik: touching from the north", 1000, g + 500, h, g + 900, h + 800, {"1291"}},
        {"Gromnik: across the east edge", 1000, g + 100, h + 700, g + 400, h + 900, {"1", "2"}},
        {"Gromnik: across the south edge", 1000, g - 100, h + 100, g + 100, h + 700, {"11", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SheetNamesInArea(c.scale, c.X1, c.Y1, c.X2, c.Y2), c.names);
        EXPECT_EQ(SheetCountInArea(c.scale, c.X1, c.Y1, c.X2, c.Y2), c.names.size());
    }
}

// A sheet that a system's or zone's bound cuts is listed when the rectangle reaches its part on
// the system's side, though its centre lies where the system names nothing; where two zones
// overlap a sheet has a name in each.
TEST(SheetNamesInArea, ListsASheetCutByABoundFromTheSideTheSystemReaches)
{
    struct Case
    {
        const char* what;
        int scale;
        double X1, Y1, X2, Y2;
        QStringList names;
    };
    const Case cases[] = {
        // Gromnik names up to X 56 750, sheet 1261 runs from 56 500 to 57 000.
        {"Gromnik, inside the named part", 1000, 56'510, 80'100, 56'740, 80'700, {"1261"}},
        {"Gromnik, across the bound", 1000, 56'600, 80'100, 56'900, 80'700, {"1261"}},
        // Zone 3 of the 1965 system ends at Y 3 729 000, in sheet 347.123 (Y 3 728 000 to 3 736 000).
        {"1965 zone 3, inside the named part", 10000, 5'990'500, 3'728'100, 5'994'500, 3'728'900, {"347.123"}},
        {"1965 zone 3, across the bound", 10000, 5'990'500, 3'726'000, 5'994'500, 3'740'000, {"347.114", "347.123"}},
        // Zones 1 and 2 overlap north of X 5 641 000, where zone 2 is tried first.
        {"1965 zones 1 and 2", 10000, 5'640'500, 4'497'000, 5'644'500, 4'503'000, {"102.343", "282.343"}},
        // Zone 5 of the 2000 system ends at Y 6 000 000, halfway across its column 83.
        {"2000 zone 5", 10000, 5'800'100, 5'996'100, 5'804'900, 5'999'900, {"5.176.83"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SheetNamesInArea(c.scale, c.X1, c.Y1, c.X2, c.Y2), c.names);
        for (const QString& name : c.names) {
            const MapSheet sheet = SheetFromName(name);
            EXPECT_EQ(sheet.Scale, c.scale) << name.toStdString();
            EXPECT_TRUE(sheet.X < std::max(c.X1, c.X2) && sheet.X + sheet.dX > std::min(c.X1, c.X2) &&
                        sheet.Y < std::max(c.Y1, c.Y2) && sheet.Y + sheet.dY > std::min(c.Y1, c.Y2))
                << name.toStdString() << " shares an area with the rectangle";
        }
    }
}

// The sheets of a range are counted from its extents; past the limit none is named.
TEST(SheetNamesInArea, AnAreaOfTooManySheetsIsCountedAndNotListed)
{
    // Zone 7 of the 2000 system at 1:500: 3600 rows of 250 m and 2000 columns of 400 m.
    EXPECT_EQ(SheetCountInArea(500, 5'200'000, 7'332'000, 6'100'000, 8'132'000), 3600LL * 2000);
    EXPECT_TRUE(SheetNamesInArea(500, 5'200'000, 7'332'000, 6'100'000, 8'132'000).isEmpty());
    // A range from a stray element at 0,0 to a town.
    EXPECT_GT(SheetCountInArea(1000, 0, 0, 5'548'000, 7'530'000), kMostSheetsInArea);
    EXPECT_TRUE(SheetNamesInArea(1000, 0, 0, 5'548'000, 7'530'000).isEmpty());
    // 100 x 100 sheets of 1:500 are listed whole.
    const QStringList limit = SheetNamesInArea(500, 5'545'000, 7'524'000, 5'545'000 + 100 * 250, 7'524'000 + 100 * 400);
    EXPECT_EQ(limit.size(), kMostSheetsInArea);
    EXPECT_EQ(SheetCountInArea(500, 5'545'000, 7'524'000, 5'545'000 + 100 * 250, 7'524'000 + 100 * 400 + 1), 10'100);
    EXPECT_EQ(SheetCountInArea(500, 1, 1, 1, 2), 0) << "an empty rectangle";
}

TEST(SheetNamesInArea, GivesNothingForAnEmptyAreaOrAScaleOfNoSheets)
{
    EXPECT_TRUE(SheetNamesInArea(0, 5'545'010, 7'524'010, 5'549'990, 7'531'990).isEmpty());
    EXPECT_TRUE(SheetNamesInArea(-500, 5'545'010, 7'524'010, 5'549'990, 7'531'990).isEmpty());
    EXPECT_TRUE(SheetNamesInArea(500, 5'545'010, 7'524'010, 5'545'010, 7'531'990).isEmpty());
    EXPECT_TRUE(SheetNamesInArea(250, 5'545'010, 7'524'010, 5'549'990, 7'531'990).isEmpty());
    EXPECT_TRUE(SheetNamesInArea(500, 3'000'000, 3'000'000, 3'000'100, 3'000'100).isEmpty());
}

TEST(ShortSheetName, KeepsOnlyTheLastPartOfANameWithTheSameStem)
{
    EXPECT_EQ(ShortSheetName("7.125.24.15", "7.125.24.14"), "15");
    EXPECT_EQ(ShortSheetName("7.125.25.1", "7.125.24.1"), "7.125.25.1");
    EXPECT_EQ(ShortSheetName("691", "692"), "691");
    EXPECT_EQ(ShortSheetName("7.125.24.15", "7.125"), "7.125.24.15");
}

// The local scale of the 2000 system is PROJ's scale of the projection (EPSG 2176 to 2179)
// within 1e-7, over each zone, and the reduced area follows it.
TEST(ReduceAreaPL2000, FollowsTheProjectionsScale)
{
    if (QStandardPaths::findExecutable("proj").isEmpty())
        GTEST_SKIP() << "PROJ is not installed";
    std::mt19937 random(2000);
    for (int zone = 5; zone <= 8; ++zone) {
        // The zone's projection as PROJ defines EPSG 2171 + zone, its datum terms left out.
        QStringList projection;
        for (const QString& term : RunProjProgram("projinfo", {"-o", "PROJ", "-q", QStringLiteral("EPSG:%1").arg(2171 + zone)}, {})
                                       .split(u' ', Qt::SkipEmptyParts)) {
            if (!term.startsWith("+towgs84") && !term.startsWith("+type") && !term.startsWith("+no_defs"))
                projection.append(term.trimmed());
        }
        ASSERT_TRUE(projection.contains(QStringLiteral("+proj=tmerc"))) << projection.join(' ').toStdString();
        ASSERT_TRUE(projection.contains(QStringLiteral("+lon_0=%1").arg(zone * 3)));
        std::uniform_real_distribution<double> north(5'450'000, 6'070'000), east(-140'000, 140'000);
        std::vector<std::pair<double, double>> points;
        QStringList lines;
        for (int i = 0; i < 50; ++i) {
            points.emplace_back(north(random), zone * 1'000'000 + 500'000 + east(random));
            lines.append(QStringLiteral("%1 %2").arg(points.back().second, 0, 'f', 3).arg(points.back().first, 0, 'f', 3));
        }
        const QString geographic = RunProjProgram("invproj", QStringList{"-f", "%.12f"} + projection, lines);
        const QString verbose =
            RunProjProgram("proj", QStringList{"-V"} + projection, geographic.split(u'\n', Qt::SkipEmptyParts));
        static const QRegularExpression parallel(QStringLiteral("Parallel scale \\(k\\) : ([0-9.]+)"));
        std::vector<double> scales;
        for (auto match = parallel.globalMatch(verbose); match.hasNext();)
            scales.push_back(match.next().captured(1).toDouble());
        ASSERT_EQ(scales.size(), points.size()) << verbose.left(400).toStdString();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto [X, Y] = points[i];
            EXPECT_NEAR(ScaleFactorPL2000(zone, X, Y), scales[i], 1e-7) << zone << " " << X << " " << Y;
            const double area = 12'345.0;
            EXPECT_NEAR(ReduceAreaPL2000(zone, X, Y, area), area * (2 - scales[i] * scales[i]),
                        area * 1e-7);
        }
    }
}

} // namespace
