/*
 * Interactive drawing routines: coroutines that ask for points, numbers or keywords and turn the
 * answers into new entities. A routine suspends at co_await ask(...) until a Reply arrives, tests
 * its type, and ends early when the answer does not fit. nextVertex words the prompts of the
 * vertex loops, where VertexList gathers the points for polylines and splines; LINE keeps its own
 * list because its segments enter the drawing at once. Circles and arcs by three points share
 * circleThrough. New entities go in through addNew, and angles are in radians.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/drawing/drawing.h"

#include <cmath>
#include <numbers>

namespace cadhost {

namespace {

const Keyword centerKeyword{QStringLiteral("Center"), QStringLiteral("Środek")};

// The prompt for the next vertex of a line, polyline or multiline.
Prompt nextVertex(const char* text, const std::vector<Point3>& points, int canClose)
{
    // canClose is the number of points needed before Close is offered. The option text and the
    // keyword list below both hang on this flag, so that the prompt shows just the choices it
    // takes. The list must hold at least one point, since its last one goes into the prompt.
    const bool closable = static_cast<int>(points.size()) >= canClose;
    Prompt prompt = Prompt::point(QString::fromUtf8(text) + (closable
                                                                 ? QStringLiteral(" lub [Zamknij/Cofnij]:")
                                                                 : QStringLiteral(" lub [Cofnij]:")),
                                  closable ? std::vector<Keyword>{closeKeyword, undoKeyword}
                                           : std::vector<Keyword>{undoKeyword},
                                  points.back());
    prompt.placed = points; // the polyline is made at its end; until then its segments show
    return prompt;
}

// Asks vertices after the first until Enter; closed is set by Close.
struct VertexList
{
    std::vector<Point3> points;
    bool closed = false;

    // false when the list is complete
    bool take(const Reply& r, int canClose)
    {
        if (r.is(Reply::Type::Point)) {
            points.push_back(r.point);
            return true;
        }
        if (r.isKeyword(undoKeyword.global)) {
            // Undo at the first point changes nothing but still returns true, so the question is
            // asked again.
            if (points.size() > 1) {
                points.pop_back();
            }
            return true;
        }
        // Close ends the list just as Enter does; only the flag differs, and the first point is
        // not repeated at the end. With too few points the flag stays false and the list ends
        // open.
        if (r.isKeyword(closeKeyword.global) && static_cast<int>(points.size()) >= canClose) {
            closed = true;
        }
        return false;
    }
};

// The circle through three points; nothing when they are on one line.
std::optional<CircleData> circleThrough(Point3 a, Point3 b, Point3 c)
{
    // Four times the signed area of the triangle, so zero for points on one line and also when two
    // of them coincide. For (1,0), (0,1), (-1,0) it is 2 * (1 + 0 + 1) = 4, and the formulas below
    // give centre (0,0) and radius 1.
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::abs(d) < 1e-12) {
        return std::nullopt;
    }
    const double a2 = a.x * a.x + a.y * a.y;
    const double b2 = b.x * b.x + b.y * b.y;
    const double c2 = c.x * c.x + c.y * c.y;
    const Point3 centre{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                        (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, a.z};
    return CircleData{centre, distance(centre, a)};
}

// The direction in radians from -pi to pi, counter-clockwise from the x axis, and 0 for two equal
// points. Callers pass it, or a difference of two, through normalizedAngle before they compare or
// store it.
double angleTo(Point3 from, Point3 to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

} // namespace

CommandRoutine lineCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Reply first = co_await ask(Prompt::point(QStringLiteral("Określ pierwszy punkt:")));
    if (!first.is(Reply::Type::Point)) {
        co_return;
    }
    std::vector<Point3> points{first.point};
    // Handles of the lines drawn so far, one fewer than the points: segment i joins points i and i
    // + 1. Undo relies on this when it drops the last of both.
    std::vector<Handle> segments;
    while (true) {
        const Reply r = co_await ask(nextVertex("Określ następny punkt", points, 3));
        if (r.is(Reply::Type::Point)) {
            // The line enters the drawing right away, so it stays when the command ends later. It
            // starts at the current last point and must therefore be made before the new point is
            // appended.
            segments.push_back(addNew(d, Entity::line(points.back(), r.point)));
            points.push_back(r.point);
            d.setLastPoint(r.point);
        } else if (r.isKeyword(undoKeyword.global)) {
            if (!segments.empty()) {
                d.erase(segments.back());
                segments.pop_back();
                points.pop_back();
            }
        } else {
            // Close needs two segments to join up: with three points the added line runs from the
            // third back to the first. Other answers, such as Enter, just end the command.
            if (r.isKeyword(closeKeyword.global) && points.size() >= 3) {
                addNew(d, Entity::line(points.back(), points.front()));
            }
            co_return;
        }
    }
}

CommandRoutine plineCommand(CommandContext& c)
{
    const Reply first = co_await ask(Prompt::point(QStringLiteral("Określ punkt początkowy:")));
    if (!first.is(Reply::Type::Point)) {
        co_return;
    }
    c.message(QStringLiteral("Bieżąca szerokość linii wynosi 0.0000"));
    VertexList list{{first.point}};
    // The loop body is empty because take does the work: it stores the answer and says whether to
    // ask again. The minimum for Close is passed twice and must agree, or the prompt would offer
    // what take refuses.
    while (list.take(co_await ask(nextVertex("Określ następny punkt", list.points, 2)), 2)) {
    }
    if (list.points.size() >= 2) {
        Drawing& d = c.drawing();
        d.setLastPoint(list.points.back());
        addNew(d, Entity::polyline(EntityKind::LwPolyline, list.points, list.closed));
    }
}

CommandRoutine polyline3dCommand(CommandContext& c)
{
    const Reply first =
        co_await ask(Prompt::point(QStringLiteral("Określ punkt początkowy polilinii:")));
    if (!first.is(Reply::Type::Point)) {
        co_return;
    }
    VertexList list{{first.point}};
    while (list.take(co_await ask(nextVertex("Określ punkt końcowy linii", list.points, 3)), 3)) {
    }
    if (list.points.size() >= 2) {
        addNew(c.drawing(), Entity::polyline(EntityKind::Polyline3d, list.points, list.closed));
    }
}

CommandRoutine splineCommand(CommandContext& c)
{
    const Reply first = co_await ask(Prompt::point(QStringLiteral("Określ pierwszy punkt:")));
    if (!first.is(Reply::Type::Point)) {
        co_return;
    }
    VertexList list{{first.point}};
    while (list.take(co_await ask(nextVertex("Określ następny punkt", list.points, 3)), 3)) {
    }
    if (list.points.size() < 2) {
        co_return;
    }
    // The fit points serve as control points of a clamped uniform B-spline.
    Entity e(EntityKind::Spline);
    auto& s = e.data<SplineData>();
    s.fitPoints = list.points;
    s.controlPoints = list.points;
    s.closed = list.closed;
    // Cubic from four points on; two points give degree 1 and three give degree 2, because a
    // B-spline needs more control points than its degree. That also keeps spans at 1 or more for
    // the division below.
    s.degree = std::min(3, static_cast<int>(list.points.size()) - 1);
    const int n = static_cast<int>(s.controlPoints.size());
    const int spans = n - s.degree;
    // There are n + degree + 1 knots, with degree + 1 equal ones at both ends so that the curve
    // starts and ends on the outer control points. Five points of degree 3 have two spans and get
    // 0, 0, 0, 0, 0.5, 1, 1, 1, 1.
    for (int i = 0; i < n + s.degree + 1; ++i) {
        s.knots.push_back(std::clamp(i - s.degree, 0, spans) / double(spans));
    }
    addNew(c.drawing(), std::move(e));
}

CommandRoutine circleCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const std::vector<Keyword> ways = {{QStringLiteral("3P"), QStringLiteral("3P")},
                                       {QStringLiteral("2P"), QStringLiteral("2P")}};
    const Reply first =
        co_await ask(Prompt::point(QStringLiteral("Określ środek okręgu lub [3P/2P]:"), ways));
    std::optional<CircleData> circle;
    if (first.isKeyword(QStringLiteral("2P"))) {
        const Reply a = co_await ask(
            Prompt::point(QStringLiteral("Określ pierwszy punkt końcowy średnicy okręgu:")));
        if (!a.is(Reply::Type::Point)) {
            co_return;
        }
        const Reply b = co_await ask(Prompt::point(
            QStringLiteral("Określ drugi punkt końcowy średnicy okręgu:"), {}, a.point));
        if (!b.is(Reply::Type::Point)) {
            co_return;
        }
        // Ends at (0,0) and (4,0) give centre (2,0) and radius 2. Two equal points give radius 0,
        // which the check at the end turns down.
        circle = CircleData{(a.point + b.point) * 0.5, distance(a.point, b.point) / 2.0};
    } else if (first.isKeyword(QStringLiteral("3P"))) {
        Point3 p[3];
        for (int i = 0; i < 3; ++i) {
            const Reply r = co_await ask(
                Prompt::point(QStringLiteral("Określ %1 punkt na okręgu:").arg(i + 1)));
            if (!r.is(Reply::Type::Point)) {
                co_return;
            }
            p[i] = r.point;
        }
        circle = circleThrough(p[0], p[1], p[2]);
        if (!circle) {
            c.message(QStringLiteral("Punkty leżą na jednej prostej."));
            co_return;
        }
    } else if (first.is(Reply::Type::Point)) {
        const Keyword diameter{QStringLiteral("Diameter"), QStringLiteral("Średnica")};
        const Reply r =
            co_await ask(Prompt::distance(QStringLiteral("Określ promień okręgu lub [Średnica]:"),
                                          first.point, keywords(diameter)));
        double radius = r.number;
        if (r.isKeyword(diameter.global)) {
            const Reply dr = co_await ask(
                Prompt::distance(QStringLiteral("Określ średnicę okręgu:"), first.point));
            if (!dr.is(Reply::Type::Number)) {
                co_return;
            }
            radius = dr.number / 2.0;
        } else if (!r.is(Reply::Type::Number)) {
            co_return;
        }
        circle = CircleData{first.point, radius};
    } else {
        co_return;
    }
    // One check for the three ways, which either filled circle or returned: it stops a zero or
    // negative number as well as diameter ends that coincide.
    if (circle->radius <= 0.0) {
        c.error(QStringLiteral("Wartość musi być dodatnia i niezerowa."));
        co_return;
    }
    addNew(d, Entity::circle(circle->centre, circle->radius));
}

CommandRoutine arcCommand(CommandContext& c)
{
    const Keyword end{QStringLiteral("End"), QStringLiteral("Koniec")};
    Reply r = co_await ask(Prompt::point(
        QStringLiteral("Określ punkt początkowy łuku lub [Środek]:"), keywords(centerKeyword)));
    // start tells the later steps which order was taken: if it is empty, Center was chosen at once
    // and the start point is asked for after the centre.
    std::optional<Point3> start;
    std::optional<Point3> centre;
    if (r.is(Reply::Type::Point)) {
        start = r.point;
        r = co_await ask(Prompt::point(QStringLiteral("Określ drugi punkt łuku lub [Środek]:"),
                                       keywords(centerKeyword), start));
        if (r.is(Reply::Type::Point)) {
            const Point3 second = r.point;
            const Reply e = co_await ask(
                Prompt::point(QStringLiteral("Określ punkt końcowy łuku:"), {}, second));
            if (!e.is(Reply::Type::Point)) {
                co_return;
            }
            const auto circle = circleThrough(*start, second, e.point);
            if (!circle) {
                c.message(QStringLiteral("Punkty leżą na jednej prostej."));
                co_return;
            }
            double a0 = angleTo(circle->centre, *start);
            double a1 = angleTo(circle->centre, e.point);
            // counter-clockwise from start to end through the second point, else the reverse
            const double through = normalizedAngle(angleTo(circle->centre, second) - a0);
            // Start at 0°, second at 180°, end at 90°: 180 is past 90, so the ends are swapped and
            // the arc runs from 90° on through 180° to 0°.
            if (through > normalizedAngle(a1 - a0)) {
                std::swap(a0, a1);
            }
            addNew(c.drawing(), Entity::arc(circle->centre, circle->radius, normalizedAngle(a0),
                                            normalizedAngle(a1)));
            co_return;
        }
        if (!r.isKeyword(centerKeyword.global)) {
            co_return;
        }
    } else if (!r.isKeyword(centerKeyword.global)) {
        co_return;
    }
    const Reply cr = co_await ask(Prompt::point(QStringLiteral("Określ środek łuku:"), {}, start));
    if (!cr.is(Reply::Type::Point)) {
        co_return;
    }
    centre = cr.point;
    if (!start) {
        const Reply s = co_await ask(
            Prompt::point(QStringLiteral("Określ punkt początkowy łuku:"), {}, centre));
        if (!s.is(Reply::Type::Point)) {
            co_return;
        }
        start = s.point;
    }
    const Reply e = co_await ask(
        Prompt::angle(QStringLiteral("Określ punkt końcowy łuku:"), centre, keywords(end)));
    if (!e.is(Reply::Type::Number)) {
        co_return;
    }
    // The radius comes from the start point; the end gives just an angle, so the arc need not
    // reach the point picked for it.
    addNew(c.drawing(),
           Entity::arc(*centre, distance(*centre, *start),
                       normalizedAngle(angleTo(*centre, *start)), normalizedAngle(e.number)));
}

CommandRoutine ellipseCommand(CommandContext& c)
{
    const Reply first = co_await ask(Prompt::point(
        QStringLiteral("Określ koniec osi elipsy lub [Środek]:"), keywords(centerKeyword)));
    Point3 centre;
    Point3 axisEnd;
    if (first.is(Reply::Type::Point)) {
        const Reply second = co_await ask(
            Prompt::point(QStringLiteral("Określ drugi koniec osi:"), {}, first.point));
        if (!second.is(Reply::Type::Point)) {
            co_return;
        }
        centre = (first.point + second.point) * 0.5;
        axisEnd = second.point;
    } else if (first.isKeyword(centerKeyword.global)) {
        const Reply cr = co_await ask(Prompt::point(QStringLiteral("Określ środek elipsy:")));
        if (!cr.is(Reply::Type::Point)) {
            co_return;
        }
        const Reply e =
            co_await ask(Prompt::point(QStringLiteral("Określ koniec osi:"), {}, cr.point));
        if (!e.is(Reply::Type::Point)) {
            co_return;
        }
        centre = cr.point;
        axisEnd = e.point;
    } else {
        co_return;
    }
    const Reply other =
        co_await ask(Prompt::distance(QStringLiteral("Określ odległość do drugiej osi:"), centre));
    if (!other.is(Reply::Type::Number)) {
        co_return;
    }
    Point3 major = axisEnd - centre;
    double minor = std::abs(other.number);
    double length = major.length();
    // Must come before the divisions by length below: an axis of no length has no direction and no
    // ratio.
    if (length <= 0.0 || minor <= 0.0) {
        c.message(QStringLiteral("Nieprawidłowa elipsa."));
        co_return;
    }
    if (minor > length) { // the major axis is the longer one
        // Axis (3,0) with other distance 5: the major axis becomes (0,5), the unit vector turned a
        // quarter counter-clockwise, and after the swap the ratio is 3 / 5 = 0.6. The swap keeps
        // the ratio at 1 or less.
        const Point3 unit = major * (1.0 / length);
        major = Point3{-unit.y, unit.x, 0.0} * minor;
        std::swap(minor, length);
    }
    Entity e(EntityKind::Ellipse);
    auto& data = e.data<EllipseData>();
    data.centre = centre;
    data.majorAxis = major;
    data.ratio = minor / length;
    addNew(c.drawing(), std::move(e));
}

CommandRoutine rectangleCommand(CommandContext& c)
{
    const Reply first = co_await ask(Prompt::point(QStringLiteral("Określ pierwszy narożnik:")));
    if (!first.is(Reply::Type::Point)) {
        co_return;
    }
    const Reply second =
        co_await ask(Prompt::corner(QStringLiteral("Określ drugi narożnik:"), first.point));
    if (!second.is(Reply::Type::Point)) {
        co_return;
    }
    // Corners (0,0) and (4,2) give (0,0), (4,0), (4,2), (0,2); the closed flag makes the fourth
    // side. The z of the first corner holds for the whole rectangle.
    const Point3 a = first.point;
    const Point3 b = second.point;
    addNew(c.drawing(),
           Entity::polyline(EntityKind::LwPolyline,
                            {a, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}}, true));
}

CommandRoutine pointCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    // The drawing must hold PDMODE and PDSIZE, as the results of both lookups are dereferenced.
    c.message(QStringLiteral("Bieżące tryby punktu: PDMODE=%1 PDSIZE=%2")
                  .arg(groupInteger(*d.variable(QStringLiteral("PDMODE"))))
                  .arg(shownReal(groupReal(*d.variable(QStringLiteral("PDSIZE"))))));
    const Reply r = co_await ask(Prompt::point(QStringLiteral("Określ punkt:")));
    if (r.is(Reply::Type::Point)) {
        addNew(c.drawing(), Entity::point(r.point));
    }
}

} // namespace cadhost
