#pragma once

#include "common/planepoint.h"

#include <span>
#include <vector>

// Polygons with holes from the loose boundary segments of a drawing (parcel and surface
// outlines drawn as separate lines): segments may overlap, cross, repeat or dangle.

struct BoundarySegment
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

struct AssembledPolygon
{
    // The face's outline, clockwise (x to the right, y up), its first vertex not repeated.
    std::vector<PointXY> outline;
    // Outlines of the faces directly inside this one; each is also a polygon of the result.
    std::vector<std::vector<PointXY>> holes;
};

// The faces the segments enclose, in the order their boundaries are first met in the input.
// End points closer than 1e-4 join, segments are split where they cross, touch or overlap,
// segments shorter than 3e-5, repeats and dangling ends are dropped. Empty when fewer than 3
// segments are given or no ring closes.
std::vector<AssembledPolygon> BuildPolygonsFromSegments(std::span<const BoundarySegment> segments);

// Crossing parity against the outline; with checkHoles a point inside a hole is outside.
bool PointInPolygonWithHoles(const AssembledPolygon& polygon, bool checkHoles, PointXY p);

// True when every vertex of a lies inside b's outline (holes are not looked at).
bool PolygonInsidePolygon(const AssembledPolygon& a, const AssembledPolygon& b);
