// Sheets of the 1965 system: zone digit, row and column of a 1:100 000 sheet, then quarters
// down to 1:10 000, and either a quarter (1:5000) or a twenty-fifth (1:2000) with its quarter
// (1:1000) and the quarter of that (1:500). Rows, quarters and parts count from the top.

#include "tools/sheets/sheetdivision.h"
#include "tools/sheets/sheetsystems.h"

#include <array>
#include <cmath>

namespace {

constexpr double zoneSheetX = 40'000.0;
constexpr double zoneSheetY = 64'000.0;
constexpr double kUnbounded = 1e300;

struct Zone
{
    int digit;
    double top;
    double left;
    // The zone's own bounds, open; the fifth zone has none beyond its sheets.
    double minX, maxX, minY, maxY;
};

// In the order the zones are tried for a point.
constexpr std::array<Zone, 5> zones{{
    {3, 6'160'000, 3'264'000, 5'840'000, 6'160'000, 3'260'000, 3'729'000},
    {4, 5'800'000, 3'520'000, 5'423'000, 5'811'000, 3'510'000, 3'879'000},
    {2, 6'000'000, 4'352'000, 5'641'000, 5'975'000, 4'430'000, 4'770'000},
    {1, 5'680'000, 4'352'000, 5'280'000, 5'666'000, 4'410'000, 4'860'000},
    {5, 1'000'000, 128'000, -kUnbounded, kUnbounded, -kUnbounded, kUnbounded},
}};

const Zone* zoneOfDigit(int digit)
{
    for (const Zone& zone : zones) {
        if (zone.digit == digit)
            return &zone;
    }
    return nullptr;
}

} // namespace

SheetReading Read1965Sheet(const QString& name, MapSheet& sheet)
{
    QString code = name;
    code.remove(u'.').remove(u'_').remove(u'-');
    if (code.size() < 3 || code.size() > 10)
        return SheetReading::NotOfSystem;
    for (const QChar c : code) {
        if (!c.isDigit() || c.unicode() > 127)
            return SheetReading::NotOfSystem;
    }
    const Zone* zone = zoneOfDigit(code[0].digitValue());
    if (!zone)
        return SheetReading::Invalid;
    auto digit = [&code](int i) { return code[i].digitValue(); };
    MapSheet read{zone->top - (digit(1) + 1) * zoneSheetX, zone->left + digit(2) * zoneSheetY, zoneSheetX,
                  zoneSheetY, 100'000, QStringLiteral("1965")};
    // Quarters of 1:100 000, 1:50 000 and 1:25 000, and the quarter of 1:10 000 that is 1:5000.
    const int quarters = code.size() == 7 ? 4 : std::min<int>(int(code.size()) - 3, 3);
    constexpr int quarterScales[] = {50'000, 25'000, 10'000, 5000};
    for (int i = 0; i < quarters; ++i) {
        TakeQuarter(read, digit(3 + i));
        read.Scale = quarterScales[i];
    }
    if (code.size() >= 8) {
        if (!TakeTwentyFifth(read, code.mid(6, 2).toInt()))
            return SheetReading::Invalid;
        read.Scale = 2000;
        for (int i = 8; i < code.size(); ++i) {
            TakeQuarter(read, digit(i));
            read.Scale /= 2;
        }
    }
    sheet = read;
    return SheetReading::Read;
}

std::optional<SheetDesignation> Sheet1965NameAt(int scale, double X, double Y)
{
    for (const Zone& zone : zones) {
        const double g = zone.top - X;
        const double h = Y - zone.left;
        // Ten rows and ten columns of 1:100 000 sheets: the zone's far edges belong to no sheet.
        if (!(g >= 0 && g < 10 * zoneSheetX && h >= 0 && h < 10 * zoneSheetY && X > zone.minX &&
              X < zone.maxX && Y > zone.minY && Y < zone.maxY))
            continue;
        const int row = int(std::floor(g / zoneSheetX));
        const int column = int(std::floor(h / zoneSheetY));
        MapSheet sheet{zone.top - (row + 1) * zoneSheetX, zone.left + column * zoneSheetY, zoneSheetX, zoneSheetY,
                       100'000, {}};
        QString name = QStringLiteral("%1%2%3").arg(zone.digit).arg(row).arg(column);
        const auto quarter = [&] {
            const int q = QuarterAt(sheet, X, Y, OwnedEdge::Upper);
            TakeQuarter(sheet, q);
            return QString::number(q);
        };
        const QString system = QStringLiteral("1965/%1").arg(zone.digit);
        if (scale == 100'000)
            return SheetDesignation{name, system};
        name += u'.';
        for (const int level : {50'000, 25'000, 10'000}) {
            name += quarter();
            if (scale == level)
                return SheetDesignation{name, system};
        }
        name += u'.';
        if (scale == 5000)
            return SheetDesignation{name + quarter(), system};
        // Any other scale, also one the system has no sheets of, gives the 1:500 form.
        const int part = TwentyFifthAt(sheet, X, Y, OwnedEdge::Upper);
        TakeTwentyFifth(sheet, part);
        name += QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
        if (scale == 2000)
            return SheetDesignation{name, system};
        name += quarter();
        if (scale == 1000)
            return SheetDesignation{name, system};
        return SheetDesignation{name + quarter(), system};
    }
    return std::nullopt;
}

void Add1965BoundLines(SheetBoundLines& lines)
{
    for (const Zone& zone : zones) {
        lines.addX({zone.top, zone.top - 10 * zoneSheetX, zone.minX, zone.maxX});
        lines.addY({zone.left, zone.left + 10 * zoneSheetY, zone.minY, zone.maxY});
    }
}
