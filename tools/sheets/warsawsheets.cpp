// Sheets of the Warsaw local system: "k" part of a block of five by five, the ranges a-b of
// north-south index units (1500 m) and c-d of east-west ones (2000 m), each side of the
// origin told by N or S and O or W.

#include "common/scanf.h"
#include "tools/sheets/sheetsystems.h"

#include <array>

namespace {

struct Indices
{
    int kind = 0; // 1 N and O, 2 S and O, 3 S and W, 4 N and W
    int k = -1, a = -1, b = -1, c = -1, d = -1;
};

constexpr std::array<const char*, 4> quadrants{"NO", "SO", "SW", "NW"};

bool scanForms(const QString& text, Indices& read)
{
    if (!text.contains(u'-')) {
        for (int i = 0; i < 4; ++i) {
            Indices candidate{i + 1};
            const QString form = QStringLiteral("%d%1%d%2%d").arg(QChar(quadrants[i][0]), QChar(quadrants[i][1]));
            if (Sscanf(text, form, {&candidate.k, &candidate.a, &candidate.c}) == 3) {
                read = candidate;
                return true;
            }
        }
    }
    const QString crossed = QString(text).replace(u'-', u'X');
    for (int i = 0; i < 4; ++i) {
        Indices candidate{i + 1};
        const QString form = QStringLiteral("%d%1%dX%d%2%dX%d").arg(QChar(quadrants[i][0]), QChar(quadrants[i][1]));
        if (Sscanf(crossed, form, {&candidate.k, &candidate.a, &candidate.b, &candidate.c, &candidate.d}) == 5) {
            read = candidate;
            return true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        Indices candidate{i + 1};
        const QString form = QStringLiteral("%1%dX%d%2%dX%d").arg(QChar(quadrants[i][0]), QChar(quadrants[i][1]));
        if (Sscanf(crossed, form, {&candidate.a, &candidate.b, &candidate.c, &candidate.d}) == 4) {
            read = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

SheetReading ReadWarsawSheet(const QString& name, MapSheet& sheet)
{
    const QString upper = name.toUpper();
    const auto at = [&upper](QChar c) { return upper.indexOf(c, 2) >= 0; };
    if (!(upper.contains(u'N') || upper.contains(u'S')) || !(at(u'O') || at(u'W')))
        return SheetReading::NotOfSystem;
    Indices r;
    if (!scanForms(upper, r))
        return SheetReading::NotOfSystem;
    const bool north = r.kind == 1 || r.kind == 4;
    const bool east = r.kind == 1 || r.kind == 2;
    const bool hasK = r.k != -1;
    const bool ranges = r.b != -1 && r.d != -1;
    struct Case
    {
        int size;
        double dX, dY;
        int scale;
    } level{};
    if (!hasK && ranges && r.b - r.a == 3 && r.d - r.c == 3)
        level = {4, 6000, 8000, 10000};
    else if (hasK && !ranges)
        level = {1, 300, 400, 500};
    else if (hasK && r.b - r.a == 1 && r.d - r.c == 1)
        level = {2, 600, 800, 1000};
    else if (hasK && r.b - r.a == 3 && r.d - r.c == 3)
        level = {4, 1200, 1600, 2000};
    else if (hasK && r.b - r.a == 9 && r.d - r.c == 9)
        level = {10, 3000, 4000, 5000};
    else
        return SheetReading::NotOfSystem;
    // Index units count from 1 and reach no farther than the city's sheets do by far; a
    // block has twenty-five parts.
    constexpr int farthestUnit = 9999;
    const auto unit = [](int v) { return v == -1 || (v >= 1 && v <= farthestUnit); };
    if (r.a < 1 || r.c < 1 || !unit(r.a) || !unit(r.b) || !unit(r.c) || !unit(r.d) ||
        (hasK && (r.k < 1 || r.k > 25)))
        return SheetReading::NotOfSystem;
    const int s = level.size;
    const int qa = (r.a + s - 1) / s;
    const int qc = (r.c + s - 1) / s;
    MapSheet read{0, 0, level.dX, level.dY, level.scale, QStringLiteral("lokalny Warszawa")};
    if (!hasK) {
        read.X = north ? (qa - 1) * 6000.0 : -qa * 6000.0;
        read.Y = east ? (qc - 1) * 8000.0 : -qc * 8000.0;
    } else {
        const int i = north ? 5 * qa - 1 - (r.k - 1) / 5 : 4 - 5 * qa - (r.k - 1) / 5;
        const int j = east ? 5 * (qc - 1) + (r.k - 1) % 5 : -5 * qc + (r.k - 1) % 5;
        read.X = i * level.dX;
        read.Y = j * level.dY;
    }
    sheet = read;
    return SheetReading::Read;
}
