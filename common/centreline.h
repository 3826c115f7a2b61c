#pragma once

#include "common/planepoint.h"

#include <span>
#include <vector>

// The centre line between the two edges of a route or ditch, heights included: each vertex of
// either edge is paired with the nearest point of the other, pairs that cross other pairs or
// reach through their own edge are dropped, and the midpoints of the pairs, ordered along a,
// form the line. b is taken in a's direction.
std::vector<PointXYZ> CentreLineBetweenPolylines(std::span<const PointXYZ> a,
                                                 std::span<const PointXYZ> b);
