#pragma once

#include "common/planepoint.h"

#include <QString>

#include <optional>
#include <vector>

// Lines between the drafting tools and the bridge. The tools compute on plane points of the
// drawing (x easting, y northing, z height); the bridge speaks survey coordinates (X the
// northing), and these routines turn one into the other.

// Lets the user pick a line for a tool. Nothing when the pick was cancelled, the element is no
// line or it has fewer than two vertices; a line with more vertices than the tool takes is
// refused with a message rather than cut short.
std::optional<std::vector<PointXYZ>> PickToolLine(const QString& prompt);

// The most vertices a picked line may have.
inline constexpr int ToolLineVertexLimit = 100'000;

// vkDrawLine between two plane points; the bridge's result.
int DrawToolLine(const PointXYZ& from, const PointXYZ& to);
// vkDrawPolyline through plane points; the bridge's result.
int DrawToolPolyline(const std::vector<PointXYZ>& points);
