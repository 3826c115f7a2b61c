#include "tools/sheets/mapsheet.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A sheet of the scale near the rectangle: its corners and its centre are tried.
std::optional<MapSheet> tileNear(int scale, double minX, double minY, double maxX, double maxY)
{
    const double points[][2] = {{minX, minY}, {minX, maxY}, {maxX, minY}, {maxX, maxY},
                                {(minX + maxX) / 2, (minY + maxY) / 2}};
    for (const auto& point : points) {
        const SheetDesignation designation = SheetNameAt(scale, point[0], point[1]);
        if (designation.name.isEmpty())
            continue;
        const MapSheet sheet = SheetFromName(designation.name, SheetSystemOf(designation));
        if (sheet.Scale > 0 && sheet.dX > 0 && sheet.dY > 0)
            return sheet;
    }
    return std::nullopt;
}

// The places of the tiling that share an area with a rectangle, rows along X and columns along Y
// counted from the tile's corner.
struct TileSpan
{
    MapSheet tile;
    double firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;

    double count() const { return (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1); }
};

std::optional<TileSpan> spanOf(int scale, double X1, double Y1, double X2, double Y2)
{
    if (scale <= 0 || X1 == X2 || Y1 == Y2)
        return std::nullopt;
    for (const double v : {X1, Y1, X2, Y2})
        if (!std::isfinite(v))
            return std::nullopt;
    const double minX = std::min(X1, X2), maxX = std::max(X1, X2);
    const double minY = std::min(Y1, Y2), maxY = std::max(Y1, Y2);
    const std::optional<MapSheet> tile = tileNear(scale, minX, minY, maxX, maxY);
    if (!tile)
        return std::nullopt;
    // A sheet that only touches the rectangle's edge shares no area with it; the slack keeps
    // an edge computed a hair off the sheet's own from counting the neighbour.
    constexpr double kSlack = 1e-9;
    const auto first = [](double value, double origin, double size) {
        return std::floor((value - origin) / size + kSlack);
    };
    const auto last = [](double value, double origin, double size) {
        return std::ceil((value - origin) / size - kSlack) - 1;
    };
    TileSpan span{*tile};
    span.firstRow = first(minX, tile->X, tile->dX);
    span.lastRow = std::max(span.firstRow, last(maxX, tile->X, tile->dX));
    span.firstColumn = first(minY, tile->Y, tile->dY);
    span.lastColumn = std::max(span.firstColumn, last(maxY, tile->Y, tile->dY));
    return span;
}

} // namespace

qint64 SheetCountInArea(int scale, double X1, double Y1, double X2, double Y2)
{
    const std::optional<TileSpan> span = spanOf(scale, X1, Y1, X2, Y2);
    if (!span)
        return 0;
    // Far beyond any limit a caller sets, and still a whole number.
    return qint64(std::min(span->count(), 1e18));
}

// The sheets of one scale tile the plane of a system, and the tilings of its zones coincide:
// one sheet found at the rectangle gives the tiling, and every tile the rectangle covers is
// named once from its centre.
QStringList SheetNamesInArea(int scale, double X1, double Y1, double X2, double Y2)
{
    QStringList names;
    const std::optional<TileSpan> span = spanOf(scale, X1, Y1, X2, Y2);
    if (!span || span->count() > kMostSheetsInArea)
        return names;
    const MapSheet& tile = span->tile;
    QSet<QString> seen;
    for (double row = span->firstRow; row <= span->lastRow; ++row) {
        for (double column = span->firstColumn; column <= span->lastColumn; ++column) {
            const QString name =
                SheetNameAt(scale, tile.X + (row + 0.5) * tile.dX, tile.Y + (column + 0.5) * tile.dY).name;
            if (!name.isEmpty() && !seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    }
    return names;
}
