#pragma once

#include "common/planepoint.h"
#include "common/polylines.h"

#include <vector>

// A slope's foot line prepared for the many questions of a hachure: each segment's box is
// kept, so that a question asked for every stroke skips the segments that cannot answer it.
// The answers are those of the plane geometry routines on the whole line.
class FootLine
{
public:
    explicit FootLine(std::vector<PointXYZ> points);

    const std::vector<PointXYZ>& points() const { return m_points; }
    void reverse();

    // NearestPointOnPolylineSide of the line; `hint` a segment number likely to be near.
    PolylinePoint nearestOnSide(PointXY p, int side, int hint) const;
    // NearestVertex of the line (1-based).
    int nearestVertex(PointXY p) const;
    // Whether segment j (0-based, from vertex j to j + 1) may meet the line through a and b:
    // false only when both its ends lie clearly on one side of it.
    bool mayMeetLine(std::size_t j, PointXY a, PointXY b) const;

private:
    void index();
    double boxDistanceSquared(std::size_t j, PointXY p) const;

    struct Box
    {
        double minX, minY, maxX, maxY;
    };
    std::vector<PointXYZ> m_points;
    std::vector<Box> m_boxes;
};
