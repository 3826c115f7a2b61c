#include "tools/sheets/mapsheet.h"

#include "tools/sheets/sheetsystems.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

struct Extent
{
    double minX, minY, maxX, maxY;
};

// The bound lines of every system, each once, in ascending order.
const SheetBoundLines& boundLines()
{
    static const SheetBoundLines lines = [] {
        SheetBoundLines all;
        AddGromnikBoundLines(all);
        Add2000BoundLines(all);
        Add1965BoundLines(all);
        for (std::vector<double>* values : {&all.X, &all.Y}) {
            std::sort(values->begin(), values->end());
            values->erase(std::unique(values->begin(), values->end()), values->end());
        }
        return all;
    }();
    return lines;
}

// low, the lines strictly between low and high, and high.
std::vector<double> cutAt(const std::vector<double>& lines, double low, double high)
{
    std::vector<double> cuts{low};
    for (auto it = std::upper_bound(lines.begin(), lines.end(), low); it != lines.end() && *it < high; ++it)
        cuts.push_back(*it);
    cuts.push_back(high);
    return cuts;
}

// The parts of an area between the systems' bound lines, row by row from the south-west.
// Within a part every point is named in one system, in one tiling of its sheets.
template <class Visit>
void forEachPart(const Extent& area, Visit&& visit)
{
    const std::vector<double> xs = cutAt(boundLines().X, area.minX, area.maxX);
    const std::vector<double> ys = cutAt(boundLines().Y, area.minY, area.maxY);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j)
            visit(Extent{xs[i], ys[j], xs[i + 1], ys[j + 1]});
}

// The sheet of the scale that holds a point, read back from its name.
std::optional<MapSheet> sheetAt(int scale, double X, double Y)
{
    const SheetDesignation designation = SheetNameAt(scale, X, Y);
    if (designation.name.isEmpty())
        return std::nullopt;
    const MapSheet sheet = SheetFromName(designation.name, SheetSystemOf(designation));
    if (sheet.Scale > 0 && sheet.dX > 0 && sheet.dY > 0)
        return sheet;
    return std::nullopt;
}

// A sheet of the scale in the area: its corners and centre are tried, then the centre of each
// part, for an area that a system's bound cuts.
std::optional<MapSheet> tileNear(int scale, const Extent& area)
{
    const double points[][2] = {{area.minX, area.minY}, {area.minX, area.maxY}, {area.maxX, area.minY},
                                {area.maxX, area.maxY}, {(area.minX + area.maxX) / 2, (area.minY + area.maxY) / 2}};
    for (const auto& point : points)
        if (const std::optional<MapSheet> sheet = sheetAt(scale, point[0], point[1]))
            return sheet;
    std::optional<MapSheet> found;
    forEachPart(area, [&](const Extent& part) {
        if (!found)
            found = sheetAt(scale, (part.minX + part.maxX) / 2, (part.minY + part.maxY) / 2);
    });
    return found;
}

// The places of a tiling that share an area with a rectangle, rows along X and columns along Y
// counted from the tile's corner.
struct TileSpan
{
    MapSheet tile;
    double firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;

    double count() const { return (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1); }
};

TileSpan spanIn(const MapSheet& tile, const Extent& area)
{
    // A sheet that only touches the rectangle's edge shares no area with it; the slack keeps
    // an edge computed a hair off the sheet's own from counting the neighbour.
    constexpr double kSlack = 1e-9;
    const auto first = [](double value, double origin, double size) {
        return std::floor((value - origin) / size + kSlack);
    };
    const auto last = [](double value, double origin, double size) {
        return std::ceil((value - origin) / size - kSlack) - 1;
    };
    TileSpan span{tile};
    span.firstRow = first(area.minX, tile.X, tile.dX);
    span.lastRow = std::max(span.firstRow, last(area.maxX, tile.X, tile.dX));
    span.firstColumn = first(area.minY, tile.Y, tile.dY);
    span.lastColumn = std::max(span.firstColumn, last(area.maxY, tile.Y, tile.dY));
    return span;
}

std::optional<Extent> areaOf(int scale, double X1, double Y1, double X2, double Y2)
{
    if (scale <= 0 || X1 == X2 || Y1 == Y2)
        return std::nullopt;
    for (const double v : {X1, Y1, X2, Y2})
        if (!std::isfinite(v))
            return std::nullopt;
    return Extent{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

std::optional<TileSpan> spanOf(int scale, const Extent& area)
{
    const std::optional<MapSheet> tile = tileNear(scale, area);
    if (!tile)
        return std::nullopt;
    return spanIn(*tile, area);
}

// A name found in a part of a sheet, placed by the sheet's corner and the part's centre.
struct PlacedName
{
    double sheetX, sheetY, X, Y;
    QString name;
};

} // namespace

qint64 SheetCountInArea(int scale, double X1, double Y1, double X2, double Y2)
{
    const std::optional<Extent> area = areaOf(scale, X1, Y1, X2, Y2);
    const std::optional<TileSpan> span = area ? spanOf(scale, *area) : std::nullopt;
    if (!span)
        return 0;
    // Far beyond any limit a caller sets, and still a whole number.
    return qint64(std::min(span->count(), 1e18));
}

// The rectangle is cut along the systems' bounds; each part is tiled by the sheets of the
// system it lies in, and every sheet is named from the centre of its common part with the part
// of the rectangle, so that a sheet a bound cuts is named from the side the system reaches.
QStringList SheetNamesInArea(int scale, double X1, double Y1, double X2, double Y2)
{
    QStringList names;
    const std::optional<Extent> area = areaOf(scale, X1, Y1, X2, Y2);
    const std::optional<TileSpan> whole = area ? spanOf(scale, *area) : std::nullopt;
    if (!whole || whole->count() > kMostSheetsInArea)
        return names;
    std::vector<PlacedName> found;
    forEachPart(*area, [&](const Extent& part) {
        const std::optional<MapSheet> tile =
            sheetAt(scale, (part.minX + part.maxX) / 2, (part.minY + part.maxY) / 2);
        if (!tile)
            return;
        const TileSpan span = spanIn(*tile, part);
        for (double row = span.firstRow; row <= span.lastRow; ++row) {
            for (double column = span.firstColumn; column <= span.lastColumn; ++column) {
                const double sheetX = tile->X + row * tile->dX, sheetY = tile->Y + column * tile->dY;
                const double X = (std::max(sheetX, part.minX) + std::min(sheetX + tile->dX, part.maxX)) / 2;
                const double Y = (std::max(sheetY, part.minY) + std::min(sheetY + tile->dY, part.maxY)) / 2;
                QString name = SheetNameAt(scale, X, Y).name;
                if (!name.isEmpty())
                    found.push_back({sheetX, sheetY, X, Y, std::move(name)});
            }
        }
    });
    std::stable_sort(found.begin(), found.end(), [](const PlacedName& a, const PlacedName& b) {
        return std::tie(a.sheetX, a.sheetY, a.X, a.Y) < std::tie(b.sheetX, b.sheetY, b.X, b.Y);
    });
    QSet<QString> seen;
    for (const PlacedName& placed : found) {
        if (!seen.contains(placed.name)) {
            seen.insert(placed.name);
            names.append(placed.name);
        }
    }
    return names;
}
