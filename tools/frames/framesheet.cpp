/*
 * Turns one row of the sheet list into the sheet's origin, size, margins and scale, all lengths in
 * drawing units. A cell that names a known map sheet supplies the geometry itself; otherwise
 * coordinates, paper sizes and a scale are read from the row, with the project's defaults for
 * gaps. The scale must be settled before any paper length is converted.
 */
#include "tools/frames/framesheet.h"

#include "common/numbers.h"
#include "tools/sheets/mapsheet.h"

#include <cmath>

namespace {

QString cell(const QStringList& cells, int column)
{
    return cells.value(column).trimmed();
}

// A length in millimetres of the paper at the scale, the default for an empty or 0 cell.
double paperLength(const QString& text, double defaultMm, int scale)
{
    const double mm = StrToFloatTolerant(text);
    // A 20 mm margin at 1:500 gives 20 * 500 / 1000 = 10 units.
    return (mm != 0 ? mm : defaultMm) * scale / 1000.0;
}

} // namespace

// There are three outcomes: a sheet, a problem text for a row that is refused, or neither for a
// row without coordinates, which callers can skip quietly.
FrameSheetRow FrameSheetFromRow(const QStringList& cells, const FrameDefaults& defaults)
{
    const QString first = cell(cells, 1);
    FrameSheet sheet;
    // A leading quote marks a plain name, so text that looks like a designation can still be used
    // as one.
    if (!first.isEmpty() && !first.startsWith(u'"')) {
        const MapSheet map = SheetFromName(first);
        if (map.Scale > 0) {
            sheet.designationRow = true;
            sheet.X0 = map.X;
            sheet.Y0 = map.Y;
            sheet.H = map.dX;
            sheet.W = map.dY;
            sheet.S = map.Scale;
            sheet.designation = first;
            sheet.systemName = map.LastSystemName;
        }
    }
    if (!sheet.designationRow) {
        if (cell(cells, 2).isEmpty() || cell(cells, 3).isEmpty())
            return {};
        // The row's scale goes before the default. It is rounded first, so "0.4" counts as 0 and
        // takes the default.
        const double rowScale = std::round(StrToFloatTolerant(cell(cells, 10)));
        const double scale = rowScale != 0 ? rowScale : std::round(StrToFloatTolerant(defaults.scaleText));
        // Written as a negation so that NaN is refused too, and the upper limit keeps the
        // conversion to int in range.
        if (!(scale > 0 && scale <= 1e7))
            return {std::nullopt,
                    QStringLiteral("Arkusz „%1” pominięto: skala mapy musi być liczbą dodatnią.")
                        .arg(first)};
        sheet.S = int(scale);
        sheet.X0 = StrToFloatTolerant(cell(cells, 2));
        sheet.Y0 = StrToFloatTolerant(cell(cells, 3));
        sheet.H = paperLength(cell(cells, 4), defaults.heightMm, sheet.S);
        sheet.W = paperLength(cell(cells, 5), defaults.widthMm, sheet.S);
        sheet.name = QString(first).remove(u'"');
        // Counted before the names are listed, so an oversized area never builds a huge list.
        if (SheetCountInArea(sheet.S, sheet.X0, sheet.Y0, sheet.X0 + sheet.H, sheet.Y0 + sheet.W) >
            kMostSheetsInArea)
            return {std::nullopt,
                    QStringLiteral("Arkusz „%1” pominięto: obejmuje zbyt wiele sekcji mapy (najwięcej %2).")
                        .arg(sheet.name)
                        .arg(kMostSheetsInArea)};
        sheet.designation = SheetNamesInArea(sheet.S, sheet.X0, sheet.Y0, sheet.X0 + sheet.H,
                                             sheet.Y0 + sheet.W)
                                .join(u',');
        // An area can touch several map sheets, so the one at its centre decides the system name.
        sheet.systemName =
            SheetNameAt(sheet.S, sheet.X0 + sheet.H / 2, sheet.Y0 + sheet.W / 2).LastSystemName;
    }
    sheet.left = paperLength(cell(cells, 6), defaults.leftMm, sheet.S);
    sheet.right = paperLength(cell(cells, 7), defaults.rightMm, sheet.S);
    sheet.bottom = paperLength(cell(cells, 8), defaults.bottomMm, sheet.S);
    sheet.top = paperLength(cell(cells, 9), defaults.topMm, sheet.S);
    return {sheet, {}};
}
