#pragma once

#include "common/planepoint.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

// Nearest points, lengths and directions of polylines. Vertex and segment numbers are 1-based:
// segment k runs from vertex k-1 to vertex k (0-based indices), so its number is the index of its
// end vertex. -1 means none.

// The nearest vertex; the first of equally near ones.
int NearestVertex(PolylineView line, PointXY p);

// Among the segments onto which the perpendicular from p falls (0 <= along <= length) and whose
// offset sign matches `side` (-1: offset <= 0, 1: offset >= 0, 0: any), the nearest one.
int NearestSegmentSide(PolylineView line, PointXY p, int side);
int NearestSegment(PolylineView line, PointXY p);

struct PolylinePoint
{
    int number = -1; // segment (or vertex, at most the number of segments) found; -1 none
    PointXY point;
};

// The nearest perpendicular foot on a segment whose offset sign matches `side`; with side 0 the
// nearest vertex wins when it is strictly nearer, with side -1 or 1 the vertices of the segments
// on that side compete. Fewer than 2 points: none.
PolylinePoint NearestPointOnPolylineSide(PolylineView line, PointXY p, int side);
PolylinePoint NearestPointOnPolyline(PolylineView line, PointXY p);

double PolylineLength(PolylineView line);

// Length along the polyline up to p on the first segment p lies on (within 1e-5); vertices marked
// with RemovedCoordinate are left out. -1 when p lies on no segment.
double DistanceAlongPolyline(PolylineView line, PointXY p);

struct PolylinePointAt
{
    int segment = -1; // 0-based; -1 beyond the end (the point is then extended past it)
    PointXYZ point;
};

// The point at `distance` along the polyline with its height interpolated on its segment.
PolylinePointAt PointAtDistanceAlong(std::span<const PointXYZ> line, double distance);

// True when b runs the same way as a: for each vertex of a the position of its nearest point
// along b moves forward more often than back.
bool PolylinesSameDirection(PolylineView a, PolylineView b);

// Turns b round (in place, heights included) when it runs opposite to a, then tells on which side
// of b a lies: true when most vertices of a have a negative offset from b (to the right of b,
// x to the right, y up).
bool PolylineSide(PolylineView a, std::vector<PointXY>& b);
bool PolylineSide(PolylineView a, std::vector<PointXYZ>& b);

// Reverses the first `count` points (all of them when count is larger).
template <class Point>
void ReversePoints(std::vector<Point>& points, std::size_t count)
{
    std::reverse(points.begin(), points.begin() + std::ptrdiff_t(std::min(count, points.size())));
}

template <class List>
void ReverseList(List& list)
{
    std::reverse(list.begin(), list.end());
}
