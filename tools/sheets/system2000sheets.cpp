// Sheets of the 2000 system: z.rrr.cc at 1:10 000 (zone, row from 4 920 000 m north, column
// from 332 000 m east of the zone's false origin), then a quarter (1:5000), or a twenty-fifth
// (1:2000) with its quarter (1:1000) and the quarter of that (1:500).

#include "tools/sheets/sheetdivision.h"
#include "tools/sheets/sheetsystems.h"

#include <cmath>

namespace {

constexpr double originX = 4'920'000.0;
constexpr double originY = 332'000.0;
constexpr double sheetX = 5000.0;
constexpr double sheetY = 8000.0;
constexpr int kAnyCode = 999'999'999;
// The points the system names, and the zones 5 to 8, a million metres of Y each.
constexpr double kSystemSouth = 5'200'000.0, kSystemNorth = 6'100'000.0;
constexpr double kSystemWest = 5'000'000.0, kSystemEast = 8'600'000.0;
constexpr int kColumns = 100;

} // namespace

SheetReading Read2000Sheet(const QString& name, MapSheet& sheet)
{
    if (name.size() <= 5 || name[0] < u'5' || name[0] > u'8' || name[1] != u'.')
        return SheetReading::NotOfSystem;
    QString packed = name;
    packed.remove(u' ');
    const QStringList parts = packed.split(u'.');
    if (parts.size() < 3 || parts.size() > 6)
        return SheetReading::NotOfSystem;
    const int zone = name[0].digitValue();
    const std::optional<int> row = SheetField(parts[1], 0, 999);
    const std::optional<int> column = SheetField(parts[2], 0, 99);
    if (!row || !column)
        return SheetReading::NotOfSystem;
    MapSheet read{originX + *row * sheetX, zone * 1'000'000.0 + originY + *column * sheetY,
                  sheetX, sheetY, 10000, QStringLiteral("2000")};
    // Quarter codes other than 1 to 4 are read too (as the lower-left quarter).
    for (int i = 3; i < parts.size(); ++i)
        if (!SheetField(parts[i], 0, kAnyCode))
            return SheetReading::NotOfSystem;
    // The length of the whole name decides the level of the fourth part: ten characters make it
    // a quarter (z.rrr.cc.q), more a twenty-fifth with its quarters; a shorter name, as
    // "7.99.24.1", stays the 1:10 000 sheet.
    if (parts.size() == 4 && name.size() == 10) {
        TakeQuarter(read, *SheetField(parts[3], 0, kAnyCode));
        read.Scale = 5000;
    } else if (parts.size() >= 4 && name.size() > 10) {
        const std::optional<int> part = SheetField(parts[3], 1, 25);
        if (!part)
            return SheetReading::NotOfSystem;
        TakeTwentyFifth(read, *part);
        read.Scale = 2000;
        for (int i = 4; i < parts.size(); ++i) {
            TakeQuarter(read, *SheetField(parts[i], 0, kAnyCode));
            read.Scale /= 2;
        }
    }
    sheet = read;
    return SheetReading::Read;
}

std::optional<SheetDesignation> Sheet2000NameAt(int scale, double X, double Y)
{
    if (!(X > kSystemSouth && X < kSystemNorth && Y > kSystemWest && Y < kSystemEast))
        return std::nullopt;
    const int zone = int(std::floor(Y / 1'000'000.0));
    SheetDesignation designation{QString(), QStringLiteral("2000/%1").arg(zone)};
    const int row = int(std::floor((X - originX) / sheetX));
    const int column = int(std::floor((Y - zone * 1'000'000.0 - originY) / sheetY));
    // East of the zone's last column and west of its first there are no sheets.
    if (column < 0 || column >= kColumns || row > 999)
        return designation;
    if (scale != 10000 && scale != 5000 && scale != 2000 && scale != 1000 && scale != 500)
        return designation;
    MapSheet sheet{originX + row * sheetX, zone * 1'000'000.0 + originY + column * sheetY, sheetX,
                   sheetY, 10000, {}};
    QString name = QStringLiteral("%1.%2.%3")
                       .arg(zone)
                       .arg(row, 3, 10, QLatin1Char('0'))
                       .arg(column, 2, 10, QLatin1Char('0'));
    if (scale == 5000) {
        name += u'.' + QString::number(QuarterAt(sheet, X, Y, OwnedEdge::Lower));
    } else if (scale < 10000) {
        const int part = TwentyFifthAt(sheet, X, Y, OwnedEdge::Lower);
        name += QStringLiteral(".%1").arg(part, 2, 10, QLatin1Char('0'));
        TakeTwentyFifth(sheet, part);
        for (int level = 2000; level > scale; level /= 2) {
            const int quarter = QuarterAt(sheet, X, Y, OwnedEdge::Lower);
            name += u'.' + QString::number(quarter);
            TakeQuarter(sheet, quarter);
        }
    }
    designation.name = name;
    return designation;
}

void Add2000BoundLines(SheetBoundLines& lines)
{
    lines.addX({kSystemSouth, kSystemNorth});
    lines.addY({kSystemWest, kSystemEast});
    for (int zone = 5; zone <= 8; ++zone) {
        const double start = zone * 1'000'000.0;
        lines.addY({start, start + originY, start + originY + kColumns * sheetY});
    }
}
