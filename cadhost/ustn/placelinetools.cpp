/*
 * Places lines, points, line strings, shapes and curves from a run of data points. The point tool
 * adds an element at each click and the line tool at each click after its first, while the others
 * collect vertices in the inherited m_points until a closing click or a reset. A click that
 * repeats the last vertex within sameToolPoint's tolerance is ignored by those collecting tools,
 * so they store no zero-length segments. Once an element is added, the list is emptied, except
 * that the line tool keeps the end point as its next start.
 */
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <algorithm>

namespace cadhost::ustn {

namespace {

bool sameToolPoint(Point3 a, Point3 b)
{
    // The tolerance is in drawing units and lets a click count as the same vertex despite
    // rounding.
    return distance(a, b) < 1e-9;
}

// Lines one after another, each from the end of the one before.
class PlaceLineTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść linię"); }
    QString prompt() const override
    {
        return m_points.empty() ? QStringLiteral("Wskaż początek linii")
                                : QStringLiteral("Wskaż koniec linii");
    }
    void dataPoint(Point3 point) override
    {
        if (!m_points.empty()) {
            addActiveElement(host(), Entity::line(m_points.back(), point));
            m_points.clear();
        }
        // The list holds one point at most: the end just used becomes the start of the next line.
        m_points.push_back(point);
    }
};

// Every data point a point: a line of length zero.
class PlacePointTool : public Tool
{
public:
    using Tool::Tool;
    QString name() const override { return QStringLiteral("Umieść punkt"); }
    QString prompt() const override { return QStringLiteral("Wskaż położenie punktu"); }
    void dataPoint(Point3 point) override { addActiveElement(host(), Entity::line(point, point)); }
    // No point waits between clicks, so a reset has nothing to drop and reports false.
    bool reset() override { return false; }
};

// Vertices until a reset or another command (or a click on the first vertex, which closes it
// into a shape): two make a line, more a line string.
class PlaceSmartlineTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść linię inteligentną"); }
    std::vector<Point3> placedSoFar() const override { return m_points; }
    QString prompt() const override
    {
        return m_points.empty() ? QStringLiteral("Wskaż pierwszy wierzchołek")
                                : QStringLiteral("Wskaż następny wierzchołek lub zresetuj, aby "
                                                 "zakończyć");
    }
    void dataPoint(Point3 point) override
    {
        // Closing needs three vertices already placed; with fewer, a click back on the first one
        // is taken as an ordinary vertex, unless it also repeats the last.
        if (m_points.size() >= 3 && sameToolPoint(point, m_points.front())) {
            m_points.push_back(point);
            addActiveElement(host(), shapeEntity(m_points));
            m_points.clear();
            return;
        }
        if (m_points.empty() || !sameToolPoint(point, m_points.back())) {
            m_points.push_back(point);
        }
    }
    bool reset() override
    {
        // Read before place, which empties the list; the result tells the caller whether the reset
        // had anything to end.
        const bool going = !m_points.empty();
        place();
        return going;
    }
    // Another command taking over finishes the element as a reset would, so the vertices entered
    // so far are not lost.
    void interrupt() override { place(); }

private:
    void place()
    {
        // A single vertex makes no element and is simply dropped.
        if (m_points.size() == 2) {
            addActiveElement(host(), Entity::line(m_points[0], m_points[1]));
        } else if (m_points.size() > 2) {
            addActiveElement(host(), lineStringEntity(m_points, false));
        }
        m_points.clear();
    }
};

// A closed shape: it closes at a click on the first vertex or at a reset after three.
class PlaceShapeTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść kształt"); }
    std::vector<Point3> placedSoFar() const override { return m_points; }
    QString prompt() const override
    {
        return m_points.empty() ? QStringLiteral("Wskaż pierwszy wierzchołek kształtu")
                                : QStringLiteral("Wskaż następny wierzchołek lub pierwszy, aby "
                                                 "zamknąć");
    }
    void dataPoint(Point3 point) override
    {
        if (m_points.size() >= 3 && sameToolPoint(point, m_points.front())) {
            // The closing click is not stored: shapeEntity gets each vertex once here, whereas the
            // smartline tool passes the closing point as well.
            close();
            return;
        }
        if (m_points.empty() || !sameToolPoint(point, m_points.back())) {
            m_points.push_back(point);
        }
    }
    bool undoPoint() override { return takeBackPoint(); }
    bool reset() override
    {
        // Three vertices are the least that make a shape, so the reset closes it. With one or two
        // the base class handles the reset and no shape is added.
        if (m_points.size() >= 3) {
            close();
            return true;
        }
        return PointsTool::reset();
    }

private:
    void close()
    {
        addActiveElement(host(), shapeEntity(m_points));
        m_points.clear();
    }
};

// A curve through the points, ended by a reset.
class PlaceCurveTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść krzywą"); }
    QString prompt() const override
    {
        return m_points.empty() ? QStringLiteral("Wskaż pierwszy punkt krzywej")
                                : QStringLiteral("Wskaż następny punkt lub zresetuj, aby "
                                                 "zakończyć");
    }
    void dataPoint(Point3 point) override
    {
        if (m_points.empty() || !sameToolPoint(point, m_points.back())) {
            m_points.push_back(point);
        }
    }
    bool reset() override
    {
        // A spline needs two points. The base reset runs in either case and supplies the result,
        // so it must come after the entity is built from m_points.
        if (m_points.size() >= 2) {
            addActiveElement(host(), curveEntity(m_points));
        }
        return PointsTool::reset();
    }

private:
    // Expects at least two points, which reset makes sure of: a single one would give degree 0.
    // The data points serve as fit points and as control points alike.
    static Entity curveEntity(const std::vector<Point3>& points)
    {
        Entity e(EntityKind::Spline);
        auto& s = e.data<SplineData>();
        const int n = static_cast<int>(points.size());
        // Cubic where there are enough points: two points give degree 1, three give 2, four or
        // more give 3.
        s.degree = std::min(3, n - 1);
        s.fitPoints = points;
        s.controlPoints = points;
        // A clamped uniform knot vector for the control points.
        for (int i = 0; i <= s.degree; ++i) {
            s.knots.push_back(0.0);
        }
        // Knots must number points + degree + 1. Five points with degree 3 give 0 0 0 0, then 1,
        // then 2 2 2 2, nine in all; two points give 0 0 1 1. Up to four points there are no inner
        // knots and this loop does nothing.
        for (int i = 1; i < n - s.degree; ++i) {
            s.knots.push_back(i);
        }
        for (int i = 0; i <= s.degree; ++i) {
            s.knots.push_back(n - s.degree);
        }
        return e;
    }
};

} // namespace

std::unique_ptr<Tool> makePlaceLineTool(UstnHost& host)
{
    return std::make_unique<PlaceLineTool>(host);
}

std::unique_ptr<Tool> makePlacePointTool(UstnHost& host)
{
    return std::make_unique<PlacePointTool>(host);
}

std::unique_ptr<Tool> makePlaceSmartlineTool(UstnHost& host)
{
    return std::make_unique<PlaceSmartlineTool>(host);
}

std::unique_ptr<Tool> makePlaceShapeTool(UstnHost& host)
{
    return std::make_unique<PlaceShapeTool>(host);
}

std::unique_ptr<Tool> makePlaceCurveTool(UstnHost& host)
{
    return std::make_unique<PlaceCurveTool>(host);
}

} // namespace cadhost::ustn
