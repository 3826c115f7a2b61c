// Codes for table points from the points of the map: a drawn point with a code less than 8 mm
// away gives it, each table point listed once per code with "all codes".

#include "model/drawncodes.h"

#include <gtest/gtest.h>

namespace {

TGeoPnt pnt(const char* number, double x, double y, const char* code)
{
    return {x, y, 0.0, QString::fromUtf8(code), QString::fromUtf8(number)};
}

QStringList listed(const TGeoPntList& points)
{
    QStringList out;
    for (const TGeoPnt& p : points)
        out << p.Number + u':' + p.Code;
    return out;
}

} // namespace

TEST(AssignCodesFromDrawing, NearDrawnPointsGiveTheirCodes)
{
    const TGeoPntList drawn = {
        pnt("d1", 100.0, 200.0079, "A"),  // 7.9 mm from table point 1
        pnt("d2", 100.0, 199.992, "B"),   // 8 mm: too far
        pnt("d3", 100.001, 200.0, "A12"), // "A1" is no part of "A12"
        pnt("d4", 100.0, 200.0, ""),      // no code: gives none
        pnt("d5", MissingValue, 200.0, "M"),
        pnt("d6", 300.0, 300.0, "A1"),
        pnt("d7", 300.0, 300.001, "B"),
        pnt("d8", 300.0, 300.002, "A1"),  // a code once
    };
    struct Case
    {
        const char* name;
        bool keep, all;
        QStringList expected;
    };
    const Case cases[] = {
        {"first code", false, false, {"1:A", "2:", "3:A1", "4:"}},
        {"kept codes", true, false, {"1:A", "2:K", "3:A1", "4:"}},
        {"every code", false, true, {"1:A", "1:A12", "2:", "3:A1", "3:B", "4:"}},
        {"kept and every code", true, true, {"1:A", "1:A12", "2:K", "3:A1", "3:B", "4:"}},
    };
    for (const Case& c : cases) {
        TGeoPntList table = {pnt("1", 100.0, 200.0, ""), pnt("2", 500.0, 500.0, "K"),
                             pnt("3", 300.0, 300.0, ""), pnt("4", MissingValue, MissingValue, "")};
        AssignCodesFromDrawing(drawn, table, c.keep, c.all);
        EXPECT_EQ(listed(table), c.expected) << c.name;
    }
}

TEST(AssignCodesFromDrawing, ALineAndASymbolAtOnePointListItTwice)
{
    // A line vertex of code A and a symbol of code B at the table point, met in that order.
    const TGeoPntList drawn = {pnt("1", 5.0, 5.0, "A"), pnt("2", 5.0, 5.0, "B")};
    TGeoPntList table = {{5.0, 5.0, 12.5, "", "7"}};
    AssignCodesFromDrawing(drawn, table, false, true);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(listed(table), QStringList({"7:A", "7:B"}));
    for (const TGeoPnt& p : table) {
        EXPECT_EQ(p.X, 5.0);
        EXPECT_EQ(p.Y, 5.0);
        EXPECT_EQ(p.H, 12.5);
    }
}
