#pragma once

#include "common/planepoint.h"

#include <optional>
#include <vector>

class CmPolylineEntity;

// The two lines of a slope surface's ring, split at the ends of its foot: the foot from the
// first end to the second along the ring, and the top from the second end on, past the ring's
// end, back to the first. Where a short connecting edge meets top and foot at about a right
// angle, its vertex is taken off the top so that the strokes do not run along it.
struct SlopeChains
{
    std::vector<PointXYZ> foot;
    std::vector<PointXYZ> top;
};

// Nothing when either end is not a vertex of the ring (compared exactly in x and y).
std::optional<SlopeChains> SplitSlopeRing(const CmPolylineEntity& ring, const PointXY& first,
                                          const PointXY& second);
