#pragma once

#include "common/planepoint.h"

#include <optional>
#include <span>
#include <vector>

// The strokes of a retaining wall between its two edge lines (plane points of the drawing, with
// heights). A stroke starts on the first line and runs at 45 degrees to it, turned to the left
// of the first line's direction, until it meets the line of a segment of the second line.

// The smallest spacing of strokes, and the most groups one wall takes.
inline constexpr double WallStrokeMinSpacing = 0.01;
inline constexpr int WallGroupLimit = 10'000;

struct WallStroke
{
    PointXYZ start, end;
    bool onSecondSegment = false; // the end lies on the segment itself, not on its extension
};

// The stroke from `along` on the first line's segment from vertex `segment` - 1 to `segment`
// (1-based, as NearestSegment counts; `along` may lie before or beyond the segment) to the line
// of the second line's segment `target`. Nothing when the two run parallel, or when the stroke
// would run on far beyond the wall (the second line nearly parallel to it).
std::optional<WallStroke> WallStrokeAt(std::span<const PointXYZ> first, int segment, double along,
                                       std::span<const PointXYZ> second, int target,
                                       double spacing);

// The whole wall filled: groups of two strokes (three with `triple`) `spacing` apart, every
// 11 spacings along the first line from 5.5 spacings on. A group whose first stroke misses the
// nearest segment of the second line is left out whole.
struct WallHatch
{
    std::vector<WallStroke> strokes;
    bool tooMany = false;
};
WallHatch ComputeWallHatch(std::span<const PointXYZ> first, std::span<const PointXYZ> second,
                           bool triple, double spacing);

// One group placed at the point the user clicked: its strokes start 1.5 and 0.5 spacings before
// the point's foot on the nearest segment of the first line (and, with `triple`, 0.5 after it)
// and end on the line of the second line's segment nearest to the first stroke's start, also
// beyond that segment. Empty when no segment of either line lies across from the point.
std::vector<WallStroke> WallGroupAt(std::span<const PointXYZ> first,
                                    std::span<const PointXYZ> second, PointXY clicked,
                                    bool triple, double spacing);
