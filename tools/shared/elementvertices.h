#pragma once

#include "common/planepoint.h"

#include <QString>

#include <vector>

// The vertices of the drawing element a handle names, as plane points (x easting, y northing,
// z height), a closed element with its first vertex again at the end. Every vertex is read, up
// to ToolLineVertexLimit; none when the element cannot be read (also without automation) or
// has more, which the user is told.
std::vector<PointXYZ> ReadToolElementVertices(const QString& handle);
