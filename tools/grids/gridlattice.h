#pragma once

#include <QString>

#include <optional>

// The lattice of a coordinate grid over a range of survey coordinates (X northing, Y easting):
// nodes from each minimum in steps of the spacing, while they do not pass the maximum.

struct GridRange
{
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
};

// The spacing the window sets: with the standard spacing a tenth of the scale's denominator
// (1000 gives 100 m), else the exact value.
double GridSpacing(bool standard, const QString& scaleText, double exact);

// The range widened to the lattice of the spacing: minima down, maxima up, so that every node of
// the range stays inside (-150 with 100 goes to -200). A value already on the lattice stays.
GridRange RoundGridRange(const GridRange& range, double spacing);

// Nodes along one axis: none when the minimum is above the maximum.
long long GridAxisCount(double min, double max, double spacing);

// The smallest spacing a grid takes: macros carry coordinates with three decimals.
inline constexpr double kSmallestGridSpacing = 0.001;

// Why the grid cannot be made, in the person's words: a spacing below the smallest, or more
// nodes than `maxNodes`. Nothing when it can.
std::optional<QString> GridProblem(const GridRange& range, double spacing, long long maxNodes);

// Node (i, j) of the lattice: row i of constant X, node j along Y.
inline double GridNodeX(const GridRange& range, double spacing, long long i)
{
    return range.xmin + double(i) * spacing;
}
inline double GridNodeY(const GridRange& range, double spacing, long long j)
{
    return range.ymin + double(j) * spacing;
}
