#include "tools/symbols/symbolangles.h"

#include <cmath>
#include <numbers>

double SymbolAngleAlong(PointXY from, PointXY to, double offset)
{
    // The direction counter-clockwise from east, as the map counts it clockwise.
    const double ccw = std::atan2(to.y - from.y, to.x - from.x) * 180.0 / std::numbers::pi;
    return 360.0 - ccw + offset;
}
