#pragma once

#include "common/planepoint.h"

// Distances between points.

double Distance2D(PointXY a, PointXY b);
long double Distance2DExt(PointExt a, PointExt b);
// Distance in space, computed in extended precision.
long double Distance3D(const PointXYZ& a, const PointXYZ& b);
