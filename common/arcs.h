#pragma once

#include "common/planepoint.h"

#include <optional>

// Circular arcs from a bulge or through three points.

// The middle point of the arc from p1 to p2 whose bulge (tangent of a quarter of the included
// angle, positive counter-clockwise, as in DXF polylines) is `bulge`; bulge 0 gives the midpoint
// of the chord.
PointXY ArcCentreFromBulge(PointXY p1, PointXY p2, double bulge);

struct CircleArc
{
    PointXY centre;
    double startAngle = 0.0; // direction from the centre to the first point
    double sweep = 0.0;      // signed: positive counter-clockwise
};

// The arc that starts at p1, passes through p2 and ends at p3. When p1 and p3 coincide (1e-5)
// it is the full circle with p1-p2 as diameter (sweep 2pi). None when p2 coincides with p1 or p3
// or the three points lie on one line.
std::optional<CircleArc> ArcThroughThreePoints(PointXY p1, PointXY p2, PointXY p3);
