#pragma once

#include "cadhost/drawing/geometry.h"

#include <QString>

#include <variant>
#include <vector>

namespace cadhost {

// One (group code, value) pair as DXF files and LISP entity lists carry it. A point is one
// group (code 10 holds x, y and z), as in LISP lists; the DXF layer splits and joins it.
using GroupValue = std::variant<std::monostate, qint64, double, QString, Point3>;

struct Group
{
    int code = 0;
    GroupValue value;
    bool planar = false; // a point given as x and y only (LWPOLYLINE and HATCH vertices)

    friend bool operator==(const Group&, const Group&) = default;
};
using GroupList = std::vector<Group>;

enum class GroupType { Text, Integer, Real, Point, Handle };

// The type of a group code after the DXF rules (10-18, 110-112, 210, 1010-1013: points).
GroupType groupTypeOf(int code);

// The value as the code wants it: a text that reads as a number is converted, an integer
// becomes a real and so on; nothing (monostate) when it cannot be converted.
GroupValue coerceGroupValue(int code, const GroupValue& value);

QString groupText(const GroupValue& value); // texts as they are, numbers plainly, points "x,y,z"
double groupReal(const GroupValue& value, double fallback = 0.0);
qint64 groupInteger(const GroupValue& value, qint64 fallback = 0);
Point3 groupPoint(const GroupValue& value);

// The first group of a code, or nullptr.
const Group* findGroup(const GroupList& groups, int code);

} // namespace cadhost
