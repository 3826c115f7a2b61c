#pragma once

#include "common/planepoint.h"

// Closed outlines given by their vertices; the outline runs from the last vertex back to the
// first, which may or may not be repeated at the end.

// Even-odd crossing parity; a point on the outline may fall either way.
bool PointInPolygon(PolylineView outline, PointXY p);

// The area-weighted centroid; one point gives itself, two their midpoint, an outline without
// area the mean of its vertices.
PointXY PolygonCentroid(PolylineView outline);

// A point inside the outline for its label: the centroid when it lies inside, otherwise a point
// between the outline point nearest to the centroid and the outline across from it.
PointXY PolygonLabelPoint(PolylineView outline);

// Shoelace area of the outline, as an absolute value.
double PolygonArea(PolylineView outline);
