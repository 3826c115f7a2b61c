#pragma once

#include <QColor>

namespace cadhost {

// Whose colour numbers a window paints: the AutoCAD Color Index (1 red, 3 green, 7 white on
// the dark ground) or MicroStation's default colour table (0 white, 1 blue, 2 green, 3 red).
enum class ColorTable { Acad, Ustn };

// The colour of a colour index (0..255) in that table.
QColor indexColor(int index, ColorTable table = ColorTable::Acad);

} // namespace cadhost
