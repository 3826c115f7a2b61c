/*
 * Does the arithmetic of the grid: spacing, rounded range, nodes per axis and the limits.
 * GridProblem has to accept a spacing before RoundGridRange divides by it.
 */
#include "tools/grids/gridlattice.h"

#include "common/numbers.h"

#include <cmath>

namespace {

// A quotient this close to a whole number is that number: 0.3 / 0.1 is 2.9999999999999996.
constexpr double kOnLattice = 1e-9;

// The tolerance grows with the quotient, as rounding errors do: at 5500000 with a spacing of 100
// it is 0.000055 steps.
double latticeSteps(double value, double spacing)
{
    const double q = value / spacing;
    const double whole = std::round(q);
    return std::abs(q - whole) <= kOnLattice * std::max(1.0, std::abs(q)) ? whole : q;
}

} // namespace

double GridSpacing(bool standard, const QString& scaleText, double exact)
{
    return standard ? StrToFloatTolerant(scaleText) / 10.0 : exact;
}

GridRange RoundGridRange(const GridRange& range, double spacing)
{
    const auto down = [spacing](double v) { return std::floor(latticeSteps(v, spacing)) * spacing; };
    const auto up = [spacing](double v) { return std::ceil(latticeSteps(v, spacing)) * spacing; };
    return {down(range.xmin), down(range.ymin), up(range.xmax), up(range.ymax)};
}

long long GridAxisCount(double min, double max, double spacing)
{
    // Written with negations so that NaN also ends here.
    if (!(spacing > 0.0) || !(max >= min))
        return 0;
    // From 0 to 250 by 100 is 2.5 steps, so 3 nodes. The bound keeps the conversion to long long
    // in range.
    const double steps = std::floor(latticeSteps(max - min, spacing));
    if (!std::isfinite(steps) || steps >= 9e15)
        return -1; // more than can be counted
    return (long long)steps + 1;
}

std::optional<QString> GridProblem(const GridRange& range, double spacing, long long maxNodes)
{
    if (!(spacing >= kSmallestGridSpacing))
        return QStringLiteral("Odstęp siatki musi wynosić co najmniej %1.")
            .arg(FloatToStrComma(3, kSmallestGridSpacing));
    const long long rows = GridAxisCount(range.xmin, range.xmax, spacing);
    const long long columns = GridAxisCount(range.ymin, range.ymax, spacing);
    // Dividing avoids an overflowing product: with at most 1000 nodes and 30 rows, 33 columns pass
    // and 34 do not.
    const bool tooMany = rows < 0 || columns < 0 ||
                         (rows > 0 && columns > 0 && (rows > maxNodes || columns > maxNodes / rows));
    if (tooMany)
        return QStringLiteral("Siatka miałaby zbyt wiele węzłów (najwięcej %1). Zwiększ odstęp "
                              "lub zmniejsz zakres.")
            .arg(maxNodes);
    return std::nullopt;
}
