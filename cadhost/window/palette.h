#pragma once

#include <QColor>

namespace cadhost {

// The colour of a colour index (1..255) on a dark background; 7 is white.
QColor indexColor(int index);

} // namespace cadhost
