#include "tools/offsets/offsetpoint.h"

#include "common/distances.h"

#include <cmath>

namespace {

// Points closer than this are one point: their direction is noise (as OffsetPoint takes it).
constexpr double kSamePointTolerance = 1e-5;

} // namespace

std::optional<PointXY> LinearIntersection(PointXY left, PointXY right, double a, double b)
{
    const double d = Distance2D(left, right);
    if (d < kSamePointTolerance || !(a > 0) || !(b > 0) || a + b < d || a + d < b || d + b < a)
        return std::nullopt;
    const double t = (a * a - b * b + d * d) / (2 * d);
    const double h = std::sqrt(std::fabs(a * a - t * t));
    return OffsetPoint(left, right, t, h);
}

double MeasuredLineScale(double drawnLength, double measuredLength)
{
    const double measured = std::fabs(measuredLength);
    return measured == 0 ? 1.0 : drawnLength / measured;
}
