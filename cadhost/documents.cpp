/*
 * Owns the open drawings and tracks the active one. A drawing made or opened first takes the
 * profile variables of the one active until then, is stored in the list, and only then becomes
 * active. The active and start pointers point into that list, so close has to reset them before
 * the drawing is destroyed.
 */
#include "cadhost/documents.h"

#include <QFileInfo>

namespace cadhost {

Documents::Documents(QObject* parent)
    : QObject(parent)
{
}

Documents::~Documents() = default;

// The CAD keeps these in its profile, not in the drawing: a drawing opened or made takes
// the values of the session.
void Documents::takeProfileVariables(Drawing& drawing) const
{
    if (!m_active) {
        return;
    }
    for (const QString name : {QStringLiteral("SECURELOAD"), QStringLiteral("TRUSTEDPATHS")}) {
        if (const std::optional<GroupValue> value = m_active->variable(name)) {
            drawing.setVariable(name, *value);
        }
    }
}

void Documents::setActive(Drawing* drawing)
{
    if (drawing == m_active) {
        return;
    }
    m_active = drawing;
    emit activeChanged(drawing);
}

Drawing* Documents::add()
{
    auto drawing = std::make_unique<Drawing>();
    // The counter never goes down: when Rysunek1.dwg is closed, the next one is still
    // Rysunek2.dwg.
    drawing->setUntitledName(QStringLiteral("Rysunek%1.dwg").arg(++m_untitled));
    // Has to come before setActive; after it the drawing would copy the values from itself.
    takeProfileVariables(*drawing);
    Drawing* raw = drawing.get();
    if (m_untitled == 1) {
        m_startDrawing = raw;
    }
    m_drawings.push_back(std::move(drawing));
    setActive(raw);
    return raw;
}

Drawing* Documents::find(const QString& fileName) const
{
    const QString wanted = QFileInfo(fileName).absoluteFilePath();
    for (const auto& d : m_drawings) {
        if (!d->fullName().isEmpty() && d->fullName() == wanted) {
            return d.get();
        }
    }
    return nullptr;
}

Drawing* Documents::open(const QString& fileName, DxfResult* result)
{
    if (Drawing* existing = find(fileName)) {
        if (result) {
            result->ok = true;
        }
        setActive(existing);
        return existing;
    }
    std::unique_ptr<Drawing> drawing = openDxf(fileName, result);
    if (!drawing) {
        return nullptr;
    }
    takeProfileVariables(*drawing);
    Drawing* raw = drawing.get();
    m_drawings.push_back(std::move(drawing));
    setActive(raw);
    // Done after the opened drawing is active, so closing the start drawing does not have to
    // choose another one.
    if (Drawing* start = m_startDrawing; start && start->fullName().isEmpty() && !start->isContentModified()) {
        close(start);
    }
    return raw;
}

DxfResult Documents::save(Drawing* drawing)
{
    if (!drawing || drawing->fullName().isEmpty()) {
        DxfResult result;
        result.message = QStringLiteral("Rysunek nie ma jeszcze nazwy pliku");
        return result;
    }
    return saveAs(drawing, drawing->fullName());
}

DxfResult Documents::saveAs(Drawing* drawing, const QString& fileName)
{
    DxfResult result = saveDxf(*drawing, fileName);
    // A failed save leaves the old name and the modified flag as they were.
    if (result.ok) {
        drawing->setFullName(QFileInfo(fileName).absoluteFilePath());
        drawing->setModified(false);
    }
    return result;
}

bool Documents::close(Drawing* drawing)
{
    for (auto it = m_drawings.begin(); it != m_drawings.end(); ++it) {
        if (it->get() != drawing) {
            continue;
        }
        // Sent while the drawing is still in the list, so listeners can still look it up.
        emit closing(drawing);
        if (m_startDrawing == drawing) {
            m_startDrawing = nullptr;
        }
        // Keeps the drawing alive until return, so that listeners of activeChanged run before it
        // is destroyed.
        std::unique_ptr<Drawing> closed = std::move(*it);
        m_drawings.erase(it);
        if (m_active == drawing) {
            // The last in the list takes over, not the one active before: with A, B and C open,
            // closing an active A activates C.
            setActive(m_drawings.empty() ? nullptr : m_drawings.back().get());
        }
        return true;
    }
    return false;
}

} // namespace cadhost
