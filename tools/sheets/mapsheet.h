#pragma once

#include <QString>
#include <QStringList>

// Map sheets of the survey base map and their designations. Coordinates are survey
// coordinates in metres: X northing, Y easting.

// The systems whose designations are read. Any tries them in the order 2000, Warsaw, Gromnik,
// Szczecin, 1965; a caller that knows the system names it, since a three-digit 1965 sheet of
// 1:100 000 reads as a Gromnik sheet too.
enum class SheetSystem { Any, System2000, Warsaw, Gromnik, Szczecin, System1965 };

// A sheet by its lower-left (south-west) corner, its north-south extent dX and east-west
// extent dY, and its scale denominator. Scale 0: the designation was not read, and the other
// fields mean nothing.
struct MapSheet
{
    double X = 0.0;
    double Y = 0.0;
    double dX = 0.0;
    double dY = 0.0;
    int Scale = 0;
    // The system that read the designation: "2000", "1965", "lokalny Warszawa", "lokalny
    // Gromnik" or "lokalny Szczecin".
    QString LastSystemName;

    // The sheet's closed rectangle holds the point.
    bool contains(double x, double y) const
    {
        return x >= X && x <= X + dX && y >= Y && y <= Y + dY;
    }
};

// Reads a designation ("7.125.24.15", "343.124.15", "1250a", "7-01 XII a", "5N12-13O20-21").
// Blanks around it are ignored. A name that a system reads only in part, or with a field out
// of its range, is not that system's; when no system reads it whole, Scale is 0.
MapSheet SheetFromName(const QString& name, SheetSystem system = SheetSystem::Any);

// The designation of the sheet of a scale that holds a point, tried in the Gromnik, 2000 and
// 1965 systems, and the system it was looked for in ("lokalny Gromnik", "2000/7", "1965/3").
// The name is empty for a point outside every system or a scale the system has no sheets of.
struct SheetDesignation
{
    QString name;
    QString LastSystemName;
};
SheetDesignation SheetNameAt(int scale, double X, double Y);

// The system a name of SheetNameAt was made in, for reading it back.
SheetSystem SheetSystemOf(const SheetDesignation& designation);

// The most sheets an area is divided into; SheetNamesInArea lists none for a larger one.
inline constexpr qint64 kMostSheetsInArea = 10'000;

// How many sheets of a scale share an area with the rectangle of two corners, from its extents
// alone (places of the tiling that no system names count too): what SheetNamesInArea would have
// to look at. 0 where it lists nothing for an empty rectangle or no sheet of the scale near it.
qint64 SheetCountInArea(int scale, double X1, double Y1, double X2, double Y2);

// The designations SheetNameAt gives the points of the rectangle of two corners at a scale: of
// every sheet that shares an area with it (a sheet that only touches its edge is not one), also
// of a sheet that a system's or zone's bound cuts, named from the side the system reaches. Each
// once, row by row from the south-west. Empty for an empty rectangle, a scale of 0 or less, or
// an area of more than kMostSheetsInArea sheets: callers tell that case apart with
// SheetCountInArea.
QStringList SheetNamesInArea(int scale, double X1, double Y1, double X2, double Y2);

// A neighbour's designation for a label beside a sheet: only the part after its last "." when
// everything before that "." is the same in the sheet's own designation.
QString ShortSheetName(const QString& name, const QString& reference);
