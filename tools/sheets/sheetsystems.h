#pragma once

#include "tools/sheets/mapsheet.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

// The reading and naming of each system, for SheetFromName and SheetNameAt.

// NotOfSystem: the name goes on to the next system; Invalid: it is the system's form but
// spoils it, and no other system reads it.
enum class SheetReading { NotOfSystem, Read, Invalid };

SheetReading Read2000Sheet(const QString& name, MapSheet& sheet);
SheetReading ReadWarsawSheet(const QString& name, MapSheet& sheet);
SheetReading ReadGromnikSheet(const QString& name, MapSheet& sheet);
SheetReading ReadSzczecinSheet(const QString& name, MapSheet& sheet);
SheetReading Read1965Sheet(const QString& name, MapSheet& sheet);

// Nothing when the point lies outside the system's area; the name is empty for a scale the
// system has no sheets of.
std::optional<SheetDesignation> GromnikSheetNameAt(int scale, double X, double Y);
std::optional<SheetDesignation> Sheet2000NameAt(int scale, double X, double Y);
std::optional<SheetDesignation> Sheet1965NameAt(int scale, double X, double Y);

// The lines across which a system names points otherwise than at the edges of its sheets: the
// edges of its area, its zones and its blocks, as values of X (north-south) and of Y (east-west).
// Inside a rectangle that no such line crosses every point is named in one system and tiling.
struct SheetBoundLines
{
    std::vector<double> X, Y;

    // Bounds of 1e300 and beyond stand for an open side and are no line.
    void addX(std::initializer_list<double> values) { add(X, values); }
    void addY(std::initializer_list<double> values) { add(Y, values); }

private:
    static void add(std::vector<double>& lines, std::initializer_list<double> values)
    {
        for (const double value : values)
            if (std::fabs(value) < 1e300)
                lines.push_back(value);
    }
};
void AddGromnikBoundLines(SheetBoundLines& lines);
void Add2000BoundLines(SheetBoundLines& lines);
void Add1965BoundLines(SheetBoundLines& lines);

// A whole number written in digits alone, in [low, high].
std::optional<int> SheetField(const QString& text, int low, int high);
