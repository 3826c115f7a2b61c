#pragma once

#include "common/boxtree.h"
#include "common/planepoint.h"
#include "common/polylines.h"

#include <optional>
#include <vector>

// A slope's foot line prepared for the many questions of a hachure: its segments' boxes are kept
// in a tree, so that a question asked for every stroke looks at the few segments near the answer
// and a long line costs about its length, not its square. The answers are those of the plane
// geometry routines on the whole line, scanned in order.
class FootLine
{
public:
    explicit FootLine(std::vector<PointXYZ> points);

    const std::vector<PointXYZ>& points() const { return m_points; }
    void reverse();

    // NearestPointOnPolylineSide of the line; `hint` a segment number likely to be near, which
    // speeds the search and changes no answer.
    PolylinePoint nearestOnSide(PointXY p, int side, int hint = -1) const;
    // NearestVertex of the line (1-based); `hint` as above.
    int nearestVertex(PointXY p, int hint = -1) const;
    // PolylinesSameDirection(line, this line): this line runs the way the other one does.
    bool runsAlong(PolylineView line) const;

    // Where the line from `start` through `end` meets the foot line: ahead of start up to end
    // (CrossingOnBoth of SegmentIntersection), behind it (CrossingOnSecond), or either.
    enum class Crossing { Ahead, Behind, Either };
    struct CrossingPoint
    {
        int segment = 0; // 1-based: from vertex segment - 1 to vertex segment
        PointXY point;
    };
    // The crossing of that kind nearest to start and nearer than `reach`; of equally near ones
    // that of the first segment. Segments that lie clearly on one side of the line are passed by.
    std::optional<CrossingPoint> nearestCrossing(PointXY start, PointXY end, Crossing kind, double reach) const;

private:
    void index();
    PolylinePoint nearestBy(PointXY p, int side, bool squaredVertex, int hint) const;
    int nearestVertexBy(PointXY p, bool squared, int hint) const;

    std::vector<PointXYZ> m_points;
    std::vector<double> m_along; // the length along the line up to each vertex
    BoxTree m_segments;          // item j: the segment from vertex j to j + 1
};
