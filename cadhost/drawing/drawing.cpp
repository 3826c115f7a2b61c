#include "cadhost/drawing/drawing.h"

#include "cadhost/drawing/entitygeometry.h"
#include "platform/specialfolders.h"

#include <QFileInfo>

#include <algorithm>

namespace cadhost {

namespace {

QString normalizedColorText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0 ||
        t == QLatin1String("256")) {
        return QStringLiteral("BYLAYER");
    }
    if (t.compare(QLatin1String("BYBLOCK"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        return QStringLiteral("BYBLOCK");
    }
    bool ok = false;
    const int index = t.toInt(&ok);
    return ok && index >= 1 && index <= 255 ? QString::number(index) : QString();
}

} // namespace

Drawing::Drawing(QObject* parent, Handle firstHandle)
    : QObject(parent)
    , m_handSeed(std::max<Handle>(firstHandle, 1))
{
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
    m_modified = false;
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
    m_handSeed = std::max(m_handSeed, seed);
}

Handle Drawing::takeHandle(Handle given)
{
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
        return {e, m_owners.value(handle), -1};
    }
    const Handle owner = m_subOwners.value(handle, 0);
    const Entity* e = owner ? entity(owner) : nullptr;
    if (!e) {
        return {};
    }
    EntityRef ref{e, m_owners.value(owner), -1};
    if (const auto* p = std::get_if<PolylineData>(&e->geometry)) {
        for (size_t i = 0; i < p->vertices.size(); ++i) {
            if (p->vertices[i].handle == handle) {
                ref.sub = static_cast<int>(i);
            }
        }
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
    QSet<Handle> handles;
    if (const auto* p = std::get_if<PolylineData>(&entity.geometry)) {
        for (const PolylineVertex& v : p->vertices) {
            handles.insert(v.handle);
        }
        handles.insert(p->seqEnd);
    } else if (const auto* ins = std::get_if<InsertData>(&entity.geometry)) {
        for (const Entity& attribute : ins->attributes) {
            handles.insert(attribute.handle);
        }
        handles.insert(ins->seqEnd);
    }
    handles.remove(0);
    return handles;
}

void Drawing::giveSubHandles(Entity& entity, const QSet<Handle>& own)
{
    // A sub-entity keeps its handle when it had it before the change (or, while a file is
    // read, when no object has it yet); copies and new ones get new handles.
    QSet<Handle> seen;
    auto give = [&](Handle& h) {
        const bool keep = h != 0 && !seen.contains(h) &&
                          (own.contains(h) || (m_keepGivenHandles && !m_used.contains(h)));
        if (!keep) {
            h = takeHandle(0);
        } else if (!own.contains(h)) {
            m_used.insert(h);
            m_handSeed = std::max(m_handSeed, h + 1);
        }
        seen.insert(h);
    };
    if (auto* p = std::get_if<PolylineData>(&entity.geometry)) {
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
    if (m_reverting) {
        return;
    }
    const int step = m_undoGroupDepth > 0 ? m_undoStep : ++m_undoStep;
    m_undo.push_back({step, false, std::move(revert)});
}

void Drawing::changed()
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
    const Handle handle = entity.handle;
    Entity* added =
        target->insertEntity(target->count(), std::make_unique<Entity>(std::move(entity)));
    m_owners.insert(handle, target);
    indexSubHandles(*added);
    if (added->kind() == EntityKind::AttributeDefinition) {
        target->flags |= 2;
    }
    record([this, handle] { removeEntityRaw(handle, false); });
    changed();
    emit entityAdded(handle);
    return handle;
}

const Entity* Drawing::entity(Handle handle) const
{
    Block* block = m_owners.value(handle, nullptr);
    if (!block) {
        return nullptr;
    }
    const int index = block->indexOf(handle);
    return index < 0 ? nullptr : &block->at(index);
}

const Block* Drawing::ownerOf(Handle handle) const
{
    return m_owners.value(handle, nullptr);
}

bool Drawing::modify(Handle handle, const std::function<void(Entity&)>& change)
{
    Block* block = m_owners.value(handle, nullptr);
    const int index = block ? block->indexOf(handle) : -1;
    if (index < 0) {
        return false;
    }
    Entity* current = block->mutableAt(index);
    Entity before = *current;
    unindexSubHandles(*current);
    change(*current);
    current->handle = handle;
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
    Block* block = m_owners.value(before.handle, nullptr);
    const int index = block ? block->indexOf(before.handle) : -1;
    if (index < 0) {
        return;
    }
    Entity* current = block->mutableAt(index);
    unindexSubHandles(*current);
    *current = before;
    indexSubHandles(*current);
    changed();
    emit entityChanged(before.handle);
}

bool Drawing::removeEntityRaw(Handle handle, bool keepErased)
{
    Block* block = m_owners.value(handle, nullptr);
    const int index = block ? block->indexOf(handle) : -1;
    if (index < 0) {
        return false;
    }
    std::unique_ptr<Entity> taken = block->takeEntity(index);
    unindexSubHandles(*taken);
    m_owners.remove(handle);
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

bool Drawing::unerase(Handle handle)
{
    const auto it = m_erased.find(handle);
    if (it == m_erased.end()) {
        return false;
    }
    ErasedEntity erased = std::move(it->second);
    m_erased.erase(it);
    Entity* back = erased.block->insertEntity(erased.index, std::move(erased.entity));
    m_owners.insert(handle, erased.block);
    indexSubHandles(*back);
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
    return text.toInt();
}

void Drawing::applyCurrentProperties(Entity& entity) const
{
    auto text = [&](const char* name) { return groupText(*variable(QString::fromLatin1(name))); };
    auto real = [&](const char* name) { return groupReal(*variable(QString::fromLatin1(name))); };
    entity.layer = text("CLAYER");
    entity.color = currentColor();
    entity.linetype = text("CELTYPE");
    entity.lineweight = static_cast<int>(groupInteger(*variable(QStringLiteral("CELWEIGHT"))));
    entity.linetypeScale = real("CELTSCALE");
    const TextStyle* style = m_textStyles.find(text("TEXTSTYLE"));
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

// --- tables

template <class T>
const T& Drawing::addRecord(SymbolTable<T>& table, T item)
{
    if (const T* existing = table.find(item.name)) {
        return *existing;
    }
    item.handle = takeHandle(item.handle);
    table.append(item);
    const QString name = item.name;
    record([this, &table, name] { removeRecord(table, name); });
    changed();
    emit tablesChanged();
    return table.at(table.count() - 1);
}

template <class T>
bool Drawing::modifyRecord(SymbolTable<T>& table, const QString& name,
                           const std::function<void(T&)>& change)
{
    const int index = table.indexOf(name);
    if (index < 0) {
        return false;
    }
    const T before = table.at(index);
    T after = before;
    change(after);
    if (m_keepGivenHandles && after.handle != before.handle && after.handle != 0 &&
        !m_used.contains(after.handle)) {
        m_used.insert(after.handle);
        m_handSeed = std::max(m_handSeed, after.handle + 1);
    } else {
        after.handle = before.handle;
    }
    table.replaceAt(index, after);
    record([this, &table, index, before] {
        table.replaceAt(index, before);
        emit tablesChanged();
    });
    changed();
    emit tablesChanged();
    return true;
}

template <class T>
bool Drawing::removeRecord(SymbolTable<T>& table, const QString& name)
{
    const int index = table.indexOf(name);
    if (index < 0) {
        return false;
    }
    const T before = table.at(index);
    table.removeAt(index);
    record([this, &table, index, before] {
        table.insert(index, before);
        emit tablesChanged();
    });
    changed();
    emit tablesChanged();
    return true;
}

const Layer& Drawing::addLayer(const Layer& layer)
{
    return addRecord(m_layers, layer);
}

const Linetype& Drawing::addLinetype(const Linetype& linetype)
{
    return addRecord(m_linetypes, linetype);
}

const TextStyle& Drawing::addTextStyle(const TextStyle& style)
{
    return addRecord(m_textStyles, style);
}

const MLineStyle& Drawing::addMLineStyle(const MLineStyle& style)
{
    return addRecord(m_mlineStyles, style);
}

const RegisteredApplication& Drawing::registerApplication(const QString& name)
{
    return addRecord(m_applications, RegisteredApplication{0, name});
}

const EntityGroup& Drawing::addGroup(const EntityGroup& group)
{
    EntityGroup g = group;
    if (g.name.isEmpty() || g.name == QLatin1String("*")) {
        do {
            g.name = QStringLiteral("*A%1").arg(++m_anonymousGroups);
        } while (m_groups.contains(g.name));
    }
    return addRecord(m_groups, g);
}

bool Drawing::modifyLayer(const QString& name, const std::function<void(Layer&)>& change)
{
    return modifyRecord(m_layers, name, change);
}

bool Drawing::modifyLinetype(const QString& name, const std::function<void(Linetype&)>& change)
{
    return modifyRecord(m_linetypes, name, change);
}

bool Drawing::modifyTextStyle(const QString& name, const std::function<void(TextStyle&)>& change)
{
    return modifyRecord(m_textStyles, name, change);
}

bool Drawing::modifyMLineStyle(const QString& name, const std::function<void(MLineStyle&)>& change)
{
    return modifyRecord(m_mlineStyles, name, change);
}

bool Drawing::modifyGroup(const QString& name, const std::function<void(EntityGroup&)>& change)
{
    return modifyRecord(m_groups, name, change);
}

static bool anyEntity(const Drawing& drawing, const std::function<bool(const Entity&)>& test)
{
    for (int b = 0; b < drawing.blockCount(); ++b) {
        const Block& block = drawing.blockAt(b);
        for (int i = 0; i < block.count(); ++i) {
            const Entity& e = block.at(i);
            if (test(e)) {
                return true;
            }
            if (const auto* ins = std::get_if<InsertData>(&e.geometry)) {
                for (const Entity& attribute : ins->attributes) {
                    if (test(attribute)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

bool Drawing::isLayerUsed(const QString& name) const
{
    return anyEntity(
        *this, [&](const Entity& e) { return e.layer.compare(name, Qt::CaseInsensitive) == 0; });
}

bool Drawing::removeLayer(const QString& name)
{
    const QString current = groupText(*variable(QStringLiteral("CLAYER")));
    if (name == QLatin1String("0") || name.compare(current, Qt::CaseInsensitive) == 0 ||
        isLayerUsed(name)) {
        return false;
    }
    return removeRecord(m_layers, name);
}

bool Drawing::removeLinetype(const QString& name)
{
    for (const char* fixed : {"ByBlock", "ByLayer", "Continuous"}) {
        if (name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    const bool used =
        name.compare(groupText(*variable(QStringLiteral("CELTYPE"))), Qt::CaseInsensitive) == 0 ||
        std::any_of(
            m_layers.begin(), m_layers.end(),
            [&](const Layer& l) { return l.linetype.compare(name, Qt::CaseInsensitive) == 0; }) ||
        anyEntity(*this, [&](const Entity& e) {
            return e.linetype.compare(name, Qt::CaseInsensitive) == 0;
        });
    return !used && removeRecord(m_linetypes, name);
}

bool Drawing::removeTextStyle(const QString& name)
{
    const bool used =
        name.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0 ||
        name.compare(groupText(*variable(QStringLiteral("TEXTSTYLE"))), Qt::CaseInsensitive) == 0 ||
        anyEntity(*this, [&](const Entity& e) {
            const TextData* t = e.textData();
            const QString style =
                t ? t->style
                  : (e.kind() == EntityKind::MText ? e.data<MTextData>().style : QString());
            return style.compare(name, Qt::CaseInsensitive) == 0;
        });
    return !used && removeRecord(m_textStyles, name);
}

bool Drawing::removeGroup(const QString& name)
{
    return removeRecord(m_groups, name);
}

// --- blocks

const Block& Drawing::addBlock(const QString& name, Point3 base, int flags)
{
    if (const Block* existing = block(name)) {
        return *existing;
    }
    auto added = std::make_unique<Block>();
    added->name = name;
    added->base = base;
    added->flags = flags;
    added->recordHandle = takeHandle(0);
    added->handle = takeHandle(0);
    added->endHandle = takeHandle(0);
    m_blocks.push_back(std::move(added));
    record([this, name] {
        const auto it = std::find_if(m_blocks.begin(), m_blocks.end(), [&](const auto& b) {
            return b->name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != m_blocks.end()) {
            for (int i = 0; i < (*it)->count(); ++i) {
                unindexSubHandles((*it)->at(i));
                m_owners.remove((*it)->at(i).handle);
            }
            m_blocks.erase(it);
            emit tablesChanged();
        }
    });
    changed();
    emit tablesChanged();
    return *m_blocks.back();
}

bool Drawing::modifyBlock(const QString& name, const std::function<void(Block&)>& change)
{
    Block* target = mutableBlock(name);
    if (!target) {
        return false;
    }
    const BlockDefinition before = *target;
    change(*target);
    if (m_keepGivenHandles) {
        for (Handle h : {target->handle, target->recordHandle, target->endHandle}) {
            m_used.insert(h);
            m_handSeed = std::max(m_handSeed, h + 1);
        }
    } else {
        target->handle = before.handle;
        target->recordHandle = before.recordHandle;
        target->endHandle = before.endHandle;
    }
    if (Block::isSpaceName(before.name)) {
        target->name = before.name;
    }
    const QString nameNow = target->name;
    record([this, nameNow, before] {
        if (Block* b = mutableBlock(nameNow)) {
            static_cast<BlockDefinition&>(*b) = before;
            emit tablesChanged();
        }
    });
    changed();
    emit tablesChanged();
    return true;
}

bool Drawing::isBlockReferenced(const QString& name) const
{
    return anyEntity(*this, [&](const Entity& e) {
        return e.kind() == EntityKind::Insert &&
               e.data<InsertData>().block.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool Drawing::removeBlock(const QString& name)
{
    const auto it = std::find_if(m_blocks.begin(), m_blocks.end(), [&](const auto& b) {
        return b->name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_blocks.end() || Block::isSpaceName((*it)->name) || isBlockReferenced(name)) {
        return false;
    }
    const int index = static_cast<int>(it - m_blocks.begin());
    for (int i = 0; i < (*it)->count(); ++i) {
        unindexSubHandles((*it)->at(i));
        m_owners.remove((*it)->at(i).handle);
    }
    auto holder = std::make_shared<std::unique_ptr<Block>>(std::move(*it));
    m_blocks.erase(it);
    record([this, index, holder] {
        Block* b = holder->get();
        for (int i = 0; i < b->count(); ++i) {
            m_owners.insert(b->at(i).handle, b);
            indexSubHandles(b->at(i));
        }
        m_blocks.insert(m_blocks.begin() + std::min<int>(index, blockCount()), std::move(*holder));
        emit tablesChanged();
    });
    changed();
    emit tablesChanged();
    return true;
}

// --- selection

static bool layerShown(const Drawing& drawing, const QString& name)
{
    const Layer* layer = drawing.layers().find(name);
    return !layer || (layer->on && !layer->frozen);
}

std::vector<Handle> Drawing::select(Point3 corner1, Point3 corner2, bool crossing) const
{
    BoundingBox window;
    window.add(corner1);
    window.add(corner2);
    std::vector<Handle> found;
    const Block& space = modelSpace();
    for (int i = 0; i < space.count(); ++i) {
        const Entity& e = space.at(i);
        if (!layerShown(*this, e.layer)) {
            continue;
        }
        const std::vector<Path> outline = entityOutline(e, this);
        BoundingBox bounds;
        for (const Path& path : outline) {
            for (const Point3& p : path) {
                bounds.add(p);
            }
        }
        bool take = window.contains2d(bounds);
        if (!take && crossing && window.intersects2d(bounds)) {
            for (const Path& path : outline) {
                for (size_t k = 0; !take && k + 1 < path.size(); ++k) {
                    take = segmentIntersectsBox2d(path[k], path[k + 1], window);
                }
                if (!take && path.size() == 1) {
                    take = segmentIntersectsBox2d(path[0], path[0], window);
                }
            }
        }
        if (take) {
            found.push_back(e.handle);
        }
    }
    return found;
}

Handle Drawing::entityAt(Point3 point, double tolerance) const
{
    const Block& space = modelSpace();
    for (int i = space.count() - 1; i >= 0; --i) {
        const Entity& e = space.at(i);
        if (!layerShown(*this, e.layer)) {
            continue;
        }
        bool hit = distanceToEntity(e, point, this) <= tolerance;
        if (!hit && (e.textData() || e.kind() == EntityKind::MText)) {
            BoundingBox box;
            for (const Point3& p : textBox(e)) {
                box.add(p);
            }
            BoundingBox at;
            at.add(point);
            hit = box.contains2d(at);
        }
        if (hit) {
            return e.handle;
        }
    }
    return 0;
}

// --- variables

std::optional<GroupValue> Drawing::variable(const QString& name) const
{
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("EXTMIN") || upper == QLatin1String("EXTMAX")) {
        const BoundingBox box = extents();
        if (box.isEmpty()) {
            return m_variables.value(upper);
        }
        return GroupValue(upper == QLatin1String("EXTMIN") ? box.min() : box.max());
    }
    if (upper == QLatin1String("VIEWCTR")) {
        return GroupValue(m_view.centre);
    }
    if (upper == QLatin1String("VIEWSIZE")) {
        return GroupValue(m_view.height);
    }
    if (upper == QLatin1String("DWGNAME")) {
        return GroupValue(this->name());
    }
    if (upper == QLatin1String("DWGPREFIX")) {
        const QString folder = m_fullName.isEmpty()
                                   ? platform::specialFolderPath(platform::SpecialFolder::Documents)
                                   : QFileInfo(m_fullName).absolutePath();
        return GroupValue(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    }
    if (upper == QLatin1String("DWGTITLED")) {
        return GroupValue(qint64(m_fullName.isEmpty() ? 0 : 1));
    }
    if (upper == QLatin1String("HANDSEED")) {
        return GroupValue(handleText(m_handSeed));
    }
    if (upper == QLatin1String("DBMOD")) {
        return GroupValue(qint64(m_modified ? 1 : 0));
    }
    return m_variables.value(upper);
}

std::optional<SetVariableResult> Drawing::checkTableVariable(const QString& name,
                                                             GroupValue& value) const
{
    const QString* text = std::get_if<QString>(&value);
    if (!text) {
        return std::nullopt; // the type check of SystemVariables answers
    }
    auto fromTable = [&](auto const& table) -> std::optional<SetVariableResult> {
        const auto* found = table.find(text->trimmed());
        if (!found) {
            return SetVariableResult::BadValue;
        }
        value = found->name;
        return std::nullopt;
    };
    if (name == QLatin1String("CECOLOR")) {
        const QString normal = normalizedColorText(*text);
        if (normal.isEmpty()) {
            return SetVariableResult::BadValue;
        }
        value = normal;
    } else if (name == QLatin1String("CLAYER")) {
        const Layer* layer = m_layers.find(text->trimmed());
        if (!layer || layer->frozen) {
            return SetVariableResult::BadValue;
        }
        value = layer->name;
    } else if (name == QLatin1String("CELTYPE")) {
        return fromTable(m_linetypes);
    } else if (name == QLatin1String("TEXTSTYLE")) {
        return fromTable(m_textStyles);
    } else if (name == QLatin1String("CMLSTYLE")) {
        return fromTable(m_mlineStyles);
    }
    return std::nullopt;
}

SetVariableResult Drawing::setVariable(const QString& name, const GroupValue& value)
{
    const VariableDefinition* definition = SystemVariables::definition(name);
    if (!definition) {
        return SetVariableResult::Unknown;
    }
    GroupValue v = value;
    if (!definition->readOnly) {
        if (const auto refused = checkTableVariable(definition->name, v)) {
            return *refused;
        }
    }
    const std::optional<GroupValue> before = m_variables.value(definition->name);
    const SetVariableResult result = m_variables.set(definition->name, v);
    if (result == SetVariableResult::Done) {
        const QString key = definition->name;
        record([this, key, before] {
            m_variables.setInternal(key, *before);
            emit variableChanged(key);
        });
        changed();
        emit variableChanged(key);
    }
    return result;
}

void Drawing::setCommandActive(int bits)
{
    m_variables.setInternal(QStringLiteral("CMDACTIVE"), qint64(bits));
    emit variableChanged(QStringLiteral("CMDACTIVE"));
}

void Drawing::setLastPoint(Point3 point)
{
    m_variables.setInternal(QStringLiteral("LASTPOINT"), point);
}

// --- view

void Drawing::setView(const View& view)
{
    m_view = view;
    if (m_view.height <= 0.0) {
        m_view.height = 1.0;
    }
    emit viewChanged();
}

void Drawing::setViewAspect(double aspect)
{
    if (aspect > 0.0) {
        m_viewAspect = aspect;
    }
}

void Drawing::zoomWindow(Point3 corner1, Point3 corner2)
{
    View v;
    v.centre = (corner1 + corner2) * 0.5;
    v.centre.z = 0.0;
    const double height =
        std::max(std::abs(corner2.y - corner1.y), std::abs(corner2.x - corner1.x) / m_viewAspect);
    v.height = height > 0.0 ? height : m_view.height;
    setView(v);
}

void Drawing::zoomExtents()
{
    const BoundingBox box = extents();
    if (box.isEmpty()) {
        return;
    }
    const Point3 margin = (box.max() - box.min()) * 0.02 + Point3{1e-6, 1e-6, 0};
    zoomWindow(box.min() - margin, box.max() + margin);
}

BoundingBox Drawing::extents() const
{
    BoundingBox box;
    const Block& space = modelSpace();
    for (int i = 0; i < space.count(); ++i) {
        box.add(entityBounds(space.at(i), this));
    }
    return box;
}

// --- undo

void Drawing::undoBeginGroup()
{
    if (m_undoGroupDepth++ == 0) {
        ++m_undoStep;
    }
}

void Drawing::undoEndGroup()
{
    if (m_undoGroupDepth > 0) {
        --m_undoGroupDepth;
    }
}

void Drawing::undoMark()
{
    m_undo.push_back({++m_undoStep, true, {}});
}

bool Drawing::undoBack()
{
    if (m_undo.empty()) {
        return false;
    }
    m_reverting = true;
    while (!m_undo.empty()) {
        UndoRecord last = std::move(m_undo.back());
        m_undo.pop_back();
        if (last.mark) {
            break;
        }
        last.revert();
    }
    m_reverting = false;
    m_undoGroupDepth = 0;
    return true;
}

int Drawing::undo(int steps)
{
    int done = 0;
    m_reverting = true;
    while (done < steps && !m_undo.empty()) {
        const int step = m_undo.back().step;
        while (!m_undo.empty() && m_undo.back().step == step) {
            UndoRecord last = std::move(m_undo.back());
            m_undo.pop_back();
            if (last.revert) {
                last.revert();
            }
        }
        ++done;
    }
    m_reverting = false;
    m_undoGroupDepth = 0;
    return done;
}

bool Drawing::canUndo() const
{
    return !m_undo.empty();
}

void Drawing::clearUndo()
{
    m_undo.clear();
    m_undoGroupDepth = 0;
}

} // namespace cadhost
