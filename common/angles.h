#pragma once

#include "common/planepoint.h"

#include <span>

// Directions and angles in radians, counter-clockwise from the x axis.

// Angle of the vector (x, y), -pi .. pi; the numerator comes first.
long double ArcTan2Ext(long double y, long double x);

// Counter-clockwise angle from the direction centre->a to centre->b, 0 .. 2pi; 2pi when a or b
// coincides with the centre (within 1e-5).
long double SweepAngle(PointExt a, PointExt b, PointExt centre);

// Mean of directions that does not split at the 0/2pi wrap: 350 deg and 10 deg give 0 deg. Each
// angle is reduced to 0 .. 2pi; 0 for no angles.
double MeanAngle(std::span<const double> angles);

// The point at distance r from the origin in the direction angle.
PointXY PolarToXY(double r, double angle);
