#pragma once

#include "cadhost/drawing/drawing.h"

#include <QHash>
#include <QObject>

#include <vector>

namespace cadhost::ustn {

// Where the elements of a design file lie in it: each element takes the next position when it
// is written, one per element, and keeps it while it lives. A deleted element leaves its place
// empty, as a design file keeps deleted elements until it is compressed, so that a scan that
// deletes as it goes still finds the element after it. An element rewritten at the end of the
// file (one that grew) takes a new place there.
class FilePositions : public QObject
{
    Q_OBJECT
public:
    // The drawing's positions, made on first use and kept with the drawing.
    static FilePositions& of(const Drawing& drawing);

    // The element's position; -1 when it is not in the file (erased, or in a block).
    qint64 positionOf(Handle handle) const;
    // The first live element at or after the position; -1 past the end of the file.
    qint64 liveFrom(qint64 position) const;
    // The live element at the position; 0 for an empty place or one past the end.
    Handle handleAt(qint64 position) const;
    // The position the next element written takes.
    qint64 endOfFile() const { return qint64(m_slots.size()); }

private:
    explicit FilePositions(const Drawing& drawing);
    void added(Handle handle);
    void changed(Handle handle);
    bool live(qint64 position) const;
    void append(Handle handle);

    const Drawing& m_drawing;
    std::vector<Handle> m_slots;
    QHash<Handle, qint64> m_position;
};

} // namespace cadhost::ustn
