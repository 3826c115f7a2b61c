#pragma once

#include "cadhost/drawing/entity.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/sysvars.h"

#include "platform/automationerror.h"
#include "platform/autovalue.h"

#include <QString>

#include <vector>

namespace cadhost {

// Values between the automation model and the drawing database.

[[noreturn]] void raiseFailed(const QString& message);
[[noreturn]] void raiseBadArgument(const QString& message);

platform::AutoValue pointValue(Point3 p);
Point3 pointOf(const platform::AutoValue& value);
// A flat array of coordinates, 2 or 3 to a point.
platform::AutoValue coordinatesValue(const std::vector<Point3>& points, int perPoint);
std::vector<Point3> pointsOf(const platform::AutoValue& value, int perPoint);

// A text for a multiline text: line breaks become "\P".
QString mtextOf(const QString& text);

// A system variable's value as GetVariable gives it (integers as 32-bit integers, points as
// arrays) and a value given to SetVariable for the database.
platform::AutoValue variableValue(const GroupValue& value);
GroupValue groupValueOf(const platform::AutoValue& value);
// The failure SetVariable raises for a refused value.
void raiseIfRefused(SetVariableResult result, const QString& name);

// Extended data as GetXData gives it: for each application (or the one named; "" all) its
// 1001 group with the name, then its groups. Empty arrays when there is none.
void xdataArrays(const std::vector<XData>& xdata, const QString& application,
                 platform::AutoValue* types, platform::AutoValue* values);
// The arrays SetXData takes: each application starts with its 1001 group. Raises
// BadArgument for arrays that do not pair up, a first group other than 1001, or a value
// that does not fit its code.
std::vector<XData> xdataOf(const platform::AutoValue& types, const platform::AutoValue& values);

} // namespace cadhost
