#pragma once

#include "common/planepoint.h"
#include "common/segmentpoints.h"

#include <optional>

// Survey constructions from field measures. Points are survey coordinates: x the northing X, y
// the easting Y. In that order the plane is mirrored, so the side OffsetPoint (common) calls
// left of base -> toward is the surveyor's right: a positive offset lies to the right.

// Linear intersection: the point at distance a from the left point and b from the right one,
// lying to the right of the direction left -> right. None when the distances make no triangle
// with the base (each side at most the sum of the others, a and b above 0) or when the two
// points coincide, which leaves the side of the point undefined.
std::optional<PointXY> LinearIntersection(PointXY left, PointXY right, double a, double b);

// A measured length of the base line as a scale of the running measures: the drawn length
// when the measured one is 0. Negative measures count by their size.
double MeasuredLineScale(double drawnLength, double measuredLength);
