/*
 * Builds drawing entities from group lists passed in one call at a time, keeping unfinished work
 * between calls. make dispatches on the type in group 0: a block header opens m_block, a polyline
 * or an insert with followers is parked in m_complex, vertices and attributes are appended to it,
 * and SEQEND releases it. finishEntity then sends an entity to the open block or straight to the
 * drawing, and endBlock writes a gathered block out at ENDBLK. Until then block contents stay out
 * of the drawing, though a missing layer is created as soon as an entity naming it passes its
 * checks.
 */
#include "cadhost/lisp/entitymaker.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/entitycodes.h"

#include <cmath>

namespace cadhost::lisp {

namespace {

// Without a group 0 the type is empty, which matches none of make's special cases and leaves the
// verdict to entityFromGroups.
QString typeOf(const GroupList& groups)
{
    const Group* g = findGroup(groups, 0);
    return g ? groupText(g->value).toUpper() : QString();
}

EntityMaker::Made failed(const QString& why)
{
    EntityMaker::Made m;
    m.error = why;
    return m;
}

// A handle of 0 with ok set means the list was accepted but no entity reached the drawing: a
// header, a vertex, a parked entity or one stored in an open block.
EntityMaker::Made done(Handle handle = 0)
{
    EntityMaker::Made m;
    m.ok = true;
    m.handle = handle;
    return m;
}

bool isTextType(const QString& type)
{
    return type == QLatin1String("TEXT") || type == QLatin1String("MTEXT") ||
           type == QLatin1String("ATTRIB") || type == QLatin1String("ATTDEF");
}

// What a CAD takes from the current settings when the list leaves it out.
void addDefaults(const Drawing& drawing, const QString& type, GroupList& groups)
{
    auto variable = [&](const char* name) {
        return drawing.variable(QString::fromLatin1(name)).value_or(GroupValue());
    };
    // Only absent groups are filled in, so whatever the list states wins over the current
    // settings.
    if (!findGroup(groups, 8)) {
        groups.push_back({8, GroupValue(groupText(variable("CLAYER")))});
    }
    if (isTextType(type)) {
        if (!findGroup(groups, 7)) {
            groups.push_back({7, GroupValue(groupText(variable("TEXTSTYLE")))});
        }
        if (!findGroup(groups, 40)) {
            // 2.5 is the fallback handed to groupReal for when TEXTSIZE gives no usable number.
            groups.push_back({40, GroupValue(groupReal(variable("TEXTSIZE"), 2.5))});
        }
    }
}

// These names are resolved through the layer or block, so they need no entry among the drawing's
// linetypes.
bool isByName(const QString& linetype)
{
    return linetype.isEmpty() ||
           linetype.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0 ||
           linetype.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0;
}

// What the object model refuses to make: a circle or arc without a positive radius.
QString geometryFault(const Entity& e)
{
    // Starts at a valid value so that kinds without a radius pass the test below.
    double radius = 1.0;
    if (const auto* c = std::get_if<CircleData>(&e.geometry)) {
        radius = c->radius;
    } else if (const auto* a = std::get_if<ArcData>(&e.geometry)) {
        radius = a->radius;
    }
    // Written as !(radius > 0.0) because NaN fails every comparison: radius <= 0.0 would let it
    // through. isfinite turns away infinity.
    if (!(radius > 0.0) || !std::isfinite(radius)) {
        return QStringLiteral("Promień musi być większy od zera");
    }
    return {};
}

} // namespace

// The layer is handled last because it is the one step that changes the drawing: an entity refused
// for its linetype, style or block does not leave a new layer behind.
QString checkEntityReferences(Drawing& drawing, const Entity& e, const QString& openBlock)
{
    if (!isByName(e.linetype) && !drawing.linetypes().contains(e.linetype)) {
        return QStringLiteral("Nieznany rodzaj linii %1").arg(e.linetype);
    }
    if (const TextData* t = e.textData(); t && !drawing.textStyles().contains(t->style)) {
        return QStringLiteral("Nieznany styl tekstu %1").arg(t->style);
    }
    if (const TextData* t = e.textData(); t && !isSingleLineText(t->text)) {
        return QStringLiteral("Tekst jednowierszowy ze znakiem nowego wiersza");
    }
    if (const auto* m = std::get_if<MTextData>(&e.geometry);
        m && !drawing.textStyles().contains(m->style)) {
        return QStringLiteral("Nieznany styl tekstu %1").arg(m->style);
    }
    if (const auto* i = std::get_if<InsertData>(&e.geometry)) {
        const Block* b = drawing.block(i->block);
        // Layout blocks cannot be inserted, and the block being defined cannot contain itself.
        // Outside a definition openBlock is empty.
        if (!b || b->isLayout() || i->block.compare(openBlock, Qt::CaseInsensitive) == 0) {
            return QStringLiteral("Nieznany blok %1").arg(i->block);
        }
    }
    if (e.layer.isEmpty()) {
        return QStringLiteral("Pusta nazwa warstwy");
    }
    if (!drawing.layers().contains(e.layer)) {
        if (!isValidSymbolName(e.layer)) {
            return QStringLiteral("Nieprawidłowa nazwa warstwy %1").arg(e.layer);
        }
        Layer layer;
        layer.name = e.layer;
        drawing.addLayer(layer);
    }
    return {};
}

EntityMaker::Made EntityMaker::make(Drawing& drawing, GroupList groups,
                                    const std::vector<XData>& xdata)
{
    const QString type = typeOf(groups);
    if (type == QLatin1String("BLOCK")) {
        // Definitions do not nest; the one already open is left as it was.
        if (m_block) {
            return failed(QStringLiteral("Definicja bloku jest już otwarta"));
        }
        const Group* name = findGroup(groups, 2);
        const Group* flags = findGroup(groups, 70);
        const Group* base = findGroup(groups, 10);
        PendingBlock block;
        block.name = name ? groupText(name->value) : QString();
        block.flags = flags ? static_cast<int>(groupInteger(flags->value)) : 0;
        block.base = base ? groupPoint(base->value) : Point3{};
        // A name starting with * and flag bit 1 asks for a generated name. The counter runs on
        // from earlier calls and skips names in use: with *U1 taken, the first result is *U2.
        if (block.name.startsWith(QLatin1Char('*')) && (block.flags & 1)) {
            do {
                block.name = QStringLiteral("*U%1").arg(++m_anonymous);
            } while (drawing.block(block.name));
        }
        if (block.name.isEmpty() || BlockDefinition::isSpaceName(block.name)) {
            return failed(QStringLiteral("Błędna nazwa bloku"));
        }
        // Reached only when the name was accepted, so a refused BLOCK does not disturb an entity
        // under way.
        m_complex.reset();
        m_block = std::move(block);
        return done();
    }
    if (type == QLatin1String("ENDBLK")) {
        if (!m_block) {
            return failed(QStringLiteral("Brak otwartej definicji bloku"));
        }
        // A polyline without its SEQEND cannot stand; the rest of the block still can.
        if (m_complex && m_complex->kind() == EntityKind::Insert) {
            m_block->entities.push_back(std::move(*m_complex));
        }
        m_complex.reset();
        return endBlock(drawing);
    }
    if (type == QLatin1String("SEQEND")) {
        if (!m_complex) {
            return failed(QStringLiteral("SEQEND bez obiektu złożonego"));
        }
        // Moving out of an optional leaves it engaged, so the reset is needed; without it the next
        // call would take the emptied entity for one still open.
        Entity e = std::move(*m_complex);
        m_complex.reset();
        return finishEntity(drawing, std::move(e));
    }
    if (type == QLatin1String("VERTEX")) {
        if (!m_complex || !isPolylineKind(m_complex->kind())) {
            return failed(QStringLiteral("VERTEX bez polilinii"));
        }
        PolylineVertex v;
        applyVertexGroups(v, groups);
        // A handle given in the list belongs to the entity it was copied from and must not be
        // carried over. The same is done for attributes and entities below.
        v.handle = 0;
        m_complex->data<PolylineData>().vertices.push_back(v);
        return done();
    }
    if (type == QLatin1String("ATTRIB")) {
        if (!m_complex || m_complex->kind() != EntityKind::Insert) {
            return failed(QStringLiteral("ATTRIB bez wstawienia bloku"));
        }
        addDefaults(drawing, type, groups);
        QString error;
        std::optional<Entity> attribute = entityFromGroups(groups, &error);
        if (!attribute) {
            return failed(error);
        }
        attribute->handle = 0;
        attribute->xdata = xdata;
        m_complex->data<InsertData>().attributes.push_back(std::move(*attribute));
        return done();
    }
    if (m_complex) {
        // A block reference whose attributes did not follow stands without them; a polyline
        // whose vertices did not follow is dropped. The entity made now is made either way.
        Entity pending = std::move(*m_complex);
        m_complex.reset();
        if (pending.kind() == EntityKind::Insert) {
            // The parked insert goes in first, which keeps the order in which the program made
            // things. If it cannot be added, its error ends this call; its success is not reported
            // separately.
            if (const Made m = finishEntity(drawing, std::move(pending)); !m.ok) {
                return m;
            }
        }
    }
    addDefaults(drawing, type, groups);
    QString error;
    std::optional<Entity> e = entityFromGroups(groups, &error);
    if (!e) {
        return failed(error);
    }
    if (e->kind() == EntityKind::Attribute) {
        return failed(QStringLiteral("ATTRIB bez wstawienia bloku"));
    }
    // Comes before the reference check, which may create a layer, so a circle of radius 0 is
    // refused without touching the drawing.
    if (const QString why = geometryFault(*e); !why.isEmpty()) {
        return failed(why);
    }
    e->handle = 0;
    e->xdata = xdata;
    if (const QString why = checkEntityReferences(drawing, *e, m_block ? m_block->name : QString());
        !why.isEmpty()) {
        return failed(why);
    }
    // Group 66 equal to 1 says that attributes follow. It matters for inserts only; these two
    // polyline kinds wait for their vertices whatever it says.
    const Group* follow = findGroup(groups, 66);
    const bool followers = follow && groupInteger(follow->value) == 1;
    if (e->kind() == EntityKind::Polyline2d || e->kind() == EntityKind::Polyline3d) {
        // The parked entity starts empty and gets its vertices solely from the VERTEX calls that
        // follow.
        e->data<PolylineData>().vertices.clear();
        m_complex = std::move(*e);
        return done();
    }
    if (e->kind() == EntityKind::Insert && followers) {
        e->data<InsertData>().attributes.clear();
        m_complex = std::move(*e);
        return done();
    }
    return finishEntity(drawing, std::move(*e));
}

// The single exit for finished entities. Inside an open block the entity is only queued, so the
// result carries no handle.
EntityMaker::Made EntityMaker::finishEntity(Drawing& drawing, Entity entity)
{
    if (m_block) {
        m_block->entities.push_back(std::move(entity));
        return done();
    }
    const Handle h = drawing.add(std::move(entity));
    return h ? done(h) : failed(QStringLiteral("Nie można dodać obiektu"));
}

EntityMaker::Made EntityMaker::endBlock(Drawing& drawing)
{
    // Taken out of m_block before anything can fail, so a refused redefinition also closes the
    // block and the next entity goes to the drawing.
    PendingBlock block = std::move(*m_block);
    m_block.reset();
    if (const Block* existing = drawing.block(block.name)) {
        if (existing->isXref()) {
            return failed(QStringLiteral("Nie można przedefiniować odnośnika %1").arg(block.name));
        }
        // A new definition replaces the old one's entities, as entmake redefines a block.
        std::vector<Handle> old;
        // Handles are collected first so that the loop does not index a block while its entities
        // are being erased.
        for (int i = 0; i < existing->count(); ++i) {
            old.push_back(existing->at(i).handle);
        }
        for (Handle h : old) {
            drawing.erase(h);
        }
        drawing.modifyBlock(block.name, [&](Block& b) {
            b.base = block.base;
            // Only the lowest bit comes from the new header and the other bits stay as they were:
            // existing flags 2 and new flags 1 give 3.
            b.flags = (b.flags & ~1) | (block.flags & 1);
        });
    } else {
        // A new block drops bit 2 of the given flags: 3 is stored as 1.
        drawing.addBlock(block.name, block.base, block.flags & ~2);
    }
    for (Entity& e : block.entities) {
        drawing.add(std::move(e), block.name);
    }
    Made m = done();
    // Prefers the name as the drawing holds it, since a redefinition may have spelled it
    // differently.
    m.blockName = drawing.block(block.name) ? drawing.block(block.name)->name : block.name;
    return m;
}

} // namespace cadhost::lisp
