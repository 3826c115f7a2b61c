/*
 * Evaluates a polynomial in a point's scaled offsets from its zone's central meridian and from X 5
 * 800 000, and corrects areas with the square of the result.
 */
#include "tools/sheets/pl2000scale.h"

namespace {

constexpr double centralScale = 0.999923;

} // namespace

double ScaleFactorPL2000(int zone, double X, double Y)
{
    const double u = (Y - (zone * 1'000'000.0 + 500'000.0)) / centralScale * 2e-6;
    const double v = (X / centralScale - 5'800'000.0) * 2e-6;
    // On the central meridian u is 0, which leaves 1 - 7.7e-5 = 0.999923.
    return (u * u * centralScale * (0.006382 * v * v - 0.312616 * v + 306.752873 + 0.158591 * u * u) -
            7.7) * 1e-5 + 1.0;
}

double ReduceAreaPL2000(int zone, double X, double Y, double area)
{
    const double m = ScaleFactorPL2000(zone, X, Y);
    return area - area * (m * m - 1.0);
}
