/*
 * Turns two or three data points into a rectangle, a fence or a zoomed view. Each tool gathers
 * points in the inherited m_points and acts within the dataPoint call that brings the last one it
 * needs, while prompt reads the same list to tell which point comes next. The list is emptied
 * after that last point whether or not anything came of it, so the next data point is a first
 * corner again.
 */
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <cmath>

namespace cadhost::ustn {

namespace {

// A rectangle: by two opposite corners along the axes, or (rotated) by an edge and a point
// of the opposite edge.
class PlaceBlockTool : public PointsTool
{
public:
    PlaceBlockTool(UstnHost& host, bool rotated)
        : PointsTool(host)
        , m_rotated(rotated)
    {
    }
    QString name() const override { return QStringLiteral("Umieść prostokąt"); }
    QString prompt() const override
    {
        if (m_points.empty()) {
            return QStringLiteral("Wskaż pierwszy narożnik");
        }
        if (m_rotated && m_points.size() == 1) {
            return QStringLiteral("Wskaż koniec pierwszej krawędzi");
        }
        return QStringLiteral("Wskaż przeciwległy narożnik");
    }
    void dataPoint(Point3 point) override
    {
        m_points.push_back(point);
        // The rotated form needs three points (an edge and a point opposite), the plain one two.
        if (m_points.size() < (m_rotated ? 3u : 2u)) {
            return;
        }
        std::vector<Point3> corners;
        const Point3 a = m_points[0];
        if (m_rotated) {
            const Point3 edge = m_points[1] - a;
            // The edge turned a quarter to the left in the xy plane. The offset along it is
            // signed, so the third point may lie on either side: for the edge (0,0) to (4,0) and
            // the point (1,-2) the normal is (0,1), the offset -2 and the far corners are (4,-2)
            // and (0,-2).
            const Point3 normal = normalized(Point3{-edge.y, edge.x, 0.0});
            const double offset = dot(m_points[2] - a, normal);
            corners = {a, m_points[1], m_points[1] + normal * offset, a + normal * offset};
        } else {
            const Point3 c = m_points[1];
            corners = {a, {c.x, a.y, a.z}, c, {a.x, c.y, a.z}};
        }
        m_points.clear();
        // The z part of the cross product is the area seen in the xy plane, negative for corners
        // that run clockwise, hence the abs. In the example above it is 4 * -2 = -8, so 8.
        const double area = std::abs(cross(corners[1] - corners[0], corners[3] - corners[0]).z);
        if (area < 1e-12) {
            host().showStatus(QStringLiteral("Prostokąt nie może mieć boku zerowej długości"));
            return;
        }
        addActiveElement(host(), shapeEntity(corners));
    }

private:
    bool m_rotated;
};

// The fence: two corners, the box between them.
class PlaceFenceTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść ogrodzenie"); }
    QString prompt() const override
    {
        return m_points.empty() ? QStringLiteral("Wskaż pierwszy narożnik ogrodzenia")
                                : QStringLiteral("Wskaż przeciwległy narożnik ogrodzenia");
    }
    void dataPoint(Point3 point) override
    {
        m_points.push_back(point);
        if (m_points.size() == 2) {
            // The box grows around both points, so the corners may come in any order.
            BoundingBox box;
            box.add(m_points[0]);
            box.add(m_points[1]);
            host().setFence(box);
            m_points.clear();
        }
    }
};

// Zooms the view to the window of two corners.
class WindowAreaTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Okno obszaru"); }
    QString prompt() const override
    {
        return m_points.empty() ? QStringLiteral("Wskaż pierwszy narożnik okna")
                                : QStringLiteral("Wskaż przeciwległy narożnik okna");
    }
    bool endsOnIdleReset() const override { return true; }
    void dataPoint(Point3 point) override
    {
        m_points.push_back(point);
        if (m_points.size() == 2) {
            // Two clicks on the same spot give no window to zoom to; they are dropped and the tool
            // asks for a first corner again.
            if (distance(m_points[0], m_points[1]) > 1e-12) {
                host().drawing().zoomWindow(m_points[0], m_points[1]);
            }
            m_points.clear();
        }
    }
};

} // namespace

std::unique_ptr<Tool> makePlaceBlockTool(UstnHost& host, bool rotated)
{
    return std::make_unique<PlaceBlockTool>(host, rotated);
}

std::unique_ptr<Tool> makePlaceFenceTool(UstnHost& host)
{
    return std::make_unique<PlaceFenceTool>(host);
}

std::unique_ptr<Tool> makeWindowAreaTool(UstnHost& host)
{
    return std::make_unique<WindowAreaTool>(host);
}

} // namespace cadhost::ustn
