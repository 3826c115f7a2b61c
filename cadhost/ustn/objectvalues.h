#pragma once

#include "cadhost/drawing/geometry.h"

#include "platform/autovalue.h"

#include <QPointer>
#include <QString>

#include <vector>

namespace cadhost::ustn {

class UstnHost;

// Failures of the object model's members, as the seam carries them.
[[noreturn]] void raiseFailed(const QString& message);
[[noreturn]] void raiseBadArgument(const QString& message);

// The CAD behind an object; objects the program still holds after the CAD has gone fail.
UstnHost& liveHost(const QPointer<UstnHost>& host);

// Points are arrays of three reals (x, y, z) in master units.
Point3 pointFromValue(const platform::AutoValue& value);
platform::AutoValue pointValue(Point3 point);
// An array of points, or a flat array of reals taken three at a time.
std::vector<Point3> pointsFromValue(const platform::AutoValue& value);
platform::AutoValue pointsValue(const std::vector<Point3>& points);
// A rotation matrix: nine reals, row by row.
std::vector<double> matrixFromValue(const platform::AutoValue& value);
platform::AutoValue matrixValue(const std::vector<double>& matrix);

} // namespace cadhost::ustn
