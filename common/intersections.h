#pragma once

#include "common/planepoint.h"

#include <vector>

// Crossings of segments, lines and rays.

// Codes of SegmentIntersection.
enum SegmentCrossingCode : int {
    CrossingOnNeither = 0,
    CrossingOnBoth = 1,    // also when the segments share an end point
    CrossingOnFirst = -1,  // on segment p1-p2 only
    CrossingOnSecond = -2, // on segment p3-p4 only
    NoSingleCrossing = -3, // parallel (also collinear and overlapping) or degenerate
};

struct SegmentCrossing
{
    PointExt point; // the crossing of the two lines; not set for NoSingleCrossing
    int code = NoSingleCrossing;
};

// The crossing of the line p1-p2 with the line p3-p4 and where it lies. Lines count as parallel
// when the sine of their angle is below 1e-10. Collinear segments that only touch at a shared
// end point give that point and CrossingOnBoth.
SegmentCrossing SegmentIntersection(PointExt p1, PointExt p2, PointExt p3, PointExt p4);

// True when the segment p-q crosses a segment of the polyline (CrossingOnBoth).
bool SegmentCrossesPolyline(PolylineView line, PointXY p, PointXY q);

struct RayCrossing
{
    PointXY point;
    int segment = 0; // 1-based: the segment from vertex segment-1 to vertex segment
};

// Every crossing of the ray from `start` in the direction `angle` with a segment of the polyline,
// in polyline order; segments parallel to the ray (sine below 1e-4) are skipped.
std::vector<RayCrossing> RayPolylineIntersections(PolylineView line, PointXY start, double angle);
