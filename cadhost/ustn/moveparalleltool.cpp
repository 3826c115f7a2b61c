#include "cadhost/acad/entityoffset.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadhost::ustn {

namespace {

// Twice the signed area of a closed outline: positive counter-clockwise.
double parallelSignedArea(const std::vector<PolylineVertex>& vertices)
{
    double area = 0.0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Point3 a = vertices[i].point;
        const Point3 b = vertices[(i + 1) % vertices.size()].point;
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// The signed distance, to the left of the segment a->b, of p from the nearest point of the
// segment, and how far that nearest point is.
struct SegmentSide
{
    double left = 0.0;
    double away = std::numeric_limits<double>::infinity();
};

SegmentSide sideOfSegment(Point3 a, Point3 b, Point3 p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0.0) {
        return {};
    }
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length), 0.0, 1.0);
    const double away = std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    return {(dx * (p.y - a.y) - dy * (p.x - a.x)) / length, away};
}

// The distance offsetEntity takes so that the parallel element runs through the point: the
// side of the nearest segment of a linear element, the radius of a circle or arc. Nothing for
// elements the command cannot take.
std::optional<double> distanceThrough(const Entity& entity, Point3 p)
{
    switch (entity.kind()) {
    case EntityKind::Line: {
        const auto& line = entity.data<LineData>();
        return sideOfSegment(line.start, line.end, p).left;
    }
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        const auto& data = entity.data<PolylineData>();
        const auto& v = data.vertices;
        const size_t segments = data.closed ? v.size() : v.size() - 1;
        SegmentSide nearest;
        for (size_t i = 0; v.size() >= 2 && i < segments; ++i) {
            const SegmentSide side = sideOfSegment(v[i].point, v[(i + 1) % v.size()].point, p);
            if (side.away < nearest.away) {
                nearest = side;
            }
        }
        if (!std::isfinite(nearest.away)) {
            return std::nullopt;
        }
        // A closed outline is offset outward for a positive distance.
        return data.closed && parallelSignedArea(v) > 0.0 ? -nearest.left : nearest.left;
    }
    case EntityKind::Circle: {
        const auto& c = entity.data<CircleData>();
        return std::hypot(p.x - c.centre.x, p.y - c.centre.y) - c.radius;
    }
    case EntityKind::Arc: {
        const auto& c = entity.data<ArcData>();
        return std::hypot(p.x - c.centre.x, p.y - c.centre.y) - c.radius;
    }
    default: return std::nullopt;
    }
}

bool isSetting(const UstnHost& host, const QString& expression)
{
    return host.cExpressionValue(expression, QStringLiteral("3DMODIFY")).toInt() != 0;
}

// The distance the element is to move by: through the point, or the locked distance on the
// point's side.
std::optional<double> lockedOr(std::optional<double> through, std::optional<double> locked)
{
    if (!through || !locked)
        return through;
    return *through < 0.0 ? -std::abs(*locked) : std::abs(*locked);
}

// "MOVE PARALLEL": an element identified (by a data point, or located by a macro or the
// input queue), then a data point the element is to run through: the element moves there,
// or, with the tool's "make copy" on, a copy is made there and more copies follow from the
// same element until a reset. With the distance locked, the point gives only the side and the
// element moves by the tool's distance. With "use active attributes" on, what it makes takes
// the active symbology. Lines, line strings, shapes, circles and arcs; corners of line
// strings stay sharp.
// "COPY PARALLEL KEYIN": the distance is keyed in first; then copies at that distance, each on
// the side of its point, until a reset.
class MoveParallelTool : public Tool
{
public:
    MoveParallelTool(UstnHost& host, bool keyinCopy)
        : Tool(host)
        , m_keyinCopy(keyinCopy)
    {
    }
    QString name() const override
    {
        return m_keyinCopy ? QStringLiteral("Kopiuj równolegle") : QStringLiteral("Przesuń równolegle");
    }
    QString prompt() const override
    {
        if (m_keyinCopy && !m_keyedDistance)
            return QStringLiteral("Podaj odległość");
        if (m_element)
            return m_keyinCopy ? QStringLiteral("Zaakceptuj stronę") : QStringLiteral("Wskaż odległość");
        return m_keyinCopy ? QStringLiteral("Wskaż element do kopiowania równoległego")
                           : QStringLiteral("Wskaż element do przesunięcia równoległego");
    }
    bool endsOnIdleReset() const override { return true; }
    bool takesKeyinText() const override { return m_keyinCopy && !m_keyedDistance; }
    void text(const QString& text) override
    {
        bool ok = false;
        const double distance = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(distance)) {
            host().showError(QStringLiteral("Nieprawidłowa odległość: %1").arg(text));
            return;
        }
        m_keyedDistance = distance;
    }

    void dataPoint(Point3 point) override
    {
        if (m_keyinCopy && !m_keyedDistance) {
            host().showError(QStringLiteral("Podaj odległość"));
            return;
        }
        if (!m_element) {
            // An element located for the tool waits for this point as its distance.
            if (!takeLocated() && !identify(point)) {
                return;
            }
            if (!m_locatedByProgram) {
                return; // the point identified the element
            }
        }
        offsetThrough(point);
    }

    bool reset() override
    {
        const bool going = m_element.has_value();
        m_element.reset();
        m_locatedByProgram = false;
        host().clearSelection();
        return going;
    }

private:
    bool takeLocated()
    {
        const auto selected = host().selection();
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            if (it->model == host().activeModel()) {
                m_element = it->handle;
                m_locatedByProgram = true;
                return true;
            }
        }
        return false;
    }

    bool identify(Point3 point)
    {
        const auto located = host().locate(point);
        if (!located || located->model != host().activeModel()) {
            host().showStatus(QStringLiteral("Nie znaleziono elementu"));
            return false;
        }
        m_element = located->handle;
        m_locatedByProgram = false;
        return true;
    }

    void offsetThrough(Point3 point)
    {
        Drawing& d = host().drawing();
        const Entity* source = d.entity(*m_element);
        const std::optional<double> distance =
            source ? lockedOr(distanceThrough(*source, point), lockedDistance()) : std::nullopt;
        std::optional<Entity> moved =
            distance ? offsetEntity(*source, *distance) : std::optional<Entity>();
        if (!moved) {
            host().showError(QStringLiteral("Elementu nie można przesunąć równolegle"));
            reset();
            return;
        }
        if (isSetting(host(), QStringLiteral("tcb->ms3DToolSettings.offsetCurve.activeSymb"))) {
            host().applyActiveSettings(*moved);
        }
        if (m_keyinCopy || isSetting(host(), QStringLiteral("tcb->ms3DToolSettings.offsetCurve.makeCopy"))) {
            moved->handle = 0;
            moved->xdata.clear();
            d.add(std::move(*moved));
            return; // more copies of the same element
        }
        d.modify(*m_element, [&moved](Entity& e) { e = std::move(*moved); });
        reset();
    }

    std::optional<double> lockedDistance() const
    {
        if (m_keyinCopy)
            return m_keyedDistance;
        if (!isSetting(host(), QStringLiteral("tcb->ms3DToolSettings.offsetCurve.distance.locked")))
            return std::nullopt;
        return host()
            .cExpressionValue(QStringLiteral("tcb->ms3DToolSettings.offsetCurve.distance.value"),
                              QStringLiteral("3DMODIFY"))
            .toDouble();
    }

    const bool m_keyinCopy;
    std::optional<double> m_keyedDistance;
    std::optional<Handle> m_element;
    bool m_locatedByProgram = false;
};

} // namespace

std::unique_ptr<Tool> makeMoveParallelTool(UstnHost& host)
{
    return std::make_unique<MoveParallelTool>(host, false);
}

std::unique_ptr<Tool> makeCopyParallelKeyinTool(UstnHost& host)
{
    return std::make_unique<MoveParallelTool>(host, true);
}

} // namespace cadhost::ustn
