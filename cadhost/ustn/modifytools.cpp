#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

namespace {

// The elements of the active model a modify tool works on: the selection when there is one,
// else the element identified by the first data point.
class ModifyTool : public Tool
{
public:
    explicit ModifyTool(UstnHost& host)
        : Tool(host)
        , m_selected(selectedHandles())
        , m_fromSelection(!m_selected.empty())
    {
    }
    bool endsOnIdleReset() const override { return true; }
    // The element it identified is let go when another command takes over.
    void interrupt() override { forget(); }

protected:
    std::vector<Handle> selectedHandles() const
    {
        std::vector<Handle> handles;
        for (const auto& ref : host().selection()) {
            if (ref.model == host().activeModel() && host().drawing().entity(ref.handle)) {
                handles.push_back(ref.handle);
            }
        }
        return handles;
    }
    // The element under the point in the active model, made the one worked on; false when
    // there is none.
    bool identify(Point3 point)
    {
        const auto located = host().locate(point);
        if (!located || located->model != host().activeModel()) {
            host().showStatus(QStringLiteral("Nie znaleziono elementu"));
            return false;
        }
        m_selected = {located->handle};
        host().clearSelection();
        host().select(*located);
        host().noteToolLocate(*located);
        return true;
    }
    // True when there is something to work on at this point: what a macro identified since the
    // tool started (MbeLocateElement), else nothing yet and the point identifies an element.
    bool workedOnAt(Point3 point)
    {
        if (m_selected.empty())
            m_selected = selectedHandles();
        if (!m_selected.empty())
            return true;
        identify(point);
        return false;
    }
    // Lets go of what it identified; what was selected otherwise stays selected.
    void forget()
    {
        if (!m_fromSelection) {
            for (const Handle h : m_selected) {
                host().unselect({host().activeModel(), h});
            }
            m_selected.clear();
        }
    }

    // Transforms the elements worked on or, with `copy`, adds transformed copies of them.
    void apply(const Transform& by, bool copy)
    {
        Drawing& d = host().drawing();
        for (const Handle h : m_selected) {
            if (!copy) {
                d.modify(h, [&](Entity& e) { transformEntity(e, by); });
            } else if (const Entity* e = d.entity(h)) {
                Entity moved = *e;
                moved.handle = 0;
                transformEntity(moved, by);
                d.add(std::move(moved));
            }
        }
    }

    std::vector<Handle> m_selected;
    bool m_fromSelection;
};

// Deletes the selection at once; otherwise a data point identifies an element and the next
// one accepts its deletion (and may identify the next element); a reset rejects it.
class DeleteTool : public ModifyTool
{
public:
    using ModifyTool::ModifyTool;
    QString name() const override { return QStringLiteral("Usuń element"); }
    QString prompt() const override
    {
        return m_selected.empty() ? QStringLiteral("Wskaż element do usunięcia")
                                  : QStringLiteral("Zaakceptuj lub odrzuć (zresetuj)");
    }
    void dataPoint(Point3 point) override
    {
        // An element a macro identified (MbeLocateElement) waits for this point to accept it.
        if (!workedOnAt(point))
            return;
        erase();
        if (host().locate(point)) {
            identify(point); // the accepting point identifies the next element
        }
    }

    bool reset() override
    {
        const bool going = !m_selected.empty();
        forget();
        return going;
    }
    bool hasElements() const { return !m_selected.empty(); }
    void erase()
    {
        for (const Handle h : m_selected) {
            host().drawing().erase(h);
        }
        m_selected.clear();
        host().clearSelection();
    }
};

// Moves (or copies) by two data points: from the selection's base point, or from the point
// that identified the element, to the next point. A copy goes on from the same base until a
// reset.
class MoveTool : public ModifyTool
{
public:
    MoveTool(UstnHost& host, bool copy)
        : ModifyTool(host)
        , m_copy(copy)
    {
    }
    QString name() const override
    {
        return m_copy ? QStringLiteral("Kopiuj element") : QStringLiteral("Przesuń element");
    }
    QString prompt() const override
    {
        if (m_selected.empty()) {
            return m_copy ? QStringLiteral("Wskaż element do skopiowania")
                          : QStringLiteral("Wskaż element do przesunięcia");
        }
        return m_from ? QStringLiteral("Wskaż punkt docelowy")
                      : QStringLiteral("Wskaż punkt początkowy");
    }
    std::optional<Point3> lastPoint() const override { return m_from; }
    void dataPoint(Point3 point) override
    {
        if (m_selected.empty() && !takeLocated()) {
            if (identify(point)) {
                m_from = point;
            }
            return;
        }
        if (!m_from) {
            m_from = point;
            return;
        }
        const Transform by = Transform::translation(point - *m_from);
        apply(by, m_copy);
        if (m_copy) {
            return; // more copies from the same base point
        }
        m_from.reset();
        forget();
    }
    bool reset() override
    {
        const bool going = m_from.has_value() || (!m_selected.empty() && !m_fromSelection);
        m_from.reset();
        forget();
        return going;
    }

private:
    // An element a macro located for the tool after it started (MbeLocateElement) is taken as
    // identified at its origin: the next point is where it goes.
    bool takeLocated()
    {
        m_selected = selectedHandles();
        if (m_selected.empty()) {
            return false;
        }
        const Entity* located = host().drawing().entity(m_selected.front());
        m_from = located ? elementOrigin(*located) : std::nullopt;
        if (!m_from) {
            m_selected.clear();
            return false;
        }
        return true;
    }

    bool m_copy;
    std::optional<Point3> m_from;
};


// Scales by the active scale about a data point: the selection, or the element the first data
// point identifies, about the next point. The copy form scales copies and keeps the originals.
class ScaleTool : public ModifyTool
{
public:
    ScaleTool(UstnHost& host, bool copy)
        : ModifyTool(host)
        , m_copy(copy)
    {
    }
    QString name() const override
    {
        return m_copy ? QStringLiteral("Skaluj kopię") : QStringLiteral("Skaluj");
    }
    QString prompt() const override
    {
        return m_selected.empty() ? QStringLiteral("Wskaż element do skalowania")
                                  : QStringLiteral("Wskaż punkt początkowy skalowania");
    }
    void dataPoint(Point3 point) override
    {
        // An element a macro identified (MbeLocateElement) is scaled at this point.
        if (!workedOnAt(point))
            return;
        const Point3 scale = host().settings().scale;
        const Transform by = Transform::scaling(scale.x, scale.y, scale.z, point);
        apply(by, m_copy);
        if (!m_fromSelection) {
            forget();
        }
    }
    bool reset() override
    {
        const bool going = !m_selected.empty() && !m_fromSelection;
        forget();
        return going;
    }

private:
    bool m_copy;
};

} // namespace

std::unique_ptr<Tool> makeDeleteTool(UstnHost& host)
{
    auto tool = std::make_unique<DeleteTool>(host);
    if (tool->hasElements()) {
        tool->erase();
        return nullptr;
    }
    return tool;
}

std::unique_ptr<Tool> makeMoveTool(UstnHost& host, bool copy)
{
    return std::make_unique<MoveTool>(host, copy);
}

std::unique_ptr<Tool> makeScaleTool(UstnHost& host, bool copy)
{
    return std::make_unique<ScaleTool>(host, copy);
}

} // namespace cadhost::ustn

