#pragma once

#include "cadhost/drawing/entity.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/lisp/value.h"

#include <QStringList>

#include <optional>

namespace cadhost {
class Drawing;
}

namespace cadhost::lisp {

// Entity lists as entget gives them and entmake/entmod take them: (-1 . <entity name>), then
// the groups of the database's group-code form, then, when applications are asked for,
// (-3 ("APP" (1000 . "...") ...) ...). Points are lists of numbers.

// The groups of an entity, vertex, attribute or SEQEND; nothing when the handle names none
// (or an erased one).
std::optional<GroupList> groupsOfHandle(const Drawing& drawing, Handle handle);
// Its extended data (empty for vertices and SEQENDs).
std::vector<XData> xdataOfHandle(const Drawing& drawing, Handle handle);

// entget: nil when the handle names nothing. Applications are wildcard patterns (any case).
Value entityList(const Drawing& drawing, Handle handle, const QStringList& applications);

Value groupToPair(const Group& group);
Value xdataToValue(const std::vector<XData>& xdata);

// A list given to entmake or entmod, taken apart.
struct EntityListParts
{
    Handle name = 0; // from -1
    GroupList groups;
    std::optional<std::vector<XData>> xdata; // when -3 was there
};
// Nothing when the list is not a list of (code . value) pairs whose values fit their codes.
std::optional<EntityListParts> parseEntityList(const Value& list);
std::optional<GroupValue> groupValueOf(int code, const Value& value, bool* planar = nullptr);

} // namespace cadhost::lisp
