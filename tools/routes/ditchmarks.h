#pragma once

#include "common/planepoint.h"

#include <span>
#include <vector>

// The ditch symbol between a ditch's left and right edges: pairs of lines from points of the
// centre line to both edges, slanting forward at 45 degrees. Plane points of the drawing
// (x easting, y northing, z height).

struct DitchMark
{
    PointXYZ centre;
    PointXYZ first;  // on the edge the forward-left ray meets first
    PointXYZ second; // on the other edge
};

// Spacing above 0: the distance of the marks is Spacing times the ditch's mean width; below
// 0: the fixed distance -Spacing. Spacing 0 gives no marks. A ditch narrower than 0.1 on
// average gets none either.
std::vector<DitchMark> ComputeDitchMarks(std::span<const PointXYZ> left,
                                         std::span<const PointXYZ> right,
                                         std::span<const PointXYZ> centre, double spacing);
