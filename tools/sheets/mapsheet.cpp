/*
 * Dispatches between the sheet systems: a name goes to the readers and a point to the namers in a
 * fixed order, and the first system that claims it decides. The remaining functions check number
 * fields, map a designation back to its system and shorten names.
 */
#include "tools/sheets/mapsheet.h"

#include "tools/sheets/sheetsystems.h"

#include <array>
#include <utility>

std::optional<int> SheetField(const QString& text, int low, int high)
{
    // Nine digits at most reach 999,999,999, which still fits an int.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int value = text.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

MapSheet SheetFromName(const QString& name, SheetSystem system)
{
    using Reader = SheetReading (*)(const QString&, MapSheet&);
    constexpr std::array<std::pair<SheetSystem, Reader>, 5> readers{{
        {SheetSystem::System2000, Read2000Sheet},
        {SheetSystem::Warsaw, ReadWarsawSheet},
        {SheetSystem::Gromnik, ReadGromnikSheet},
        {SheetSystem::Szczecin, ReadSzczecinSheet},
        {SheetSystem::System1965, Read1965Sheet},
    }};
    const QString trimmed = name.trimmed();
    for (const auto& [own, read] : readers) {
        if (system != SheetSystem::Any && system != own)
            continue;
        MapSheet sheet;
        const SheetReading reading = read(trimmed, sheet);
        if (reading == SheetReading::Read)
            return sheet;
        // An Invalid name belongs to this system but names no sheet, so later readers are not
        // tried. "0" read as Gromnik ends here with an empty sheet.
        if (reading == SheetReading::Invalid)
            break;
    }
    return {};
}

SheetDesignation SheetNameAt(int scale, double X, double Y)
{
    // A system can claim a point without naming a sheet: at scale 2000, X 52 000 and Y 90 000 give
    // an empty name with the Gromnik system, and the search stops.
    for (const auto nameAt : {GromnikSheetNameAt, Sheet2000NameAt, Sheet1965NameAt}) {
        if (std::optional<SheetDesignation> designation = nameAt(scale, X, Y))
            return *designation;
    }
    return {};
}

SheetSystem SheetSystemOf(const SheetDesignation& designation)
{
    const QString& system = designation.LastSystemName;
    // The 2000 and 1965 systems match by prefix, so text may follow the year; the local systems
    // must match in full.
    if (system.startsWith(QLatin1String("2000")))
        return SheetSystem::System2000;
    if (system.startsWith(QLatin1String("1965")))
        return SheetSystem::System1965;
    if (system == u"lokalny Gromnik")
        return SheetSystem::Gromnik;
    if (system == u"lokalny Warszawa")
        return SheetSystem::Warsaw;
    if (system == u"lokalny Szczecin")
        return SheetSystem::Szczecin;
    return SheetSystem::Any;
}

// Drops the part up to the last dot when the reference begins with the same text: "6.115.25"
// beside "6.115.24" becomes "25", but beside "6.116.25" it stays whole.
QString ShortSheetName(const QString& name, const QString& reference)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || reference.size() < dot || reference.left(dot) != name.left(dot))
        return name;
    return name.mid(dot + 1);
}
