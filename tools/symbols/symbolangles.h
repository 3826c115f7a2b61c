#pragma once

#include "common/planepoint.h"

// The CAD's active angle (degrees, clockwise, as vkSetActiveAngle takes it) that turns a symbol
// along the direction from `from` to `to` (plane points of the drawing), plus an offset.
double SymbolAngleAlong(PointXY from, PointXY to, double offset);
