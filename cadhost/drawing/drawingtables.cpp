/*
 * Changes the tables, groups and blocks so that each change can be taken back. A typical change
 * edits the container, hands record() a closure that reverses it, then calls changed() and emits
 * tablesChanged. References go by name, so ordinary changes put the old name back, and removing a
 * layer, linetype, text style or block first searches for uses. Several closures hold an index,
 * which fits only when later changes have been undone first. Layer names are shared objects, which
 * lets renameLayer reach the entities bound to one by changing a single string.
 */
#include "cadhost/drawing/drawing.h"

#include <algorithm>

namespace cadhost {

template <class T>
const T& Drawing::addRecord(SymbolTable<T>& table, T item)
{
    // A name already taken returns the record as it stands: the new values are dropped and no undo
    // entry is made.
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
    // The callback works on a copy, so its edits to the name and handle can be corrected before
    // anything reaches the table.
    const T before = table.at(index);
    T after = before;
    change(after);
    after.name = before.name; // references are by name: a record keeps its name
    // A new handle is accepted only while given handles are kept, and only if it is non-zero and
    // unused. With the seed at 0x20, accepting 0x50 moves the seed to 0x51, so that 0x50 is not
    // handed out again. Otherwise the old handle stays.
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
    // The copy goes back at its old index with its old handle, so undo restores the table's order
    // as well.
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
        // Taken names are passed over: with the counter at 0 and "*A1" present, the loop tries
        // "*A1" and settles on "*A2".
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

// Searches the spaces and the block definitions alike and stops at the first match. The attributes
// of an insert are tested as entities of their own, because they hang on the insert's data and the
// loop over the block does not meet them.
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
            // MText keeps its style in MTextData and not in the TextData that textData() returns,
            // so both places are read.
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
            // Entities still in the block leave the lookup tables before it is destroyed, since
            // m_owners holds raw pointers to them and to the block.
            for (int i = 0; i < (*it)->count(); ++i) {
                unindexSubHandles((*it)->at(i));
                m_owners.erase((*it)->at(i).handle);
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
    // Copies only the BlockDefinition part, which is also the only part undo assigns back; the
    // rest of the block keeps its present state.
    const BlockDefinition before = *target;
    change(*target);
    if (m_keepGivenHandles) {
        for (Handle h : {target->handle, target->recordHandle, target->endHandle}) {
            m_used.insert(h);
            m_handSeed = std::max(m_handSeed, h + 1);
        }
    } else {
        // While given handles are not kept, the callback cannot change the three handles.
        target->handle = before.handle;
        target->recordHandle = before.recordHandle;
        target->endHandle = before.endHandle;
    }
    target->name = before.name; // references are by name: a block keeps its name
    record([this, before] {
        if (Block* b = mutableBlock(before.name)) {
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
    // An insert counts as a reference wherever it stands, even in a definition that is itself
    // never inserted.
    if (it == m_blocks.end() || Block::isSpaceName((*it)->name) || isBlockReferenced(name)) {
        return false;
    }
    const int index = static_cast<int>(it - m_blocks.begin());
    // The lookups are cleared while the block can still be reached: after the move below, *it is
    // null.
    for (int i = 0; i < (*it)->count(); ++i) {
        unindexSubHandles((*it)->at(i));
        m_owners.erase((*it)->at(i).handle);
    }
    // A std::function needs a copyable closure, which a captured unique_ptr would prevent, so a
    // shared_ptr holds it. The Block itself keeps its address throughout, so the pointers that
    // undo puts in m_owners stay valid once the block is back in m_blocks.
    auto holder = std::make_shared<std::unique_ptr<Block>>(std::move(*it));
    m_blocks.erase(it);
    record([this, index, holder] {
        Block* b = holder->get();
        for (int i = 0; i < b->count(); ++i) {
            m_owners[b->at(i).handle] = {b, b->mutableAt(i)};
            indexSubHandles(b->at(i));
        }
        m_blocks.insert(m_blocks.begin() + std::min<int>(index, blockCount()), std::move(*holder));
        emit tablesChanged();
    });
    changed();
    emit tablesChanged();
    return true;
}

} // namespace cadhost

namespace cadhost {

// Returns the one name object for a layer, whatever case the name is written in: "walls" and
// "Walls" both use the key "WALLS". The first call makes the object and later calls return it, so
// that a rename can reach its users together.
LayerRef Drawing::sharedLayer(const QString& name)
{
    const QString key = name.toUpper();
    const auto it = m_layerNames.constFind(key);
    if (it != m_layerNames.constEnd()) {
        return *it;
    }
    // An entity on a layer the table has reads the table's spelling, as the CAD shows it.
    const Layer* record = m_layers.find(name);
    const LayerRef shared(std::make_shared<QString>(record ? record->name : name));
    m_layerNames.insert(key, shared);
    return shared;
}

void Drawing::bindLayer(Entity& entity)
{
    // Equal text is not enough here: an entity with its own copy of the name would be missed by
    // renameLayer.
    if (!entity.layer.sharesNameWith(sharedLayer(entity.layer))) {
        entity.layer = sharedLayer(entity.layer);
    }
    if (auto* ins = std::get_if<InsertData>(&entity.geometry)) {
        for (Entity& attribute : ins->attributes) {
            bindLayer(attribute);
        }
    }
}

Drawing::RenameResult Drawing::renameLayer(const QString& name, const QString& newName)
{
    const int index = m_layers.indexOf(name);
    if (index < 0) {
        return RenameResult::NoSuchLayer;
    }
    const QString oldName = m_layers.at(index).name;
    if (oldName == QLatin1String("0")) {
        return RenameResult::LayerZero;
    }
    if (newName.trimmed().isEmpty()) {
        return RenameResult::InvalidName;
    }
    const int other = m_layers.indexOf(newName);
    // Finding the layer itself under the new name is no clash, so "walls" may become "Walls".
    if (other >= 0 && other != index) {
        return RenameResult::NameExists;
    }
    // The same steps serve the rename and its undo, with the two names swapped.
    const auto apply = [this, index](const QString& from, const QString& to) {
        Layer record = m_layers.at(index);
        record.name = to;
        m_layers.replaceAt(index, record);
        // Writing through the shared pointer renames the layer for the entities bound to it at
        // once. The old key is removed before the new one is inserted because both are equal when
        // only the case changes, and the other order would lose the entry.
        LayerRef shared = sharedLayer(from);
        m_layerNames.remove(from.toUpper());
        *shared.m_name = to;
        m_layerNames.insert(to.toUpper(), shared);
        // CLAYER holds the name as text of its own, so it does not follow the shared object.
        const QString current = groupText(*m_variables.value(QStringLiteral("CLAYER")));
        if (current.compare(from, Qt::CaseInsensitive) == 0) {
            m_variables.setInternal(QStringLiteral("CLAYER"), to);
        }
        emit tablesChanged();
    };
    apply(oldName, newName);
    record([apply, oldName, newName] { apply(newName, oldName); });
    changed();
    return RenameResult::Done;
}

} // namespace cadhost
