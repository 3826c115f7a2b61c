/*
 * Narrows a sheet in place to one of its numbered parts, and finds the number of the part that
 * holds a point. Both directions number alike, so finding a part and then taking it goes down one
 * level.
 */
#include "tools/sheets/sheetdivision.h"

#include "tools/sheets/mapsheet.h"

#include <algorithm>
#include <cmath>

void TakeQuarter(MapSheet& sheet, int quarter)
{
    // The extents are halved first, so the corner moves by the quarter's own size; X grows north,
    // so the upper quarters add to it.
    sheet.dX /= 2;
    sheet.dY /= 2;
    if (quarter == 1 || quarter == 2)
        sheet.X += sheet.dX;
    if (quarter == 2 || quarter == 4)
        sheet.Y += sheet.dY;
}

bool TakeGridPart(MapSheet& sheet, int n, int part)
{
    if (part < 1 || part > n * n)
        return false;
    sheet.dX /= n;
    sheet.dY /= n;
    // Part 7 of 5 x 5 is row 1, column 1 from the upper-left: the corner moves 3 parts north and 1
    // east.
    sheet.X += (n - 1 - (part - 1) / n) * sheet.dX;
    sheet.Y += ((part - 1) % n) * sheet.dY;
    return true;
}

namespace {

// Row from the top and column from the left of the cell of an n x n division holding the point.
std::pair<int, int> cellAt(const MapSheet& sheet, double X, double Y, OwnedEdge edge, int n)
{
    const double height = sheet.dX / n;
    // Counting down from the top gives a point on a dividing line to the row below it, counting up
    // from the bottom to the row above.
    int row = edge == OwnedEdge::Upper ? int(std::floor((sheet.X + sheet.dX - X) / height))
                                       : n - 1 - int(std::floor((X - sheet.X) / height));
    int column = int(std::floor((Y - sheet.Y) / (sheet.dY / n)));
    // A point on the far edge would fall outside: at the top edge, Lower gives row -1, which
    // becomes 0.
    row = std::clamp(row, 0, n - 1);
    column = std::clamp(column, 0, n - 1);
    return {row, column};
}

} // namespace

int QuarterAt(const MapSheet& sheet, double X, double Y, OwnedEdge edge)
{
    const auto [row, column] = cellAt(sheet, X, Y, edge, 2);
    return 2 * row + column + 1;
}

int TwentyFifthAt(const MapSheet& sheet, double X, double Y, OwnedEdge edge)
{
    const auto [row, column] = cellAt(sheet, X, Y, edge, 5);
    return 5 * row + column + 1;
}
