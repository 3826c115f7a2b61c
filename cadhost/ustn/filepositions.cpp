/*
 * Numbers the elements of a drawing's model space with a slot list that grows at its end, and a
 * hash that leads from a handle back to its slot. The first call of of() fills both from the
 * elements then in model space; after that the drawing's entityAdded and entityChanged signals
 * keep them up. Erasing is not recorded: a lookup asks model space whether the handle is still
 * there.
 */
#include "cadhost/ustn/filepositions.h"

namespace cadhost::ustn {

FilePositions& FilePositions::of(const Drawing& drawing)
{
    auto* positions = drawing.findChild<FilePositions*>(QString(), Qt::FindDirectChildrenOnly);
    if (!positions)
        positions = new FilePositions(drawing);
    return *positions;
}

FilePositions::FilePositions(const Drawing& drawing)
    : QObject(const_cast<Drawing*>(&drawing)) // lives and dies with the drawing
    , m_drawing(drawing)
{
    const Block& space = drawing.modelSpace();
    m_slots.reserve(size_t(space.count()));
    for (int i = 0; i < space.count(); ++i)
        append(space.at(i).handle);
    connect(&drawing, &Drawing::entityAdded, this, &FilePositions::added);
    connect(&drawing, &Drawing::entityChanged, this, &FilePositions::changed);
}

void FilePositions::append(Handle handle)
{
    m_position.insert(handle, qint64(m_slots.size()));
    m_slots.push_back(handle);
}

void FilePositions::added(Handle handle)
{
    // An element brought back (undo, undelete) takes its own place again.
    if (m_drawing.ownerOf(handle) == &m_drawing.modelSpace() && !m_position.contains(handle))
        append(handle);
}

void FilePositions::changed(Handle handle)
{
    // Moved to the end of model space: written anew at the end of the file.
    const Entity* last = m_drawing.modelSpace().last();
    if (last && last->handle == handle && !m_slots.empty() && m_slots.back() != handle &&
        m_position.contains(handle)) {
        // The old place is emptied before append() overwrites the hash entry that leads to it;
        // left filled, live() would accept the element at both places. Slots A, B, C with A now
        // last become 0, B, C, A, and A's position goes from 0 to 3.
        m_slots[size_t(m_position.value(handle))] = 0;
        append(handle);
    }
}

bool FilePositions::live(qint64 position) const
{
    // There is no range check here: callers pass a position taken from the hash or compared with
    // endOfFile().
    const Handle handle = m_slots[size_t(position)];
    return handle != 0 && m_drawing.modelSpace().indexOf(handle) >= 0;
}

qint64 FilePositions::positionOf(Handle handle) const
{
    const qint64 position = m_position.value(handle, -1);
    return position >= 0 && live(position) ? position : -1;
}

qint64 FilePositions::liveFrom(qint64 position) const
{
    for (qint64 p = std::max<qint64>(position, 0); p < endOfFile(); ++p) {
        if (live(p))
            return p;
    }
    return -1;
}

Handle FilePositions::handleAt(qint64 position) const
{
    return position >= 0 && position < endOfFile() && live(position) ? m_slots[size_t(position)] : 0;
}

} // namespace cadhost::ustn
