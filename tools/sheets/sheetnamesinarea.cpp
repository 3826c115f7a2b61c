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

} // namespace

// The sheets of one scale tile the plane of a system, and the tilings of its zones coincide:
// one sheet found at the rectangle gives the tiling, and every tile the rectangle touches is
// named once from its centre.
QStringList SheetNamesInArea(int scale, double X1, double Y1, double X2, double Y2)
{
    QStringList names;
    if (scale <= 0 || X1 == X2 || Y1 == Y2)
        return names;
    const double minX = std::min(X1, X2), maxX = std::max(X1, X2);
    const double minY = std::min(Y1, Y2), maxY = std::max(Y1, Y2);
    const std::optional<MapSheet> tile = tileNear(scale, minX, minY, maxX, maxY);
    if (!tile)
        return names;
    const auto index = [](double value, double origin, double size) {
        return qint64(std::floor((value - origin) / size));
    };
    const qint64 firstRow = index(minX, tile->X, tile->dX), lastRow = index(maxX, tile->X, tile->dX);
    const qint64 firstColumn = index(minY, tile->Y, tile->dY);
    const qint64 lastColumn = index(maxY, tile->Y, tile->dY);
    QSet<QString> seen;
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        for (qint64 column = firstColumn; column <= lastColumn; ++column) {
            const QString name = SheetNameAt(scale, tile->X + (row + 0.5) * tile->dX,
                                             tile->Y + (column + 0.5) * tile->dY)
                                     .name;
            if (!name.isEmpty() && !seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    }
    return names;
}
