#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <algorithm>

namespace cadhost::ustn {

namespace {

// The vertices of an open element of straight segments (a line or line string); nothing for
// any other element, which cannot be a piece of the shape here.
std::optional<std::vector<Point3>> straightPiece(const Entity& entity)
{
    if (entity.kind() != EntityKind::Line && !isPolylineKind(entity.kind())) {
        return std::nullopt;
    }
    if (isPolylineKind(entity.kind())) {
        const auto& data = entity.data<PolylineData>();
        const bool bulged = std::any_of(data.vertices.begin(), data.vertices.end(),
                                        [](const PolylineVertex& v) { return v.bulge != 0.0; });
        if (data.closed || bulged) {
            return std::nullopt;
        }
    }
    return elementVertices(entity);
}

bool sameShapePoint(Point3 a, Point3 b)
{
    return distance(a, b) < 1e-9;
}

// "CREATE SHAPE": the open elements identified one after another (by data points, or
// located by a macro or the input queue) are joined end to nearest end into one closed
// shape, the last piece's end joined back to the first's start; the pieces are replaced by
// the shape, which keeps the first piece's level and symbology. A data point on nothing, on
// a piece already taken, or after pieces were located for it accepts; so does a reset with
// two pieces or more. Curved pieces are refused here.
class CreateShapeTool : public Tool
{
public:
    using Tool::Tool;
    QString name() const override { return QStringLiteral("Utwórz kształt złożony"); }
    QString prompt() const override
    {
        return m_pieces.empty() ? QStringLiteral("Wskaż pierwszy element")
                                : QStringLiteral("Wskaż następny element lub zaakceptuj");
    }
    bool endsOnIdleReset() const override { return true; }

    void dataPoint(Point3 point) override
    {
        if (takeLocated()) {
            if (!m_pieces.empty())
                create();
            return;
        }
        const auto located = host().locate(point);
        if (located && located->model == host().activeModel() && !taken(located->handle)) {
            take(located->handle);
            return;
        }
        if (!m_pieces.empty()) {
            create();
        }
    }

    bool reset() override
    {
        const bool going = !m_pieces.empty();
        if (m_pieces.size() >= 2) {
            create();
        }
        m_pieces.clear();
        host().clearSelection();
        return going;
    }

private:
    bool taken(Handle h) const { return std::find(m_pieces.begin(), m_pieces.end(), h) != m_pieces.end(); }

    void take(Handle h)
    {
        const Entity* e = host().drawing().entity(h);
        if (!e || !straightPiece(*e)) {
            host().showError(QStringLiteral("Element nie może być częścią kształtu"));
            return;
        }
        m_pieces.push_back(h);
    }

    // The elements located for the tool since the last data point; false when there were none.
    bool takeLocated()
    {
        bool any = false;
        for (const auto& ref : host().selection()) {
            if (ref.model == host().activeModel() && !taken(ref.handle)) {
                take(ref.handle);
                any = true;
            }
        }
        return any;
    }

    void create()
    {
        Drawing& d = host().drawing();
        std::vector<Point3> outline;
        const Entity* first = nullptr;
        for (const Handle h : m_pieces) {
            const Entity* e = d.entity(h);
            auto piece = e ? straightPiece(*e) : std::nullopt;
            if (!piece || piece->empty()) {
                continue;
            }
            if (!first) {
                first = e;
            } else if (distance(outline.back(), piece->back()) < distance(outline.back(), piece->front())) {
                std::reverse(piece->begin(), piece->end());
            }
            for (const Point3& p : *piece) {
                if (outline.empty() || !sameShapePoint(outline.back(), p)) {
                    outline.push_back(p);
                }
            }
        }
        if (outline.size() > 1 && sameShapePoint(outline.front(), outline.back())) {
            outline.pop_back();
        }
        if (!first || outline.size() < 3) {
            host().showError(QStringLiteral("Za mało wierzchołków, aby utworzyć kształt"));
            m_pieces.clear();
            host().clearSelection();
            return;
        }
        Entity shape = shapeEntity(outline);
        shape.copySymbologyFrom(*first);
        const std::vector<Handle> pieces = m_pieces;
        m_pieces.clear();
        host().clearSelection();
        for (const Handle h : pieces) {
            d.erase(h);
        }
        d.add(std::move(shape));
    }

    std::vector<Handle> m_pieces;
};

} // namespace

std::unique_ptr<Tool> makeCreateShapeTool(UstnHost& host)
{
    return std::make_unique<CreateShapeTool>(host);
}

} // namespace cadhost::ustn
