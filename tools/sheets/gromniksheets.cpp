// Sheets of the Gromnik local system: numbers 1 to 1800 of 1:1000 sheets in blocks of one
// hundred (ten rows of ten from the upper-left), a letter A to D for a quarter at 1:500.

#include "tools/sheets/sheetdivision.h"
#include "tools/sheets/sheetsystems.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double blockSheetX = 500.0;
constexpr double blockSheetY = 800.0;

struct Block
{
    int last; // the block holds the numbers up to this one
    double top;
    double left;
};

constexpr Block blocks[] = {
    {100, 55'000, 80'000},   {200, 55'000, 88'000},   {300, 55'000, 96'000},
    {400, 50'000, 80'000},   {500, 50'000, 88'000},   {600, 50'000, 96'000},
    {700, 45'000, 80'000},   {800, 45'000, 88'000},   {900, 45'000, 96'000},
    {1000, 40'000, 88'000},  {1100, 40'000, 96'000},  {1300, 60'000, 80'000},
    {1400, 50'000, 104'000}, {1500, 45'000, 104'000}, {1600, 60'000, 88'000},
    {1700, 55'000, 72'000},  {1800, 50'000, 72'000},
};

// A block of the point: the number before its first sheet, and its bottom and left edges.
struct BlockAt
{
    int base;
    double bottom;
    double left;
};

// The area of the 3 x 3 blocks from 40 000, 80 000 and, past it, the blocks at its edges.
constexpr double kInnerBottom = 40'000, kInnerTop = 55'000, kInnerLeft = 80'000, kInnerRight = 104'000;
constexpr double kNone = 1e300;
struct Edge
{
    double minX, maxX, minY, maxY;
    BlockAt block;
};
constexpr Edge edges[] = {
    {55'000, 56'750, 80'000, 88'000, {1200, 55'000, 80'000}},
    {55'000, 56'750, 88'000, 96'000, {1500, 55'000, 88'000}},
    {45'000, 50'000, -kNone, 80'000, {1700, 45'000, 72'000}},
    {50'000, 55'000, -kNone, 80'000, {1600, 50'000, 72'000}},
    {40'000, 45'000, 104'000, kNone, {1400, 40'000, 104'000}},
    {45'000, 50'000, 104'000, kNone, {1300, 45'000, 104'000}},
    {-kNone, 40'000, 88'000, 96'000, {900, 35'000, 88'000}},
    {-kNone, 40'000, 96'000, 104'000, {1000, 35'000, 96'000}},
};
// The points the system names at all.
constexpr double kAreaBottom = 37'500, kAreaTop = 56'750, kAreaLeft = 78'800, kAreaRight = 104'800;

std::optional<BlockAt> blockAt(double X, double Y)
{
    if (X >= kInnerBottom && X < kInnerTop && Y >= kInnerLeft && Y < kInnerRight) {
        const int up = int(std::floor((X - 40'000) / 5000));
        const int across = int(std::floor((Y - 80'000) / 8000));
        return BlockAt{(2 - up) * 300 + across * 100, 40'000.0 + up * 5000, 80'000.0 + across * 8000};
    }
    for (const Edge& edge : edges) {
        if (X >= edge.minX && X < edge.maxX && Y >= edge.minY && Y < edge.maxY)
            return edge.block;
    }
    return std::nullopt;
}

} // namespace

SheetReading ReadGromnikSheet(const QString& name, MapSheet& sheet)
{
    const QString upper = name.toUpper();
    if (upper.isEmpty() || upper.size() > 5 || upper.contains(u'.'))
        return SheetReading::NotOfSystem;
    const QChar last = upper.back();
    const bool quarter = last >= u'A' && last <= u'D';
    const QString number = quarter ? upper.chopped(1) : upper;
    const std::optional<int> n = SheetField(number, 0, 1800);
    if (!n)
        return SheetReading::NotOfSystem;
    if (*n == 0)
        return SheetReading::Invalid;
    const Block* block = std::find_if(std::begin(blocks), std::end(blocks),
                                      [&](const Block& b) { return *n <= b.last; });
    const int inBlock = (*n - 1) % 100;
    MapSheet read{block->top - (inBlock / 10 + 1) * blockSheetX, block->left + inBlock % 10 * blockSheetY,
                  blockSheetX, blockSheetY, 1000, QStringLiteral("lokalny Gromnik")};
    if (quarter) {
        TakeQuarter(read, last.unicode() - u'A' + 1);
        read.Scale = 500;
    }
    sheet = read;
    return SheetReading::Read;
}

std::optional<SheetDesignation> GromnikSheetNameAt(int scale, double X, double Y)
{
    if (!(X >= kAreaBottom && X <= kAreaTop && Y >= kAreaLeft && Y < kAreaRight))
        return std::nullopt;
    const std::optional<BlockAt> block = blockAt(X, Y);
    if (!block)
        return std::nullopt;
    // One floor for the block and its rows, so that a point on a sheet's bottom edge lies in
    // that sheet, never in a tenth row of the block.
    const int up = std::clamp(int(std::floor((X - block->bottom) / blockSheetX)), 0, 9);
    const int across = std::clamp(int(std::floor((Y - block->left) / blockSheetY)), 0, 9);
    SheetDesignation designation{QString::number(block->base + (9 - up) * 10 + across + 1),
                                 QStringLiteral("lokalny Gromnik")};
    if (scale == 1000)
        return designation;
    if (scale != 500)
        return SheetDesignation{QString(), designation.LastSystemName};
    const MapSheet sheet{block->bottom + up * blockSheetX, block->left + across * blockSheetY, blockSheetX, blockSheetY,
                         1000, {}};
    designation.name += QChar(u'a' + QuarterAt(sheet, X, Y, OwnedEdge::Lower) - 1);
    return designation;
}

void AddGromnikBoundLines(SheetBoundLines& lines)
{
    lines.addX({kAreaBottom, kAreaTop, kInnerBottom, kInnerTop});
    lines.addY({kAreaLeft, kAreaRight, kInnerLeft, kInnerRight});
    // The edges of the blocks inside are edges of their sheets.
    for (const Edge& edge : edges) {
        lines.addX({edge.minX, edge.maxX});
        lines.addY({edge.minY, edge.maxY});
    }
}
