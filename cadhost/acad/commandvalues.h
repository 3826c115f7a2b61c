#pragma once

#include "cadhost/drawing/geometry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cadhost {

class Drawing;

// Values as the command line shows and reads them.

// "1.2500", as the defaults in prompts show reals.
QString shownReal(double value, int decimals = 4);
QString shownPoint(Point3 p);
// A colour typed at a prompt: "bylayer", "byblock", a number 0..256 or a standard colour name
// ("red", "czerwony", ...): the colour index (256 by layer, 0 by block). A leading "_" takes
// the English words only ("_BYLAYER").
std::optional<int> readColor(const QString& text);
// The name of a colour index for prompts: "BYLAYER", "BYBLOCK", "1 (czerwony)", "42".
QString shownColor(int index);
// A lineweight typed in millimetres ("0.25"); a whole number above 2.11 is taken in
// hundredths of a millimetre ("025", as IntelliCAD-family command lines give it). Nothing
// when it is no standard weight.
std::optional<int> readLineweightMillimetres(const QString& text);
// A list of names, separated by commas, with the wildcards * and ?; true when the name is one.
bool nameMatches(const QString& patterns, const QString& name);
// The angle shown in the drawing's units, from ANGBASE in the direction of ANGDIR.
QString shownAngle(double radians, const Drawing& drawing);

} // namespace cadhost
