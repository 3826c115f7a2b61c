#pragma once

#include "cadhost/drawing/entity.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace cadhost {

// What a block definition is, without its entities.
struct BlockDefinition
{
    Handle handle = 0;       // the BLOCK entity
    Handle recordHandle = 0; // the block table record
    Handle endHandle = 0;    // the ENDBLK entity
    QString name;
    Point3 base;
    int flags = 0; // 1 anonymous, 2 has attribute definitions, 4 external reference
    QString xrefPath;
    QString description;
    std::vector<XData> xdata; // of the block table record; of model space: the drawing's own

    bool isLayout() const { return isSpaceName(name); }
    bool isXref() const { return flags & 4; }
    static bool isSpaceName(const QString& name);
};

// A block definition and its entities in order. Model space and paper space are blocks too
// ("*Model_Space", "*Paper_Space"), as in the block table of a CAD. Changed only by Drawing.
class Block : public BlockDefinition
{
public:
    int count() const { return static_cast<int>(m_entities.size()); }
    bool isEmpty() const { return m_entities.empty(); }
    const Entity& at(int index) const { return *m_entities[static_cast<size_t>(index)]; }
    int indexOf(Handle handle) const { return m_index.value(handle, -1); }
    const Entity* last() const { return m_entities.empty() ? nullptr : m_entities.back().get(); }

private:
    friend class Drawing;
    Entity* insertEntity(int index, std::unique_ptr<Entity> entity);
    std::unique_ptr<Entity> takeEntity(int index);
    Entity* mutableAt(int index) { return m_entities[static_cast<size_t>(index)].get(); }

    std::vector<std::unique_ptr<Entity>> m_entities;
    QHash<Handle, int> m_index;
};

} // namespace cadhost
