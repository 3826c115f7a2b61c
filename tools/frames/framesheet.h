#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One sheet of the frame generator's sheet list: where its map area lies, at what scale, and
// its margins, all in metres of the terrain (X northing, Y easting).

// The window's defaults for what a row leaves empty or 0; paper sizes in millimetres.
struct FrameDefaults
{
    QString scaleText = QStringLiteral("1000"); // "Domyślna skala mapy"
    double heightMm = 500, widthMm = 800;
    double leftMm = 20, topMm = 29, rightMm = 21, bottomMm = 65;
};

struct FrameSheet
{
    double X0 = 0, Y0 = 0; // lower-left corner of the map area
    double H = 0, W = 0;   // its extents along X and Y
    int S = 0;             // scale denominator
    double bottom = 0, left = 0, top = 0, right = 0;
    bool designationRow = false;
    QString designation; // the row's own, or the sheets the area covers joined by ","
    QString name;        // of a row given by coordinates, without double quotes
    QString systemName;  // of the designation, or of the area's middle
};

struct FrameSheetRow
{
    std::optional<FrameSheet> sheet; // nothing: the row is skipped
    QString problem;                 // in Polish, when the row is skipped for a fault
};

// A row of the sheet list, its cells by column (1 designation or name, 2 and 3 the corner,
// 4 and 5 the size in mm, 6 to 9 the margins left, right, bottom, top in mm, 10 the scale). A
// designation row takes position, size and scale from the designation; any other row needs
// both corner cells, and is skipped quietly without them. A scale that is no positive number
// skips the row with a message.
FrameSheetRow FrameSheetFromRow(const QStringList& cells, const FrameDefaults& defaults);
