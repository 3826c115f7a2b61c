/*
 * Converts between the drawing's group lists and the association lists LISP programs see. On the
 * way out a handle is resolved to an entity or one of its parts, and its groups and chosen
 * extended data become pairs; on the way in a list is checked pair by pair and split into name,
 * groups and extended data. Angles change unit in both directions, so groupToPair and groupValueOf
 * must stay each other's inverse there. One bad pair makes the whole incoming list fail, so
 * callers do not get half of it.
 */
#include "cadhost/lisp/entitylists.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/entitycodes.h"
#include "cadhost/lisp/interpreter.h"
#include "cadhost/lisp/wildcard.h"

namespace cadhost::lisp {

namespace {

// Angles (groups 50 to 58) are degrees in the drawing's groups, as in a DXF file, and radians
// through AutoLISP.
bool isAngleGroup(int code)
{
    return code >= 50 && code <= 58;
}

// Divided by on the way to LISP and multiplied by on the way back: 90 degrees in group 50 reads as
// about 1.5708.
constexpr double DegreesPerRadian = 180.0 / 3.14159265358979323846;

} // namespace

// A negative sub means the entity itself. Otherwise it indexes the vertices or attributes, and an
// index past the last one stands for the SEQEND: with three vertices, 0 to 2 are vertices and 3 is
// the SEQEND.
std::optional<GroupList> groupsOfHandle(const Drawing& drawing, Handle handle)
{
    const EntityRef ref = drawing.locate(handle);
    if (!ref) {
        return std::nullopt;
    }
    const Entity& e = *ref.entity;
    if (ref.sub < 0) {
        return entityToGroups(e, &drawing);
    }
    if (const auto* p = std::get_if<PolylineData>(&e.geometry)) {
        if (ref.sub < static_cast<int>(p->vertices.size())) {
            return vertexToGroups(e, ref.sub);
        }
        return seqEndToGroups(e);
    }
    if (const auto* i = std::get_if<InsertData>(&e.geometry)) {
        if (ref.sub < static_cast<int>(i->attributes.size())) {
            return entityToGroups(i->attributes[static_cast<size_t>(ref.sub)], &drawing);
        }
        return seqEndToGroups(e);
    }
    // A part index on an entity that is neither a polyline nor an insert names nothing.
    return std::nullopt;
}

// Follows the same part numbering as groupsOfHandle, but of the parts only attributes carry
// extended data of their own.
std::vector<XData> xdataOfHandle(const Drawing& drawing, Handle handle)
{
    const EntityRef ref = drawing.locate(handle);
    if (!ref) {
        return {};
    }
    if (ref.sub < 0) {
        return ref.entity->xdata;
    }
    if (const auto* i = std::get_if<InsertData>(&ref.entity->geometry)) {
        if (ref.sub < static_cast<int>(i->attributes.size())) {
            return i->attributes[static_cast<size_t>(ref.sub)].xdata;
        }
    }
    return {};
}

// A point is consed as a list behind its code, so it reads (10 1.0 2.0 0.0) rather than as a
// dotted pair. Planar points leave out z, which lets a two-number point survive a trip out and
// back.
Value groupToPair(const Group& g)
{
    const Value code = Value::integer(g.code);
    if (const auto* p = std::get_if<Point3>(&g.value)) {
        if (g.planar) {
            return Value::cons(code, makeList({Value::real(p->x), Value::real(p->y)}));
        }
        return Value::cons(code, Value::point(p->x, p->y, p->z));
    }
    if (const auto* i = std::get_if<qint64>(&g.value)) {
        return Value::cons(code, Value::integer(*i));
    }
    if (const auto* d = std::get_if<double>(&g.value)) {
        return Value::cons(code, Value::real(isAngleGroup(g.code) ? *d / DegreesPerRadian : *d));
    }
    if (const auto* s = std::get_if<QString>(&g.value)) {
        return Value::cons(code, Value::string(*s));
    }
    // A value of none of the kinds above still keeps its code, paired with nil.
    return Value::cons(code, Value());
}

// Builds one sublist per application, named first: (-3 ("APP" (1000 . "text"))). An empty vector
// would give a bare (-3), which entityList avoids by calling this only when something was chosen.
Value xdataToValue(const std::vector<XData>& xdata)
{
    ListBuilder apps;
    for (const XData& x : xdata) {
        ListBuilder app;
        app.add(Value::string(x.application));
        for (const Group& g : x.items) {
            app.add(groupToPair(g));
        }
        apps.add(app.take());
    }
    return Value::cons(Value::integer(-3), apps.take());
}

Value entityList(const Drawing& drawing, Handle handle, const QStringList& applications)
{
    const std::optional<GroupList> groups = groupsOfHandle(drawing, handle);
    if (!groups) {
        return Value();
    }
    ListBuilder list;
    list.add(Value::cons(Value::integer(-1), Value::entity(handle)));
    for (const Group& g : *groups) {
        list.add(groupToPair(g));
    }
    // Without patterns the -3 part is left out even when the entity has extended data; the caller
    // has to ask for it.
    if (!applications.isEmpty()) {
        std::vector<XData> chosen;
        for (const XData& x : xdataOfHandle(drawing, handle)) {
            for (const QString& pattern : applications) {
                if (wildcardMatch(x.application, pattern, Qt::CaseInsensitive)) {
                    chosen.push_back(x);
                    // Stops at the first pattern that matches, so an application fitting both "A*"
                    // and "*" is listed once.
                    break;
                }
            }
        }
        if (!chosen.empty()) {
            list.add(xdataToValue(chosen));
        }
    }
    return list.take();
}

// The code decides which kind of value is wanted, and the LISP value must fit it. The one widening
// is integer to real: (40 . 5) gives 5.0, while a real for an integer group is refused. An angle
// of 3.14159 in group 50 becomes about 180.
std::optional<GroupValue> groupValueOf(int code, const Value& value, bool* planar)
{
    const GroupType type = groupTypeOf(code);
    if (type == GroupType::Point) {
        const std::optional<Point3> p = pointOf(value);
        if (!p) {
            return std::nullopt;
        }
        // Written for point groups only, so the caller must initialise it. A two-number list
        // counts as planar; its z is 0 in the stored point.
        if (planar) {
            *planar = listLength(value) == 2;
        }
        return GroupValue(*p);
    }
    switch (value.type()) {
    case Value::Type::String:
        if (type == GroupType::Text || type == GroupType::Handle) {
            return GroupValue(value.stringValue());
        }
        return std::nullopt;
    case Value::Type::Integer:
        if (type == GroupType::Integer) {
            return GroupValue(value.integerValue());
        }
        if (type == GroupType::Real) {
            const auto real = static_cast<double>(value.integerValue());
            return GroupValue(isAngleGroup(code) ? real * DegreesPerRadian : real);
        }
        return std::nullopt;
    case Value::Type::Real:
        if (type == GroupType::Real) {
            return GroupValue(isAngleGroup(code) ? value.realValue() * DegreesPerRadian
                                                 : value.realValue());
        }
        return std::nullopt;
    case Value::Type::Entity:
        // Entity names stand for handles in reference groups.
        if (type == GroupType::Handle) {
            return GroupValue(handleText(value.entityHandle()));
        }
        return std::nullopt;
    default: return std::nullopt;
    }
}

namespace {

// Reads the sublists after -3, each an application name followed by (code . value) items. Any bad
// item rejects the whole, as a partial result would silently lose data.
std::optional<std::vector<XData>> parseXData(const Value& apps)
{
    std::vector<XData> out;
    for (const Value& app : ListRange(apps)) {
        if (!app.isCons() || !app.car().isString()) {
            return std::nullopt;
        }
        XData x{app.car().stringValue(), {}};
        for (const Value& item : ListRange(app.cdr())) {
            if (!item.isCons() || item.car().type() != Value::Type::Integer) {
                return std::nullopt;
            }
            const int code = static_cast<int>(item.car().integerValue());
            // Only codes 1000 to 1071 belong to extended data; ordinary entity groups are refused
            // here.
            if (code < 1000 || code > 1071) {
                return std::nullopt;
            }
            const std::optional<GroupValue> v = groupValueOf(code, item.cdr());
            if (!v) {
                return std::nullopt;
            }
            // A text longer than AutoCAD keeps, or a handle that is none, is a bad group.
            if ((code == 1000 && groupText(*v).size() > kXDataTextLimit) ||
                (code == 1005 && !parseHandle(groupText(*v)))) {
                return std::nullopt;
            }
            x.items.push_back({code, *v});
        }
        out.push_back(std::move(x));
    }
    return out;
}

} // namespace

// The special codes are handled before any value is converted, so pairs that are skipped are not
// checked against their group type. When -1 or -3 occurs more than once the last one counts,
// whereas repeated ordinary groups are all kept in order, as lists with several points need.
std::optional<EntityListParts> parseEntityList(const Value& list)
{
    EntityListParts parts;
    for (const Value& pair : ListRange(list)) {
        if (!pair.isCons() || pair.car().type() != Value::Type::Integer) {
            return std::nullopt;
        }
        const int code = static_cast<int>(pair.car().integerValue());
        const Value& value = pair.cdr();
        if (code == -1) {
            if (value.type() != Value::Type::Entity) {
                return std::nullopt;
            }
            parts.name = value.entityHandle();
            continue;
        }
        if (code == -3) {
            // An absent -3 leaves xdata empty as an optional, while (-3) with no applications
            // gives an engaged but empty vector, so a caller can tell the two apart.
            parts.xdata = parseXData(value);
            if (!parts.xdata) {
                return std::nullopt;
            }
            continue;
        }
        // -1 and -3 were taken above, so the test for negative codes catches only the remaining
        // ones.
        if (code < 0 || code == 330 || code == 360 || code == 102) {
            continue; // references the database keeps itself
        }
        bool planar = false;
        const std::optional<GroupValue> v = groupValueOf(code, value, &planar);
        if (!v) {
            return std::nullopt;
        }
        parts.groups.push_back({code, *v, planar});
    }
    return parts;
}

} // namespace cadhost::lisp
