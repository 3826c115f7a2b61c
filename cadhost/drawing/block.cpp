/*
 * Keeps a block's entity list and its handle-to-position index in step.
 */
#include "cadhost/drawing/block.h"

#include <algorithm>

namespace cadhost {

bool BlockDefinition::isSpaceName(const QString& name)
{
    return name.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive) == 0 ||
           name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive);
}

Entity* Block::insertEntity(int index, std::unique_ptr<Entity> entity)
{
    // Out-of-range positions go to the nearest end: with 3 entities, 7 becomes 3 and appends.
    index = std::clamp(index, 0, count());
    Entity* raw = entity.get();
    m_entities.insert(m_entities.begin() + index, std::move(entity));
    // An append needs one index entry; an insert further forward shifts all later entities, so
    // their positions are written again.
    if (index == count() - 1) {
        m_index.insert(raw->handle, index);
    } else {
        for (int i = index; i < count(); ++i) {
            m_index.insert(m_entities[static_cast<size_t>(i)]->handle, i);
        }
    }
    return raw;
}

std::unique_ptr<Entity> Block::takeEntity(int index)
{
    std::unique_ptr<Entity> entity = std::move(m_entities[static_cast<size_t>(index)]);
    m_entities.erase(m_entities.begin() + index);
    m_index.remove(entity->handle);
    for (int i = index; i < count(); ++i) {
        m_index.insert(m_entities[static_cast<size_t>(i)]->handle, i);
    }
    return entity;
}

} // namespace cadhost
