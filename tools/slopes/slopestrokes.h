#pragma once

#include "common/planepoint.h"

#include <span>
#include <vector>

// The hachure of a slope: strokes from its top line toward its foot line. Lines are plane
// points of the drawing (x easting, y northing, z height).

struct SlopeStroke
{
    PointXYZ start; // on the top line
    PointXYZ end;   // at the foot line, or halfway for a short stroke
};

// Kind 1 an ordinary slope (long and short strokes), 2 an overburden slope, 3 a deposit slope
// (V shapes), 4 a dump slope; any other kind draws full strokes only. Spacing above 0 is the
// distance of the strokes along the top line, at least MinimumSlopeSpacing; 0 or less spaces
// them by the slope's width.
inline constexpr double MinimumSlopeSpacing = 0.01;
// More strokes than this are not computed: the spacing is then too fine for the slope.
inline constexpr std::size_t SlopeStrokeLimit = 200'000;

struct SlopeHachure
{
    std::vector<SlopeStroke> strokes;
    bool tooMany = false; // nothing computed: the slope needs more than SlopeStrokeLimit
};

SlopeHachure ComputeSlopeStrokes(std::span<const PointXYZ> top, std::span<const PointXYZ> foot,
                                 double spacing, int kind);

// The pattern of a kind applied to strokes in the order of the top line.
void ApplySlopePattern(std::vector<SlopeStroke>& strokes, int kind);
