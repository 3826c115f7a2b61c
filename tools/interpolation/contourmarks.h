#pragma once

#include <QString>

#include <vector>

// Where the contours of every quarter metre cross the straight line between two points of known
// height, for drawing contours by hand. Points are survey coordinates (X northing, Y easting).

struct HeightPoint
{
    double X = 0.0;
    double Y = 0.0;
    double z = 0.0;
};

// Index contours every 5 m, ordinary ones at the other whole metres, intermediate ones at the
// half metres, supplementary ones at the quarters.
enum class ContourKind { Index, Ordinary, Intermediate, Supplementary };

struct ContourMark
{
    double X = 0.0;
    double Y = 0.0;
    double h = 0.0;
    ContourKind kind = ContourKind::Index;
};

// The kind of a height on the quarter-metre lattice; below zero as above it (-5 is an index
// contour, -0.5 an intermediate one).
ContourKind ContourKindOf(double h);

// At most this many marks between two points: a rise of 200 m crosses 800 quarter metres.
inline constexpr long long kMostContourMarks = 1000;

struct ContourMarkList
{
    std::vector<ContourMark> marks;
    // Polish, for the person, when the pair is refused although its rise would allow marks:
    // heights too large to tell quarter metres apart, or more marks than kMostContourMarks.
    QString refusal;
};

// The marks between the points, lowest first, the points taken in either order; a mark at
// either end's own height is left out. None for equal heights, for points one above the other,
// for a rise above 200 m, or above 50 m when it is also steeper than 2 in 1.
ContourMarkList ContourMarks(HeightPoint a, HeightPoint b);
