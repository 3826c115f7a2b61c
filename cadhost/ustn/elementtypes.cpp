/*
 * Presents drawing entities as elements of the object model: picks a type number for an entity,
 * reads and replaces its vertices, origin, rotation and text, and builds new entities from points
 * or radii. The functions keep no state; what they need comes in as the entity, and the drawing is
 * consulted where a block's mark or a block's contents matter. Type numbers are derived on each
 * call, so an edit that changes an entity's kind, closed flag or bulges changes its type too. Arcs
 * and ellipses pass through Conic, which gives both one parametric form for end points and
 * direction.
 */
#include "cadhost/ustn/elementtypes.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"

#include <cmath>
#include <numbers>

namespace cadhost::ustn {

namespace {

const QString cellMark = QStringLiteral("USTNCELL");

bool samePoint(Point3 a, Point3 b)
{
    return distance(a, b) < 1e-9;
}

// Only bulges tell a complex chain or shape from a plain line string or shape. Bulges up to 1e-12
// count as straight, and the caller passes false for 3-D polylines so that theirs are not looked
// at.
int polylineType(const PolylineData& p, bool mayHaveBulges)
{
    bool curved = false;
    if (mayHaveBulges) {
        for (const auto& v : p.vertices) {
            curved = curved || std::abs(v.bulge) > 1e-12;
        }
    }
    if (curved) {
        return p.closed ? ElementType::ComplexShape : ElementType::ComplexChain;
    }
    return p.closed ? ElementType::Shape : ElementType::LineString;
}

} // namespace

void markCellDefinition(Drawing& drawing, const QString& blockName)
{
    // Checking first keeps a repeated call from appending a second mark to the block.
    if (isCellDefinition(drawing, blockName)) {
        return;
    }
    // Extended data belongs to an application name registered in the drawing, so the name is
    // registered before the block carries data under it.
    drawing.registerApplication(cellMark);
    drawing.modifyBlock(blockName, [](Block& block) {
        block.xdata.push_back({cellMark, {{1000, QStringLiteral("cell")}}});
    });
}

// An unknown block name gives false, so elementType reports a reference to it as a shared cell.
bool isCellDefinition(const Drawing& drawing, const QString& blockName)
{
    const Block* block = drawing.block(blockName);
    if (!block) {
        return false;
    }
    for (const XData& x : block->xdata) {
        if (x.application.compare(cellMark, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

int elementType(const Entity& entity, const Drawing& drawing)
{
    switch (entity.kind()) {
    case EntityKind::Line:
    case EntityKind::Point: return ElementType::Line;
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d: return polylineType(entity.data<PolylineData>(), true);
    case EntityKind::Polyline3d: return polylineType(entity.data<PolylineData>(), false);
    case EntityKind::MLine: return ElementType::Multiline;
    case EntityKind::Circle: return ElementType::Ellipse;
    case EntityKind::Arc: return ElementType::Arc;
    case EntityKind::Ellipse:
        return entity.data<EllipseData>().isFull() ? ElementType::Ellipse : ElementType::Arc;
    case EntityKind::Spline:
        // Fit points decide: a spline that has them is a curve, one with control points alone is a
        // B-spline curve. elementVertices chooses its list by the same test.
        return entity.data<SplineData>().fitPoints.empty() ? ElementType::BsplineCurve
                                                           : ElementType::Curve;
    case EntityKind::Text: return ElementType::Text;
    case EntityKind::MText: return ElementType::TextNode;
    case EntityKind::Insert:
        return isCellDefinition(drawing, entity.data<InsertData>().block) ? ElementType::CellHeader
                                                                          : ElementType::SharedCell;
    case EntityKind::Attribute:
    case EntityKind::AttributeDefinition: return ElementType::Tag;
    case EntityKind::Hatch:
    case EntityKind::Solid: return ElementType::Shape;
    }
    // Reached by kinds the switch does not name; 0 is none of the ElementType numbers.
    return 0;
}

std::vector<Entity> elementComponents(const Entity& entity, const Drawing& drawing)
{
    std::vector<Entity> parts = explodeEntity(entity, drawing);
    if (entity.kind() != EntityKind::Insert) {
        return parts;
    }
    // Each property is tested by itself: a part on layer "0" with its own colour moves to the
    // cell's layer but keeps that colour. The linetype scale is taken over only together with a
    // ByBlock linetype.
    for (Entity& part : parts) {
        if (part.layer == u"0") {
            part.layer = entity.layer;
        }
        if (part.color == Colors::ByBlock) {
            part.color = entity.color;
        }
        if (part.lineweight == Lineweights::ByBlock) {
            part.lineweight = entity.lineweight;
        }
        if (part.linetype.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
            part.linetype = entity.linetype;
            part.linetypeScale = entity.linetypeScale;
        }
    }
    return parts;
}

// Follows the chain piece by piece, so the components must be in chain order. With the chain at
// (1,0), an arc about the origin from (0,-1) to (1,0) has its end nearer than its start; it is
// marked clockwise and the chain goes on from (0,-1).
std::vector<bool> clockwiseComponents(const Entity& entity, const Drawing& drawing,
                                      const std::vector<Entity>& components)
{
    std::vector<bool> clockwise(components.size(), false);
    const int type = elementType(entity, drawing);
    const auto vertices = elementVertices(entity);
    if ((type != ElementType::ComplexChain && type != ElementType::ComplexShape) || !vertices ||
        vertices->empty()) {
        return clockwise;
    }
    Point3 at = vertices->front(); // where the next piece starts
    for (size_t i = 0; i < components.size(); ++i) {
        if (const auto conic = conicOf(components[i])) {
            const Point3 start = pointOnConic(*conic, conic->start);
            const Point3 end = pointOnConic(*conic, conic->start + conic->sweep);
            // The nearer end wins instead of an exact match, so rounding in the components does no
            // harm. On a tie the arc counts as counter-clockwise.
            clockwise[i] = distance(end, at) < distance(start, at);
            at = clockwise[i] ? start : end;
        } else if (const auto points = elementVertices(components[i]); points && !points->empty()) {
            // Straight pieces are taken to run in chain order, so their last vertex is where the
            // next piece starts.
            at = points->back();
        }
    }
    return clockwise;
}

// The result can hold an empty list, for instance from a polyline without vertices, so callers
// test both the optional and the list. A hatch has the type Shape but still gives nothing here.
std::optional<std::vector<Point3>> elementVertices(const Entity& entity)
{
    std::vector<Point3> points;
    switch (entity.kind()) {
    case EntityKind::Line:
        points = {entity.data<LineData>().start, entity.data<LineData>().end};
        break;
    case EntityKind::Point:
        points = {entity.data<PointData>().position, entity.data<PointData>().position};
        break;
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        const auto& p = entity.data<PolylineData>();
        const bool flat = entity.kind() != EntityKind::Polyline3d;
        for (const auto& v : p.vertices) {
            // A flat polyline keeps its height once, as the elevation, so the vertices' own z is
            // ignored.
            points.push_back(flat ? Point3{v.point.x, v.point.y, p.elevation} : v.point);
        }
        if (p.closed && !points.empty()) {
            points.push_back(points.front());
        }
        break;
    }
    case EntityKind::MLine: points = entity.data<MLineData>().vertices; break;
    case EntityKind::Spline: {
        const auto& s = entity.data<SplineData>();
        points = s.fitPoints.empty() ? s.controlPoints : s.fitPoints;
        break;
    }
    case EntityKind::Solid: {
        const auto& c = entity.data<SolidData>().corners;
        // A solid stores its corners in zigzag order, so the last two are swapped to walk round
        // the outline: (0,0), (1,0), (0,1), (1,1) are read as (0,0), (1,0), (1,1), (0,1) and back
        // to (0,0).
        points = {c[0], c[1], c[3], c[2], c[0]};
        break;
    }
    default: return std::nullopt;
    }
    return points;
}

bool setElementVertices(Entity& entity, const std::vector<Point3>& vertices)
{
    switch (entity.kind()) {
    case EntityKind::Line:
    case EntityKind::Point: {
        if (vertices.size() < 2) {
            return false;
        }
        if (vertices.size() > 2) {
            // The entity is replaced by one of another kind, so handle, symbology and extended
            // data are carried over first; without the handle it would no longer be the same
            // element. A list such as A, B, C, A gives a closed polyline, hence a shape.
            Entity string = lineStringEntity(vertices);
            string.handle = entity.handle;
            string.copySymbologyFrom(entity);
            string.xdata = entity.xdata;
            entity = string;
        } else if (entity.kind() == EntityKind::Line) {
            entity.data<LineData>() = {vertices[0], vertices[1]};
        } else {
            // A point reads as two equal vertices; only the first is stored back.
            entity.data<PointData>().position = vertices[0];
        }
        return true;
    }
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        auto& p = entity.data<PolylineData>();
        std::vector<Point3> points = vertices;
        // Undoes the repeated first vertex that elementVertices adds: a closed square reads as
        // five points and is stored as four. The closed flag itself stays as it was, so an open
        // polyline keeps a repeated last point as a vertex.
        if (p.closed && points.size() > 1 && samePoint(points.front(), points.back())) {
            points.pop_back();
        }
        if (points.size() < 2) {
            return false;
        }
        // Vertices are matched by index, so an old vertex keeps its bulge and other data and only
        // its point changes. Extra vertices start from defaults.
        std::vector<PolylineVertex> kept = p.vertices;
        p.vertices.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            PolylineVertex v = i < kept.size() ? kept[i] : PolylineVertex{};
            v.point = points[i];
            if (i >= kept.size()) {
                v.handle = 0;
            }
            p.vertices.push_back(v);
        }
        if (entity.kind() != EntityKind::Polyline3d) {
            // The first point sets the height of the whole polyline: points at z 5 and 7 both read
            // back at 5.
            p.elevation = points.front().z;
        }
        return true;
    }
    case EntityKind::MLine:
        if (vertices.size() < 2) {
            return false;
        }
        entity.data<MLineData>().vertices = vertices;
        return true;
    case EntityKind::Spline: {
        auto& s = entity.data<SplineData>();
        (s.fitPoints.empty() ? s.controlPoints : s.fitPoints) = vertices;
        return vertices.size() >= 2;
    }
    default: return false;
    }
}

// Heights are compared with the first point's, to within 1e-12; one point off that height makes
// the result a 3-D polyline.
Entity lineStringEntity(const std::vector<Point3>& points, bool closeOnFirstPoint)
{
    bool flat = true;
    for (const Point3& p : points) {
        flat = flat && std::abs(p.z - points.front().z) < 1e-12;
    }
    const bool closed =
        closeOnFirstPoint && points.size() > 3 && samePoint(points.front(), points.back());
    std::vector<Point3> own = points;
    if (closed) {
        own.pop_back();
    }
    Entity e =
        Entity::polyline(flat ? EntityKind::LwPolyline : EntityKind::Polyline3d, own, closed);
    if (flat && !own.empty()) {
        e.data<PolylineData>().elevation = own.front().z;
    }
    return e;
}

// Appends the first point where it is missing, so that lineStringEntity can drop it again and
// close the polyline: A, B, C becomes A, B, C, A and ends as three vertices with the closed flag
// set.
Entity shapeEntity(std::vector<Point3> points)
{
    if (points.size() > 1 && !samePoint(points.front(), points.back())) {
        points.push_back(points.front());
    }
    Entity e = lineStringEntity(points);
    if (isPolylineKind(e.kind())) {
        e.data<PolylineData>().closed = true;
    }
    return e;
}

std::optional<Point3> elementOrigin(const Entity& entity)
{
    switch (entity.kind()) {
    case EntityKind::Line: return entity.data<LineData>().start;
    case EntityKind::Point: return entity.data<PointData>().position;
    case EntityKind::Circle: return entity.data<CircleData>().centre;
    case EntityKind::Arc: return entity.data<ArcData>().centre;
    case EntityKind::Ellipse: return entity.data<EllipseData>().centre;
    case EntityKind::Text:
    case EntityKind::Attribute:
    case EntityKind::AttributeDefinition: return entity.textData()->anchor();
    case EntityKind::MText: return entity.data<MTextData>().position;
    case EntityKind::Insert: return entity.data<InsertData>().position;
    default: {
        // Polylines, multilines, splines and solids are placed by their first vertex; a hatch has
        // none and so no origin.
        const auto vertices = elementVertices(entity);
        if (vertices && !vertices->empty()) {
            return vertices->front();
        }
        return std::nullopt;
    }
    }
}

// Shifts the whole entity by the difference between the two origins: from (2,3) to (5,3)
// everything moves by (3,0). An entity without an origin is left unchanged.
void moveElementOrigin(Entity& entity, Point3 origin)
{
    if (const auto from = elementOrigin(entity)) {
        transformEntity(entity, Transform::translation(origin - *from));
    }
}

double elementRotation(const Entity& e)
{
    if (const TextData* t = e.textData()) {
        return t->rotation;
    }
    switch (e.kind()) {
    case EntityKind::MText: return e.data<MTextData>().rotation;
    case EntityKind::Insert: return e.data<InsertData>().rotation;
    case EntityKind::Ellipse: {
        const Point3 axis = e.data<EllipseData>().majorAxis;
        return std::atan2(axis.y, axis.x);
    }
    default: return 0.0;
    }
}

std::vector<double> rotationMatrixAboutZ(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0};
}

double angleOfRotationMatrix(const std::vector<double>& matrix)
{
    if (matrix.size() < 4) {
        return 0.0;
    }
    // Elements 3 and 0 are the sine and cosine that rotationMatrixAboutZ puts there. The angle
    // comes back between -pi and pi, so a turn of 270 degrees returns as -90.
    return std::atan2(matrix[3], matrix[0]);
}

std::optional<QString> elementText(const Entity& entity)
{
    if (const TextData* t = entity.textData()) {
        return t->text;
    }
    if (entity.kind() == EntityKind::MText) {
        return entity.data<MTextData>().lines().join(QLatin1Char('\n'));
    }
    return std::nullopt;
}

bool setElementText(Entity& entity, const QString& text)
{
    if (TextData* t = entity.textData()) {
        t->text = text;
        return true;
    }
    if (entity.kind() == EntityKind::MText) {
        QString joined = text;
        // The pair must go before the single carriage return, or "A\r\nB" would end up with two
        // paragraph breaks instead of one. The last step writes each break as \P, the paragraph
        // code of MText.
        joined.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        joined.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        joined.replace(QLatin1Char('\n'), QLatin1String("\\P"));
        entity.data<MTextData>().text = joined;
        return true;
    }
    return false;
}

std::optional<Entity> ellipseEntity(Point3 centre, double primary, double secondary,
                                    double rotation, double start, double sweep)
{
    // Written as a negated comparison so that NaN radii are refused along with zero and negative
    // ones.
    if (!(primary > 0.0) || !(secondary > 0.0)) {
        return std::nullopt;
    }
    const bool full = std::abs(sweep) >= 2.0 * std::numbers::pi - 1e-12 || std::abs(sweep) < 1e-12;
    // The entities store counter-clockwise arcs only, so a negative sweep is turned round: start
    // 90, sweep -90 degrees becomes start 0, sweep 90. The curve is the same but its direction is
    // lost.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    if (std::abs(primary - secondary) < 1e-12) {
        if (full) {
            return Entity::circle(centre, primary);
        }
        // A circular arc has no axis to hold the rotation, so it is added to both angles: start 0,
        // sweep 90, rotation 90 degrees gives an arc from 90 to 180.
        return Entity::arc(centre, primary, normalizedAngle(start + rotation),
                           normalizedAngle(start + rotation + sweep));
    }
    Entity e(EntityKind::Ellipse);
    auto& el = e.data<EllipseData>();
    el.centre = centre;
    el.majorAxis = {primary * std::cos(rotation), primary * std::sin(rotation), 0.0};
    el.ratio = secondary / primary;
    if (!full) {
        el.startParameter = start;
        el.endParameter = start + sweep;
    }
    if (secondary > primary) { // the major axis is the longer one
        // Swapping the axes turns the major axis by a quarter, so the parameters go back by pi/2
        // to keep the same points. With radii 1 and 2 and rotation 0, the axis is (0,2), the ratio
        // 0.5, and start 0 becomes -pi/2, still the point (1,0) from the centre. elementRotation
        // then reads pi/2, not the rotation passed in.
        el.majorAxis = {-secondary * std::sin(rotation), secondary * std::cos(rotation), 0.0};
        el.ratio = primary / secondary;
        if (!full) {
            el.startParameter = start - std::numbers::pi / 2;
            el.endParameter = el.startParameter + sweep;
        }
    }
    return e;
}


std::optional<Conic> conicOf(const Entity& e)
{
    switch (e.kind()) {
    case EntityKind::Circle: {
        const auto& c = e.data<CircleData>();
        return Conic{c.centre, c.radius, c.radius};
    }
    case EntityKind::Arc: {
        const auto& a = e.data<ArcData>();
        double sweep = normalizedAngle(a.endAngle - a.startAngle);
        // Equal start and end angles leave a sweep of 0, which is taken as a whole turn.
        if (sweep < 1e-12) {
            sweep = 2.0 * std::numbers::pi;
        }
        return Conic{a.centre, a.radius, a.radius, 0.0, a.startAngle, sweep};
    }
    case EntityKind::Ellipse: {
        const auto& el = e.data<EllipseData>();
        const double major = el.majorAxis.length();
        double sweep = el.endParameter - el.startParameter;
        if (el.isFull()) {
            sweep = 2.0 * std::numbers::pi;
        } else if (sweep < 0) {
            // An arc through parameter 0 ends on a smaller value than it starts: from 3pi/2 to
            // pi/2 the difference is -pi, which becomes a sweep of pi.
            sweep += 2.0 * std::numbers::pi;
        }
        return Conic{el.centre,         major,
                     major * el.ratio,  std::atan2(el.majorAxis.y, el.majorAxis.x),
                     el.startParameter, sweep};
    }
    default: return std::nullopt;
    }
}

// The angle is the ellipse parameter, not the direction from the centre: with radii 2 and 1, 45
// degrees gives about (1.41, 0.71), which lies at about 27 degrees. The point is turned by the
// rotation and keeps the centre's z.
Point3 pointOnConic(const Conic& c, double angle)
{
    const double x = c.primary * std::cos(angle);
    const double y = c.secondary * std::sin(angle);
    const double cr = std::cos(c.rotation);
    const double sr = std::sin(c.rotation);
    return {c.centre.x + x * cr - y * sr, c.centre.y + x * sr + y * cr, c.centre.z};
}

// Start 0, sweep 90 degrees becomes start 90, sweep -90, so start + sweep is still the other end.
// The reversal lasts only in the Conic, since ellipseEntity turns negative sweeps round again.
Conic reversedConic(Conic conic)
{
    conic.start += conic.sweep;
    conic.sweep = -conic.sweep;
    return conic;
}

std::optional<std::pair<Point3, Point3>> elementEndPoints(const Entity& entity, const Drawing& drawing)
{
    switch (elementType(entity, drawing)) {
    case ElementType::Arc: {
        // The type Arc comes only from arc and partial ellipse entities, and conicOf has a value
        // for both. A new kind reported as Arc needs a case there as well.
        const Conic c = *conicOf(entity);
        return std::pair{pointOnConic(c, c.start), pointOnConic(c, c.start + c.sweep)};
    }
    case ElementType::Line:
    case ElementType::LineString:
    case ElementType::Curve:
    case ElementType::BsplineCurve:
    case ElementType::Multiline:
    case ElementType::ComplexChain: {
        const auto v = elementVertices(entity);
        if (!v || v->empty()) {
            return std::nullopt;
        }
        return std::pair{v->front(), v->back()};
    }
    // Closed polylines have the types Shape or ComplexShape and end here, as do full ellipses,
    // texts and cells.
    default: return std::nullopt;
    }
}

} // namespace cadhost::ustn
