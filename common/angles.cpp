/*
 * Works out directions, sweeps and averages of angles, taking care of the jump where a full turn
 * meets zero. Sweeps are computed in long double from two arctangents, while the mean is built up
 * one angle at a time.
 */
#include "common/angles.h"

#include "common/distances.h"
#include "common/numbers.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double coincidence = 1e-5L;

} // namespace

long double ArcTan2Ext(long double y, long double x)
{
    return std::atan2(y, x);
}

long double SweepAngle(PointExt a, PointExt b, PointExt centre)
{
    constexpr long double fullTurn = 2 * std::numbers::pi_v<long double>;
    if (Distance2DExt(a, centre) < coincidence || Distance2DExt(b, centre) < coincidence)
        return fullTurn;
    long double sweep =
        ArcTan2Ext(b.y - centre.y, b.x - centre.x) - ArcTan2Ext(a.y - centre.y, a.x - centre.x);
    // From 90 to 0 degrees the difference is -90, which becomes 270 counter-clockwise.
    if (sweep < 0)
        sweep += fullTurn;
    // Adding a full turn to a tiny negative difference can round to exactly 2pi; it is folded to
    // 0, leaving 2pi to mean a point on the centre.
    return sweep >= fullTurn ? sweep - fullTurn : sweep;
}

double MeanAngle(std::span<const double> angles)
{
    constexpr double fullTurn = 2 * std::numbers::pi;
    constexpr double halfTurn = std::numbers::pi;
    if (angles.empty())
        return 0.0;
    double mean = FloatMod(true, angles[0], fullTurn);
    for (std::size_t k = 1; k < angles.size(); ++k) {
        double angle = FloatMod(true, angles[k], fullTurn);
        // Across the wrap both directions are turned half round, averaged and turned back.
        const bool turned = std::fabs(mean - angle) > halfTurn;
        if (turned) {
            mean = FloatMod(true, mean + halfTurn, fullTurn);
            angle = FloatMod(true, angle + halfTurn, fullTurn);
        }
        // The mean so far counts k times. For 350 and 10 degrees, turned to 170 and 190, this
        // gives 180, and turning back gives 0.
        mean = (angle + mean * double(k)) / double(k + 1);
        if (turned)
            mean -= halfTurn;
        mean = FloatMod(true, mean, fullTurn);
    }
    return mean;
}

PointXY PolarToXY(double r, double angle)
{
    return {r * std::cos(angle), r * std::sin(angle)};
}
