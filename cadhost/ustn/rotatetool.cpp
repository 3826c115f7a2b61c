#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <cmath>

namespace cadhost::ustn {

namespace {

// Rotates the selected elements of the active model about a pivot: the first data point is
// the pivot, the second gives the angle (from the x axis through the pivot). Without a
// selection the first data point selects the element under it.
class RotateTool : public Tool
{
public:
    using Tool::Tool;
    QString name() const override { return QStringLiteral("Obróć"); }
    QString prompt() const override
    {
        return m_pivot ? QStringLiteral("Wskaż kierunek obrotu")
                       : QStringLiteral("Wskaż punkt obrotu");
    }
    bool endsOnIdleReset() const override { return true; }
    std::optional<Point3> lastPoint() const override { return m_pivot; }
    void dataPoint(Point3 point) override
    {
        if (selected().empty()) {
            if (const auto located = host().locate(point);
                located && located->model == host().activeModel()) {
                host().select(*located);
            }
            return;
        }
        if (!m_pivot) {
            m_pivot = point;
            return;
        }
        const Point3 d = point - *m_pivot;
        if (d.length() > 1e-12) {
            const Transform turn = Transform::rotationZ(std::atan2(d.y, d.x), *m_pivot);
            for (const Handle h : selected()) {
                host().drawing().modify(h, [&](Entity& e) { transformEntity(e, turn); });
            }
        }
        m_pivot.reset();
        finish();
    }
    bool reset() override
    {
        const bool going = m_pivot.has_value();
        m_pivot.reset();
        return going;
    }

private:
    std::vector<Handle> selected() const
    {
        std::vector<Handle> handles;
        for (const auto& ref : host().selection()) {
            if (ref.model == host().activeModel() && host().drawing().entity(ref.handle)) {
                handles.push_back(ref.handle);
            }
        }
        return handles;
    }

    std::optional<Point3> m_pivot;
};

} // namespace

std::unique_ptr<Tool> makeRotateTool(UstnHost& host)
{
    return std::make_unique<RotateTool>(host);
}

} // namespace cadhost::ustn
