#pragma once

#include "tools/sheets/mapsheet.h"

#include <optional>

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

// A whole number written in digits alone, in [low, high].
std::optional<int> SheetField(const QString& text, int low, int high);
