/*
 * Builds circles, ellipses and arcs from data points gathered in the inherited m_points. Each
 * dataPoint call either waits for more points or computes the geometry in the xy plane and adds
 * the element through addActiveElement. The ellipse tool also reads the host's ellipse settings at
 * each step, so the number of points it waits for depends on what is locked there. Where the
 * ellipse or arc points give no usable shape, a status message is shown and the tool starts over.
 */
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <cmath>
#include <numbers>

namespace cadhost::ustn {

namespace {

// Circles by the centre and a point on them.
class PlaceCircleTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść okrąg"); }
    QString prompt() const override
    {
        return m_points.empty() ? QStringLiteral("Wskaż środek okręgu")
                                : QStringLiteral("Wskaż punkt na okręgu");
    }
    void dataPoint(Point3 point) override
    {
        if (m_points.empty()) {
            m_points.push_back(point);
            return;
        }
        const double radius = distance(m_points.front(), point);
        // A point on the centre itself gives no circle; the centre is kept and the next data point
        // is tried as the radius.
        if (radius > 1e-12) {
            addActiveElement(host(), Entity::circle(m_points.front(), radius));
            m_points.clear();
        }
    }
};

// Ellipses by the centre, the end of the primary axis and a point giving the other radius;
// what the tool settings lock is not asked for.
class PlaceEllipseTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść elipsę"); }
    QString prompt() const override
    {
        if (m_points.empty()) {
            return QStringLiteral("Wskaż środek elipsy");
        }
        // With the axis locked, the second point already gives the other radius, so this prompt is
        // passed over.
        if (m_points.size() == 1 && !axisLocked()) {
            return QStringLiteral("Wskaż koniec osi głównej");
        }
        return QStringLiteral("Wskaż punkt wyznaczający drugą oś");
    }
    void dataPoint(Point3 point) override
    {
        m_points.push_back(point);
        const EllipseConstraints& locks = host().settings().ellipse;
        // The centre, plus one point for each axis not locked: three points with no locks, and the
        // centre alone when the primary radius, the rotation and the secondary radius are all
        // locked.
        const std::size_t needed = 1 + (axisLocked() ? 0 : 1) + (locks.secondary ? 0 : 1);
        if (m_points.size() < needed) {
            return;
        }
        const Point3 centre = m_points[0];
        double primary = locks.primary.value_or(0.0);
        double rotation = locks.rotation.value_or(0.0);
        std::size_t next = 1;
        // The axis point is asked for as soon as one of its two values is open, and a locked value
        // still wins over what the point gives. With the rotation locked and the point 5 away from
        // the centre, the primary radius is 5 whatever the point's direction.
        if (!axisLocked()) {
            const Point3 axis = m_points[next++] - centre;
            rotation = locks.rotation.value_or(std::atan2(axis.y, axis.x));
            primary = locks.primary.value_or(axis.length());
        }
        double secondary = locks.secondary.value_or(0.0);
        if (!locks.secondary) {
            const Point3 direction{std::cos(rotation), std::sin(rotation), 0.0};
            // The distance of the point from the line of the primary axis, as the direction has
            // length one. For the centre (0,0), rotation 0 and the point (1,3) it is |1 * 3 - 0 *
            // 1| = 3. The index next is 1 with the axis locked and 2 otherwise.
            secondary = std::abs(cross(direction, m_points[next] - centre).z);
        }
        m_points.clear();
        // Locked radii pass through the same test as picked ones, so a zero from either source
        // ends in the message.
        const std::optional<Entity> e =
            primary < 1e-12 || secondary < 1e-12
                ? std::nullopt
                : ellipseEntity(centre, primary, secondary, rotation, 0.0, 0.0);
        if (!e) {
            host().showStatus(QStringLiteral("Elipsa nie może mieć osi zerowej długości"));
            return;
        }
        addActiveElement(host(), *e);
    }

private:
    bool axisLocked() const
    {
        // Tests whether the locks are set, not their values: a rotation locked at 0 counts as
        // locked.
        const EllipseConstraints& locks = host().settings().ellipse;
        return locks.primary && locks.rotation;
    }
};

// Arcs through the start, a point on the arc and the end.
class PlaceArcTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść łuk"); }
    QString prompt() const override
    {
        switch (m_points.size()) {
        case 0: return QStringLiteral("Wskaż początek łuku");
        case 1: return QStringLiteral("Wskaż punkt na łuku");
        default: return QStringLiteral("Wskaż koniec łuku");
        }
    }
    void dataPoint(Point3 point) override
    {
        m_points.push_back(point);
        if (m_points.size() < 3) {
            return;
        }
        const Point3 a = m_points[0];
        const Point3 b = m_points[1];
        const Point3 c = m_points[2];
        m_points.clear();
        // Four times the signed area of the triangle a, b, c: positive when the points run
        // counterclockwise, near zero when they lie on one line and no circle passes through them.
        // It is also the divisor for the centre below.
        const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        if (std::abs(d) < 1e-12) {
            host().showStatus(QStringLiteral("Punkty łuku leżą na jednej prostej"));
            return;
        }
        auto sq = [](Point3 p) { return p.x * p.x + p.y * p.y; };
        // The centre of the circle through the three points, found in the xy plane at the height
        // of the first. For (1,0), (0,1), (-1,0) d is 4 and the centre (0,0), so the radius is 1
        // and the arc runs from 0 to pi.
        const Point3 centre{(sq(a) * (b.y - c.y) + sq(b) * (c.y - a.y) + sq(c) * (a.y - b.y)) / d,
                            (sq(a) * (c.x - b.x) + sq(b) * (a.x - c.x) + sq(c) * (b.x - a.x)) / d,
                            a.z};
        const double radius = distance(centre, a);
        double start = std::atan2(a.y - centre.y, a.x - centre.x);
        double end = std::atan2(c.y - centre.y, c.x - centre.x);
        // An arc is stored counterclockwise from start to end. Clicking the same three points in
        // reverse gives d = -4, a start of pi and an end of 0; the swap restores 0 to pi, so the
        // arc still passes through the middle point.
        if (d < 0) { // clockwise through the middle point: the arc runs from the end
            std::swap(start, end);
        }
        addActiveElement(host(),
                         Entity::arc(centre, radius, normalizedAngle(start), normalizedAngle(end)));
    }
};

} // namespace

std::unique_ptr<Tool> makePlaceCircleTool(UstnHost& host)
{
    return std::make_unique<PlaceCircleTool>(host);
}

std::unique_ptr<Tool> makePlaceEllipseTool(UstnHost& host)
{
    return std::make_unique<PlaceEllipseTool>(host);
}

std::unique_ptr<Tool> makePlaceArcTool(UstnHost& host)
{
    return std::make_unique<PlaceArcTool>(host);
}

} // namespace cadhost::ustn
