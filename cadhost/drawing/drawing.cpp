/*
 * Holds the content of one drawing: its blocks, the entities in them, their handles and the undo
 * steps. Adding, changing, moving and erasing an entity each update the block's list, record a
 * closure that reverts the change, mark the drawing as modified and send a signal. m_owners leads
 * from a handle to the entity and its block, m_subOwners from the handle of a vertex, attribute or
 * SEQEND to the entity holding it; both must follow each change. Erased entities wait in m_erased,
 * with their block and position, until they are brought back.
 */
#include "cadhost/drawing/drawing.h"

#include <QFileInfo>

#include <algorithm>

namespace cadhost {

Drawing::Drawing(QObject* parent, Handle firstHandle)
    : QObject(parent)
    , m_handSeed(std::max<Handle>(firstHandle, 1))
{
    // Three handles are taken per space, in this order: with a seed of 1 model space gets 1 to 3
    // and paper space 4 to 6.
    auto space = [&](const QString& name) {
        auto block = std::make_unique<Block>();
        block->name = name;
        block->recordHandle = takeHandle(0);
        block->handle = takeHandle(0);
        block->endHandle = takeHandle(0);
        m_blocks.push_back(std::move(block));
    };
    space(QStringLiteral("*Model_Space"));
    space(QStringLiteral("*Paper_Space"));
    m_reverting = true; // the standard tables are no step to undo
    Layer zero;
    zero.name = QStringLiteral("0");
    addLayer(zero);
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
        Linetype linetype;
        linetype.name = QString::fromLatin1(name);
        linetype.description =
            name == QLatin1String("Continuous") ? QStringLiteral("Solid line") : QString();
        addLinetype(linetype);
    }
    TextStyle standard;
    standard.name = QStringLiteral("Standard");
    addTextStyle(standard);
    MLineStyle mline;
    mline.name = QStringLiteral("Standard");
    addMLineStyle(mline);
    registerApplication(QStringLiteral("ACAD"));
    m_reverting = false;
    // Cleared last, so that a new drawing counts as untouched; Documents::open relies on this when
    // it drops the start drawing.
    m_modified = m_contentModified = false;
}

Drawing::~Drawing() = default;

void Drawing::setFullName(const QString& fullName)
{
    m_fullName = fullName;
    emit nameChanged();
}

QString Drawing::name() const
{
    return m_fullName.isEmpty() ? m_untitledName : QFileInfo(m_fullName).fileName();
}

void Drawing::raiseHandSeed(Handle seed)
{
    // The seed only goes up; a lower one is ignored, so handles already passed are not reached
    // again.
    m_handSeed = std::max(m_handSeed, seed);
}

Handle Drawing::takeHandle(Handle given)
{
    // A given handle is kept only in this mode, when it is not 0 and still free. With the seed at
    // 10, a free 40 is kept and the seed moves to 41; a second request for 40 falls through and
    // gets 41.
    if (m_keepGivenHandles && given != 0 && !m_used.contains(given)) {
        m_used.insert(given);
        m_handSeed = std::max(m_handSeed, given + 1);
        return given;
    }
    while (m_used.contains(m_handSeed)) {
        ++m_handSeed;
    }
    m_used.insert(m_handSeed);
    return m_handSeed++;
}

EntityRef Drawing::locate(Handle handle) const
{
    if (const Entity* e = entity(handle)) {
        return {e, placeOf(handle)->block, -1};
    }
    // Not an entity itself, so it may belong to a part of one. An unknown handle ends in an empty
    // reference.
    const Handle owner = m_subOwners.value(handle, 0);
    const Entity* e = owner ? entity(owner) : nullptr;
    if (!e) {
        return {};
    }
    EntityRef ref{e, placeOf(owner)->block, -1};
    if (const auto* p = std::get_if<PolylineData>(&e->geometry)) {
        for (size_t i = 0; i < p->vertices.size(); ++i) {
            if (p->vertices[i].handle == handle) {
                ref.sub = static_cast<int>(i);
            }
        }
        // The SEQEND counts as one past the last part: with 4 vertices they are 0 to 3 and the
        // SEQEND is 4.
        if (p->seqEnd == handle) {
            ref.sub = static_cast<int>(p->vertices.size());
        }
    } else if (const auto* ins = std::get_if<InsertData>(&e->geometry)) {
        for (size_t i = 0; i < ins->attributes.size(); ++i) {
            if (ins->attributes[i].handle == handle) {
                ref.sub = static_cast<int>(i);
            }
        }
        if (ins->seqEnd == handle) {
            ref.sub = static_cast<int>(ins->attributes.size());
        }
    }
    return ref;
}

// The handles of an entity's vertices, attributes and SEQEND.
static QSet<Handle> subHandlesOf(const Entity& entity)
{
    // Only handles that are there: a set that stays empty takes no memory (most entities).
    QSet<Handle> handles;
    auto add = [&handles](Handle h) {
        if (h != 0) {
            handles.insert(h);
        }
    };
    if (const auto* p = std::get_if<PolylineData>(&entity.geometry)) {
        for (const PolylineVertex& v : p->vertices) {
            add(v.handle);
        }
        add(p->seqEnd);
    } else if (const auto* ins = std::get_if<InsertData>(&entity.geometry)) {
        for (const Entity& attribute : ins->attributes) {
            add(attribute.handle);
        }
        add(ins->seqEnd);
    }
    return handles;
}

void Drawing::giveSubHandles(Entity& entity, const QSet<Handle>& own)
{
    // A sub-entity keeps its handle when it had it before the change (or, while a file is
    // read, when no object has it yet); copies and new ones get new handles.
    QSet<Handle> seen;
    auto give = [&](Handle& h) {
        // The seen set catches duplicates inside one entity: when a change copies a vertex with
        // handle 20, the first keeps 20 and the second gets a new handle.
        const bool keep = h != 0 && !seen.contains(h) &&
                          (own.contains(h) || (m_keepGivenHandles && !m_used.contains(h)));
        if (!keep) {
            h = takeHandle(0);
        } else if (!own.contains(h)) {
            // A handle kept from a file is claimed here just as takeHandle would do it; the
            // entity's own handles were claimed earlier.
            m_used.insert(h);
            m_handSeed = std::max(m_handSeed, h + 1);
        }
        seen.insert(h);
    };
    if (auto* p = std::get_if<PolylineData>(&entity.geometry)) {
        // This kind shares PolylineData with the other polylines, but its vertices carry no
        // handles, so those left from another kind are cleared.
        if (entity.kind() == EntityKind::LwPolyline) {
            for (PolylineVertex& v : p->vertices) {
                v.handle = 0;
            }
            p->seqEnd = 0;
            return;
        }
        for (PolylineVertex& v : p->vertices) {
            give(v.handle);
        }
        give(p->seqEnd);
    } else if (auto* ins = std::get_if<InsertData>(&entity.geometry)) {
        for (Entity& attribute : ins->attributes) {
            give(attribute.handle);
        }
        // Without attributes there is no SEQEND, so no handle is spent on it.
        if (ins->attributes.empty()) {
            ins->seqEnd = 0;
        } else {
            give(ins->seqEnd);
        }
    }
}

void Drawing::indexSubHandles(const Entity& entity)
{
    for (Handle h : subHandlesOf(entity)) {
        m_subOwners.insert(h, entity.handle);
    }
}

void Drawing::unindexSubHandles(const Entity& entity)
{
    for (Handle h : subHandlesOf(entity)) {
        m_subOwners.remove(h);
    }
}

void Drawing::record(std::function<void()> revert)
{
    // Lets a revert go through ordinary methods, as that of erase does with unerase, without
    // recording a step of its own.
    if (m_reverting) {
        return;
    }
    // Inside a group all changes share the current step number; outside, each gets the next one,
    // so two single adds after step 4 become steps 5 and 6.
    const int step = m_undoGroupDepth > 0 ? m_undoStep : ++m_undoStep;
    m_undo.push_back({step, false, std::move(revert)});
}

void Drawing::changed()
{
    m_modified = m_contentModified = true;
}

// Leaves m_contentModified alone, which is how a start drawing with nothing but settings changed
// can still be dropped.
void Drawing::settingChanged()
{
    m_modified = true;
}

Block* Drawing::mutableBlock(const QString& name)
{
    for (const auto& b : m_blocks) {
        if (b->name.compare(name, Qt::CaseInsensitive) == 0) {
            return b.get();
        }
    }
    return nullptr;
}

const Block* Drawing::block(const QString& name) const
{
    return const_cast<Drawing*>(this)->mutableBlock(name);
}

Handle Drawing::add(Entity entity, const QString& blockName)
{
    // An empty name means model space. An unknown block returns 0 before any handle is taken.
    Block* target = blockName.isEmpty() ? &modelSpace() : mutableBlock(blockName);
    if (!target) {
        return 0;
    }
    if (!m_keepGivenHandles) {
        if (auto* p = std::get_if<PolylineData>(&entity.geometry)) {
            for (PolylineVertex& v : p->vertices) {
                v.handle = 0;
            }
            p->seqEnd = 0;
        } else if (auto* ins = std::get_if<InsertData>(&entity.geometry)) {
            for (Entity& attribute : ins->attributes) {
                attribute.handle = 0;
            }
            ins->seqEnd = 0;
        }
    }
    entity.handle = takeHandle(entity.handle);
    giveSubHandles(entity, {});
    bindLayer(entity);
    const Handle handle = entity.handle;
    Entity* added =
        target->insertEntity(target->count(), std::make_unique<Entity>(std::move(entity)));
    // The raw pointer stays valid when the block's list grows or shifts, because the list holds
    // pointers and the entity itself does not move.
    m_owners[handle] = {target, added};
    indexSubHandles(*added);
    if (added->kind() == EntityKind::AttributeDefinition) {
        target->flags |= 2;
    }
    // Undoing an add does not keep the entity in m_erased, so unerase cannot bring it back.
    record([this, handle] { removeEntityRaw(handle, false); });
    changed();
    emit entityAdded(handle);
    return handle;
}

const Drawing::EntityPlace* Drawing::placeOf(Handle handle) const
{
    const auto it = m_owners.find(handle);
    return it == m_owners.end() ? nullptr : &it->second;
}

const Entity* Drawing::entity(Handle handle) const
{
    const EntityPlace* place = placeOf(handle);
    return place ? place->entity : nullptr;
}

const Block* Drawing::ownerOf(Handle handle) const
{
    const EntityPlace* place = placeOf(handle);
    return place ? place->block : nullptr;
}

bool Drawing::modify(Handle handle, const std::function<void(Entity&)>& change)
{
    const EntityPlace* place = placeOf(handle);
    if (!place) {
        return false;
    }
    Entity* current = place->entity;
    // Serves twice: as the state undo goes back to, and as the record of which part handles the
    // entity already owned.
    Entity before = *current;
    // Must run before the change, while the old part handles can still be read from the entity.
    unindexSubHandles(*current);
    change(*current);
    // The change may have overwritten the handle, for example by assigning a whole entity; the
    // maps and the block's index still use the old one.
    current->handle = handle;
    bindLayer(*current);
    // Parts that were there keep their handles: if vertices 20, 21 and 22 lose 21 and gain one
    // with handle 0, 20 and 22 stay and the new one gets a fresh handle.
    giveSubHandles(*current, subHandlesOf(before));
    indexSubHandles(*current);
    record([this, before] { restoreEntity(before); });
    changed();
    emit entityChanged(handle);
    return true;
}

void Drawing::restoreEntity(const Entity& before)
{
    // Undo puts the entity back exactly, the handles of its vertices and attributes too.
    const EntityPlace* place = placeOf(before.handle);
    if (!place) {
        return;
    }
    Entity* current = place->entity;
    unindexSubHandles(*current);
    *current = before;
    indexSubHandles(*current);
    changed();
    emit entityChanged(before.handle);
}

bool Drawing::removeEntityRaw(Handle handle, bool keepErased)
{
    const EntityPlace* place = placeOf(handle);
    Block* block = place ? place->block : nullptr;
    const int index = block ? block->indexOf(handle) : -1;
    if (index < 0) {
        return false;
    }
    std::unique_ptr<Entity> taken = block->takeEntity(index);
    unindexSubHandles(*taken);
    // The handle stays in m_used, so no new object takes it and unerase can bring the entity back
    // under it.
    m_owners.erase(handle);
    // Unerasing does not put the entity back into the selection sets.
    m_selectionSets.forget(handle);
    if (keepErased) {
        m_erased[handle] = {std::move(taken), block, index};
    }
    changed();
    emit entityErased(handle);
    return true;
}

bool Drawing::erase(Handle handle)
{
    if (!removeEntityRaw(handle, true)) {
        return false;
    }
    record([this, handle] { unerase(handle); });
    return true;
}

bool Drawing::moveToEnd(Handle handle)
{
    const EntityPlace* place = placeOf(handle);
    Block* block = place ? place->block : nullptr;
    const int index = block ? block->indexOf(handle) : -1;
    if (index < 0) {
        return false;
    }
    // Already last: this counts as success, but records no step and sends no signal.
    if (index == block->count() - 1) {
        return true;
    }
    // C++ does not fix which argument is evaluated first, so count() may still include the entity.
    // The clamp in insertEntity makes it an append either way. The entity and its block stay the
    // same, so m_owners needs no update.
    block->insertEntity(block->count(), block->takeEntity(index));
    record([block, handle, index] {
        // The position is looked up again, since it may have changed since the move; an entity no
        // longer in the block is skipped.
        const int now = block->indexOf(handle);
        if (now >= 0) {
            block->insertEntity(index, block->takeEntity(now));
        }
    });
    changed();
    emit entityChanged(handle);
    return true;
}

bool Drawing::unerase(Handle handle)
{
    const auto it = m_erased.find(handle);
    if (it == m_erased.end()) {
        return false;
    }
    ErasedEntity erased = std::move(it->second);
    m_erased.erase(it);
    // The index is the position at the time of erasing: B of A, B, C returns to 1. If the block
    // has become shorter, insertEntity clamps it.
    Entity* back = erased.block->insertEntity(erased.index, std::move(erased.entity));
    m_owners[handle] = {erased.block, back};
    indexSubHandles(*back);
    // Keeps the entity when reverting, so that it can be unerased once more.
    record([this, handle] { removeEntityRaw(handle, true); });
    changed();
    emit entityAdded(handle);
    return true;
}

const Entity* Drawing::erasedEntity(Handle handle) const
{
    const auto it = m_erased.find(handle);
    return it == m_erased.end() ? nullptr : it->second.entity.get();
}

Handle Drawing::next(Handle after) const
{
    const Block& space = modelSpace();
    // An unknown handle gives -1 + 1 = 0, the same index as the start; the test on after tells
    // them apart and ends the walk with 0.
    const int index = after == 0 ? 0 : space.indexOf(after) + 1;
    if (after != 0 && index == 0) {
        return 0;
    }
    return index < space.count() ? space.at(index).handle : 0;
}

int Drawing::currentColor() const
{
    const QString text = groupText(variable(QStringLiteral("CECOLOR")).value_or(GroupValue()));
    if (text == QLatin1String("BYLAYER")) {
        return Colors::ByLayer;
    }
    if (text == QLatin1String("BYBLOCK")) {
        return Colors::ByBlock;
    }
    // Any other text is read as a colour number; toInt gives 0 when it is not one.
    return text.toInt();
}

void Drawing::applyCurrentProperties(Entity& entity) const
{
    // This helper and the next expect the variable to exist in the drawing; only currentColor
    // falls back when it is missing.
    auto text = [&](const char* name) { return groupText(*variable(QString::fromLatin1(name))); };
    auto real = [&](const char* name) { return groupReal(*variable(QString::fromLatin1(name))); };
    entity.layer = text("CLAYER");
    entity.color = currentColor();
    entity.linetype = text("CELTYPE");
    entity.lineweight = static_cast<int>(groupInteger(*variable(QStringLiteral("CELWEIGHT"))));
    entity.linetypeScale = real("CELTSCALE");
    const TextStyle* style = m_textStyles.find(text("TEXTSTYLE"));
    // A fixed height in the style wins over TEXTSIZE: with TEXTSIZE 2.5, a style height of 5 gives
    // 5 and one of 0 gives 2.5.
    const double height = style && style->height > 0 ? style->height : real("TEXTSIZE");
    if (TextData* t = entity.textData()) {
        t->style = text("TEXTSTYLE");
        t->height = height;
        t->widthFactor = style ? style->widthFactor : 1.0;
        t->oblique = style ? style->oblique : 0.0;
    } else if (entity.kind() == EntityKind::MText) {
        entity.data<MTextData>().style = text("TEXTSTYLE");
        entity.data<MTextData>().height = height;
    } else if (entity.kind() == EntityKind::MLine) {
        auto& m = entity.data<MLineData>();
        m.style = text("CMLSTYLE");
        m.justification = static_cast<int>(groupInteger(*variable(QStringLiteral("CMLJUST"))));
        m.scale = real("CMLSCALE");
    }
}

} // namespace cadhost
