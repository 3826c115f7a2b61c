/*
 * Turns paper millimetres into terrain metres to place a rectangle of one twentieth of the sheet,
 * then, for a designation row, asks SheetNameAt what lies just beyond the middle of the four
 * sides. At 1:1000 an offset of -20 mm moves the sketch 20 m down.
 */
#include "tools/frames/framesketch.h"

#include "tools/frames/framesheet.h"
#include "tools/sheets/mapsheet.h"

FrameSketch FrameSheetSketch(const FrameSheet& sheet, double sxMm, double syMm)
{
    const double S = sheet.S;
    const double X = sheet.X0 + sxMm * S / 1000, Y = sheet.Y0 + syMm * S / 1000;
    FrameSketch sketch{X, Y, X + sheet.H / 20, Y + sheet.W / 20, {}};
    if (!sheet.designationRow)
        return sketch;
    const double midX = sheet.X0 + sheet.H / 2, midY = sheet.Y0 + sheet.W / 2;
    // The probe points lie 0.01 m outside the area, enough to fall into the neighbouring sheet.
    const struct
    {
        double atX, atY;
        int justification;
        double textX, textY;
    } neighbours[] = {
        {sheet.X0 + sheet.H + 0.01, midY, 14, sheet.X0 + (sxMm + 2) * S / 1000 + sheet.H / 20, Y + sheet.W / 40},
        {sheet.X0 - 0.01, midY, 6, sheet.X0 + (sxMm - 2) * S / 1000, Y + sheet.W / 40},
        {midX, sheet.Y0 - 0.01, 26, X + sheet.H / 40, sheet.Y0 + (syMm - 2) * S / 1000},
        {midX, sheet.Y0 + sheet.W + 0.01, 24, X + sheet.H / 40, sheet.Y0 + (syMm + 2) * S / 1000 + sheet.W / 20},
    };
    for (const auto& n : neighbours) {
        const QString name = SheetNameAt(sheet.S, n.atX, n.atY).name;
        if (!name.isEmpty())
            sketch.neighbours.push_back({ShortSheetName(name, sheet.designation), n.textX, n.textY, n.justification});
    }
    return sketch;
}
