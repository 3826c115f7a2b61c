/*
 * Straight-line distances as the root of summed squared differences; (0,0) to (3,4) gives 5.
 */
#include "common/distances.h"

#include <cmath>

double Distance2D(PointXY a, PointXY b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

long double Distance2DExt(PointExt a, PointExt b)
{
    const long double dx = b.x - a.x;
    const long double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

long double Distance3D(const PointXYZ& a, const PointXYZ& b)
{
    // Widening one operand first makes the subtraction itself run in long double, not just the
    // squares.
    const long double dx = (long double)b.x - a.x;
    const long double dy = (long double)b.y - a.y;
    const long double dz = (long double)b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
