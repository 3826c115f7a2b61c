/*
 * Lets Lisp programs read, change, create, erase and walk drawing entities through DXF-style group
 * lists. A list is parsed into groups and extended data, checked in full, and only then applied
 * through Drawing, so a refused change returns nil and leaves the entity as it was. Vertices and
 * attributes live inside their polyline or insert; Drawing::locate turns a handle into the owning
 * entity plus a sub index, and changes to them go through the owner. Entity creation keeps state
 * between calls in the interpreter's EntityMaker.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/entitylists.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/entitycodes.h"

namespace cadhost::lisp {

namespace {

QStringList applicationPatterns(const Arguments& a, int i)
{
    QStringList patterns;
    for (const Value& v : ListRange(a.list(i))) {
        if (!v.isString()) {
            // Reports the position of the whole list, as the element has no argument number of its
            // own.
            a.badType("stringp", i);
        }
        patterns << v.stringValue();
    }
    return patterns;
}

Value entgetSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 2);
    const Handle h = a.entity(0);
    // Without a second argument the pattern list is empty, so no application is asked for.
    return entityList(in.drawing(), h, a.has(1) ? applicationPatterns(a, 1) : QStringList());
}

// One unregistered application is enough to refuse the whole list; an empty list passes.
bool applicationsRegistered(const Drawing& drawing, const std::vector<XData>& xdata)
{
    for (const XData& x : xdata) {
        if (!drawing.applications().contains(x.application)) {
            return false;
        }
    }
    return true;
}

// The applications named in the list get the given data; one named without items loses its.
// False when the object would hold more than AutoCAD keeps.
bool changeXData(Entity& e, const std::vector<XData>& xdata)
{
    // Merges first and measures the total afterwards, so on false the entity has already been
    // altered. Callers therefore pass a working copy and drop it on failure.
    applyXData(e.xdata, xdata);
    return xdataBytes(e.xdata) <= kXDataByteLimit;
}

QString typeWord(const GroupList& groups)
{
    const Group* g = findGroup(groups, 0);
    // Upper-cased, so "line" matches LINE. A list without group 0 gives an empty word.
    return g ? groupText(g->value).toUpper() : QString();
}

bool modifyMain(Drawing& drawing, Handle h, const EntityListParts& parts)
{
    // The caller has located h as a main entity, and base is used below without a null check.
    const Entity* base = drawing.entity(h);
    QString error;
    // Builds a changed copy on top of the present entity. The kind must stay the same and
    // references must resolve before the drawing is touched.
    std::optional<Entity> changed = entityFromGroups(parts.groups, &error, base);
    if (!changed || changed->kind() != base->kind() ||
        !checkEntityReferences(drawing, *changed, QString()).isEmpty()) {
        return false;
    }
    if (parts.xdata && !changeXData(*changed, *parts.xdata)) {
        return false;
    }
    // The only write to the drawing, reached after every check has passed.
    return drawing.modify(h, [&](Entity& e) { e = std::move(*changed); });
}

bool modifyAttribute(Drawing& drawing, Handle owner, int index, const EntityListParts& parts)
{
    const Entity* insert = drawing.entity(owner);
    // The index has been checked against the attribute count by entmodSubr; nothing here checks it
    // again.
    const Entity& base = insert->data<InsertData>().attributes[static_cast<size_t>(index)];
    QString error;
    std::optional<Entity> changed = entityFromGroups(parts.groups, &error, &base);
    if (!changed || changed->kind() != EntityKind::Attribute ||
        !checkEntityReferences(drawing, *changed, QString()).isEmpty()) {
        return false;
    }
    if (parts.xdata && !changeXData(*changed, *parts.xdata)) {
        return false;
    }
    // An attribute is stored inside its insert, so the insert is what gets modified, with one
    // element replaced.
    return drawing.modify(owner, [&](Entity& e) {
        e.data<InsertData>().attributes[static_cast<size_t>(index)] = std::move(*changed);
    });
}

bool modifyVertex(Drawing& drawing, Handle owner, int index, const EntityListParts& parts)
{
    return drawing.modify(owner, [&](Entity& e) {
        PolylineVertex& v = e.data<PolylineData>().vertices[static_cast<size_t>(index)];
        // Kept and put back, so a handle among the groups can't give the vertex a new identity.
        const Handle own = v.handle;
        applyVertexGroups(v, parts.groups);
        v.handle = own;
    });
}

Value entmodSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    const std::optional<EntityListParts> parts = parseEntityList(a.list(0));
    Drawing& drawing = in.drawing();
    if (!parts || !parts->name) {
        return Value();
    }
    // Checked ahead of the lookup, so the modify functions can take the applications as
    // registered.
    if (parts->xdata && !applicationsRegistered(drawing, *parts->xdata)) {
        return Value();
    }
    const EntityRef ref = drawing.locate(parts->name);
    if (!ref) {
        return Value();
    }
    const QString type = typeWord(parts->groups);
    bool ok = false;
    // A negative sub is the entity itself, 0 to n-1 its vertices or attributes, and n its SEQEND.
    // For a polyline with 4 vertices, 0 to 3 are vertices and 4 is the SEQEND. The type word is
    // compared first, so a list of another type changes nothing.
    if (ref.sub < 0) {
        ok = type == dxfTypeName(ref.entity->kind()) && modifyMain(drawing, parts->name, *parts);
    } else if (const auto* p = std::get_if<PolylineData>(&ref.entity->geometry)) {
        if (ref.sub < static_cast<int>(p->vertices.size())) {
            ok = type == QLatin1String("VERTEX") &&
                 modifyVertex(drawing, ref.entity->handle, ref.sub, *parts);
        } else {
            // A SEQEND list is accepted without changing anything.
            ok = type == QLatin1String("SEQEND");
        }
    } else if (const auto* i = std::get_if<InsertData>(&ref.entity->geometry)) {
        if (ref.sub < static_cast<int>(i->attributes.size())) {
            ok = type == QLatin1String("ATTRIB") &&
                 modifyAttribute(drawing, ref.entity->handle, ref.sub, *parts);
        } else {
            ok = type == QLatin1String("SEQEND");
        }
    }
    return ok ? a[0] : Value();
}

Value entmakeSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 1);
    if (a.count() == 0) {
        // Without a list: the block or complex entity under way is dropped.
        in.entityMaker().cancel();
        return Value();
    }
    std::optional<EntityListParts> parts = parseEntityList(a.list(0));
    if (!parts) {
        return Value();
    }
    // A list without extended data becomes an empty vector, so both checks below work without a
    // special case.
    const std::vector<XData> xdata = parts->xdata.value_or(std::vector<XData>());
    if (!applicationsRegistered(in.drawing(), xdata) || xdataBytes(xdata) > kXDataByteLimit) {
        return Value();
    }
    const EntityMaker::Made made =
        in.entityMaker().make(in.drawing(), std::move(parts->groups), xdata);
    if (!made.ok) {
        return Value();
    }
    // A block name comes back as a string once make reports one; otherwise the caller gets its own
    // list back.
    return made.blockName.isEmpty() ? a[0] : Value::string(made.blockName);
}

Value entupdSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    // Only confirms that the entity exists; nothing is redrawn or changed here.
    return in.drawing().locate(a.entity(0)) ? a[0] : Value();
}

Value entdelSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    const Handle h = a.entity(0);
    Drawing& drawing = in.drawing();
    // Works as a toggle: a present entity is erased, an erased one restored by the same call. Only
    // entities owned by a layout can be erased, so those inside a block definition give nil.
    if (drawing.entity(h)) {
        const Block* owner = drawing.ownerOf(h);
        return owner && owner->isLayout() && drawing.erase(h) ? a[0] : Value();
    }
    return drawing.unerase(h) ? a[0] : Value();
}

Value entlastSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 0);
    const Entity* e = in.drawing().newest();
    return e ? Value::entity(e->handle) : Value();
}

// entnext walks a block's entities in order, going through the vertices or attributes of
// an entity and its SEQEND before the entity after it.
Value entnextSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 1);
    const Drawing& drawing = in.drawing();
    if (!a.has(0)) {
        // Handle 0 stands for the position before the first entity; an empty drawing gives nil.
        const Handle first = drawing.next(0);
        return first ? Value::entity(first) : Value();
    }
    const EntityRef ref = drawing.locate(a.entity(0));
    if (!ref) {
        return Value();
    }
    const Entity& e = *ref.entity;
    // Stays empty for other kinds, so they go straight to the search for the following entity.
    std::vector<Handle> subs;
    Handle seqEnd = 0;
    if (e.kind() == EntityKind::Polyline2d || e.kind() == EntityKind::Polyline3d) {
        const auto& p = e.data<PolylineData>();
        for (const PolylineVertex& v : p.vertices) {
            subs.push_back(v.handle);
        }
        seqEnd = p.seqEnd;
    } else if (e.kind() == EntityKind::Insert) {
        const auto& i = e.data<InsertData>();
        for (const Entity& attribute : i.attributes) {
            subs.push_back(attribute.handle);
        }
        seqEnd = i.seqEnd;
    }
    const int next = ref.sub + 1; // from the entity itself (-1) to its first sub-entity
    if (next < static_cast<int>(subs.size())) {
        return Value::entity(subs[static_cast<size_t>(next)]);
    }
    // With 3 vertices, the last one (sub 2) gives next 3 and so the SEQEND; from the SEQEND next
    // is 4, which passes both tests and moves on to the entity after. An insert without attributes
    // skips its SEQEND.
    if (!subs.empty() && next == static_cast<int>(subs.size()) && seqEnd) {
        return Value::entity(seqEnd);
    }
    Handle after = 0;
    // Model space is walked by the drawing's own order, other blocks by position in the block. In
    // both cases the step starts from the owner, even when the argument was a vertex or attribute.
    if (ref.block == &drawing.modelSpace()) {
        after = drawing.next(e.handle);
    } else if (ref.block) {
        const int at = ref.block->indexOf(e.handle);
        if (at >= 0 && at + 1 < ref.block->count()) {
            after = ref.block->at(at + 1).handle;
        }
    }
    return after ? Value::entity(after) : Value();
}

Value handentSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    const std::optional<Handle> h = parseHandle(a.string(0).trimmed());
    if (!h) {
        return Value();
    }
    const Drawing& drawing = in.drawing();
    // Erased entities count as well, so a program can get the name back and restore the entity
    // with entdel.
    return drawing.locate(*h) || drawing.erasedEntity(*h) ? Value::entity(*h) : Value();
}

const Builtin entitiesTable[] = {
    {"ENTGET", entgetSubr},   {"ENTMOD", entmodSubr},   {"ENTMAKE", entmakeSubr},
    {"ENTUPD", entupdSubr},   {"ENTDEL", entdelSubr},   {"ENTLAST", entlastSubr},
    {"ENTNEXT", entnextSubr}, {"HANDENT", handentSubr},
};

} // namespace

std::span<const Builtin> entityBuiltins()
{
    return entitiesTable;
}

} // namespace cadhost::lisp
