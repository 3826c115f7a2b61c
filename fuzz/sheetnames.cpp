// Sheet designations: reading any text ends without failing, in every system; a sheet read
// has a positive size and its scale among the systems' own; and the name of a point inside it
// at that scale reads back to a sheet holding the point.
// An input "#<scale> X1 Y1 X2 Y2" lists the sheets of that rectangle instead (the scale chosen
// by its number among the systems' scales): each name listed once, each a sheet of the scale
// sharing an area with the rectangle, and none lost: every name SheetNameAt gives a point inside
// it, on a lattice finer than half a sheet (where that stays small) and at points of the input's
// own, is listed.
#include "support/fuzzinput.h"
#include "tools/sheets/mapsheet.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScales[] = {500, 1000, 2000, 5000, 10000, 25000, 50000, 100000};

// The systems SheetNameAt names points in; a name is read in the one that made it (a 1965
// name can read as a Gromnik one as well).
bool readsAsSheetInArea(const QString& name, int scale, double minX, double minY, double maxX, double maxY)
{
    for (const SheetSystem system : {SheetSystem::Gromnik, SheetSystem::System2000, SheetSystem::System1965}) {
        const MapSheet sheet = SheetFromName(name, system);
        if (sheet.Scale == scale && sheet.X < maxX && sheet.X + sheet.dX > minX && sheet.Y < maxY &&
            sheet.Y + sheet.dY > minY)
            return true;
    }
    return false;
}

void checkArea(const QString& text)
{
    using fuzzing::check;
    const QStringList fields = text.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 5)
        return;
    bool ok = true;
    const int choice = fields[0].toInt(&ok);
    if (!ok)
        return;
    const int scale = kScales[std::abs(choice % 8)];
    double v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = fields[i + 1].toDouble(&ok);
        if (!ok || !std::isfinite(v[i]) || std::fabs(v[i]) > 1e8)
            return;
    }
    const double minX = std::min(v[0], v[2]), maxX = std::max(v[0], v[2]);
    const double minY = std::min(v[1], v[3]), maxY = std::max(v[1], v[3]);
    const QStringList names = SheetNamesInArea(scale, v[0], v[1], v[2], v[3]);
    const qint64 count = SheetCountInArea(scale, v[0], v[1], v[2], v[3]);
    if (count > kMostSheetsInArea) {
        check(names.isEmpty());
        return;
    }
    const QSet<QString> listed(names.begin(), names.end());
    check(listed.size() == names.size());
    for (const QString& name : names)
        check(readsAsSheetInArea(name, scale, minX, minY, maxX, maxY));
    // Points too close to an edge may lie in a sheet that only touches it.
    const double ex = maxX - minX, ey = maxY - minY;
    if (count > 400 || ex < 1 || ey < 1)
        return;
    const auto probe = [&](double X, double Y) {
        X = std::clamp(X, minX + ex * 1e-4, maxX - ex * 1e-4);
        Y = std::clamp(Y, minY + ey * 1e-4, maxY - ey * 1e-4);
        const QString name = SheetNameAt(scale, X, Y).name;
        check(name.isEmpty() || listed.contains(name));
    };
    // An area far wider than its few sheets (most of it outside every system) keeps to the
    // input's own points: its lattice would take longer than the fuzzer waits.
    const double stepX = std::min(ex, scale * 0.245), stepY = std::min(ey, scale * 0.39);
    if ((ex / stepX + 2) * (ey / stepY + 2) <= 1e5)
        for (double X = minX; X <= maxX + stepX / 2; X += stepX)
            for (double Y = minY; Y <= maxY + stepY / 2; Y += stepY)
                probe(X, Y);
    for (qsizetype i = 5; i + 1 < fields.size(); i += 2) {
        const double fx = fields[i].toDouble(), fy = fields[i + 1].toDouble();
        if (std::isfinite(fx) && std::isfinite(fy))
            probe(minX + ex * (std::fabs(std::fmod(fx, 1.0))), minY + ey * std::fabs(std::fmod(fy, 1.0)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString text = textOf(data, size);
    if (text.startsWith(u'#')) {
        checkArea(text.mid(1));
        return 0;
    }
    for (const SheetSystem system : {SheetSystem::Any, SheetSystem::System2000, SheetSystem::Warsaw,
                                     SheetSystem::Gromnik, SheetSystem::Szczecin,
                                     SheetSystem::System1965}) {
        const MapSheet sheet = SheetFromName(text, system);
        if (sheet.Scale == 0)
            continue;
        check(sheet.dX > 0 && sheet.dY > 0 && std::isfinite(sheet.X) && std::isfinite(sheet.Y));
        check(!sheet.LastSystemName.isEmpty());
        const double X = sheet.X + sheet.dX / 2, Y = sheet.Y + sheet.dY / 2;
        const SheetDesignation designation = SheetNameAt(sheet.Scale, X, Y);
        if (designation.name.isEmpty())
            continue;
        const MapSheet back = SheetFromName(designation.name, SheetSystemOf(designation));
        check(back.Scale == sheet.Scale && back.contains(X, Y));
    }
    ShortSheetName(text, text.left(text.size() / 2));
    return 0;
}
