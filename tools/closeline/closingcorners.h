#pragma once

#include "common/planepoint.h"

#include <optional>
#include <vector>

// Where an open outline can be closed, from its first two and last two vertices (the drawing's
// x, y and z): the crossing of the first and last segments, the last segment met by the
// perpendicular to the first at the first vertex, the first segment met by the perpendicular
// to the last at the last vertex, and the crossing of the two perpendiculars. A corner is
// offered only when its lines cross once and it lies less than 10000 from the first vertex;
// its height is interpolated along the segment first vertex - last vertex.
struct ClosingCorners
{
    std::optional<PointXYZ> IntersectionPoint; // only with more than 3 vertices
    std::optional<PointXYZ> FirstPerpendicularPoint;
    std::optional<PointXYZ> LastPerpendicularPoint;
    std::optional<PointXYZ> PerpendicularsPoint;
};

// Nothing is offered for fewer than 3 vertices; a segment of zero length offers none of the
// corners that need its direction.
ClosingCorners FindClosingCorners(const std::vector<PointXYZ>& vertices);
