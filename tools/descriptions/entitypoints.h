#pragma once

#include "common/planepoint.h"
#include "platform/autovalue.h"

#include <vector>

// Every vertex of an element in the bridge's coordinates (X the northing), however many it
// has; a closed one ends on its first vertex again. None without automation or on an error.
std::vector<PointXYZ> EntityPoints(const platform::AutoValue& entity);

// Where a label goes along a line picked near `pick`: the nearest point of the nearest segment
// and the segment's direction in degrees, turned by half a turn where the text would read
// upside down.
struct LabelOnLine
{
    PointXY point;
    double angle = 0.0;
};
// Nothing for fewer than two vertices.
bool PlaceLabelOnLine(const std::vector<PointXYZ>& vertices, PointXY pick, LabelOnLine& label);
