/*
 * Turns entities into point paths, moves them, and takes them apart. entityOutline() samples
 * curves, boxes texts and walks into blocks; entityBounds() and distanceToEntity() only read the
 * points it gives. transformEntity() instead rewrites the entity's own data in place, and
 * explodeEntity() uses it to bring block members out into the drawing. Outline and explode share
 * insertTransform(), so the two place block members alike. Flat polylines take z from their
 * elevation in outline, transform and explode, not from the vertices.
 */
#include "cadhost/drawing/entitygeometry.h"

#include "cadhost/drawing/drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadhost {

namespace {

constexpr int MaxBlockDepth = 16; // a block that refers to itself draws this deep at most

// Three vertices give the path 0, 1, 2, or 0, 1, 2, 0 when closed, where i % n leads the last
// segment back to the start. The count for no vertices is set to 0 explicitly, as n - 1 would wrap
// around to a huge unsigned number.
Path polylinePath(const std::vector<PolylineVertex>& vertices, bool closed, double z, bool flat)
{
    Path path;
    const size_t n = vertices.size();
    const size_t segments = closed ? n : (n == 0 ? 0 : n - 1);
    auto at = [&](size_t i) {
        Point3 p = vertices[i % n].point;
        if (flat) {
            p.z = z;
        }
        return p;
    };
    if (n > 0) {
        path.push_back(at(0));
    }
    for (size_t i = 0; i < segments; ++i) {
        const Point3 a = at(i);
        const Point3 b = at(i + 1);
        if (const auto arc = bulgeArc(a, b, vertices[i].bulge)) {
            Path arcPoints;
            appendArcPoints(arcPoints, arc->centre, arc->radius, arc->startAngle, arc->sweep, a.z);
            // The arc's first and last points are a and b again. They are dropped because a is
            // already in the path and b is pushed below exactly as stored. This needs at least two
            // points from appendArcPoints().
            path.insert(path.end(), arcPoints.begin() + 1, arcPoints.end() - 1);
        }
        path.push_back(b);
    }
    return path;
}

// The minor axis is the major one turned a quarter counter-clockwise and shortened: major (4, 0)
// with ratio 0.5 gives (0, 2). Parameters 0 to 1 give 1 / (π/36), cut to 11 steps, and so 12
// points.
Path ellipsePath(const EllipseData& e)
{
    Path path;
    const Point3 major = e.majorAxis;
    const Point3 minor = Point3{-major.y, major.x, 0.0} * e.ratio;
    double start = e.startParameter;
    double end = e.endParameter;
    if (e.isFull()) {
        start = 0.0;
        end = 2.0 * std::numbers::pi;
    } else if (end < start) {
        // An arc that passes the zero parameter, such as 6 to 1, needs its end one turn further
        // on, or the steps would run backwards through the wrong part.
        end += 2.0 * std::numbers::pi;
    }
    const int steps = std::max(8, static_cast<int>((end - start) / (std::numbers::pi / 36)));
    for (int i = 0; i <= steps; ++i) {
        const double t = start + (end - start) * i / steps;
        path.push_back(e.centre + major * std::cos(t) + minor * std::sin(t));
    }
    return path;
}

// De Boor evaluation of a (rational) B-spline; the fit points when there are no control
// points or the knots do not fit them.
Path splinePath(const SplineData& s)
{
    const int p = std::max(1, s.degree);
    const size_t n = s.controlPoints.size();
    // Degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots.
    if (n < 2 || s.knots.size() != n + static_cast<size_t>(p) + 1) {
        return n >= 2 ? s.controlPoints : s.fitPoints;
    }
    const double t0 = s.knots[static_cast<size_t>(p)];
    const double t1 = s.knots[n];
    Path path;
    const int steps = static_cast<int>(std::max<size_t>(16, n * 8));
    for (int step = 0; step <= steps; ++step) {
        // The span search below takes a span with its start but without its end. The last sample
        // is held a hair under t1 so that it stays inside the last span.
        const double t = std::min(t0 + (t1 - t0) * step / steps, t1 - 1e-12 * (t1 - t0));
        size_t k = static_cast<size_t>(p);
        while (k + 1 < n && s.knots[k + 1] <= t) {
            ++k;
        }
        std::vector<Point3> d(static_cast<size_t>(p) + 1);
        std::vector<double> w(static_cast<size_t>(p) + 1);
        for (int j = 0; j <= p; ++j) {
            const size_t i = k - static_cast<size_t>(p) + static_cast<size_t>(j);
            // Points are multiplied by their weights and both are blended alike; the division at
            // the end turns the result back into a plain point. If the number of weights does not
            // match the points, each counts as 1.
            w[static_cast<size_t>(j)] = s.weights.size() == n ? s.weights[i] : 1.0;
            d[static_cast<size_t>(j)] = s.controlPoints[i] * w[static_cast<size_t>(j)];
        }
        for (int r = 1; r <= p; ++r) {
            // j runs downwards because d[J - 1] must still hold the value of the previous round.
            for (int j = p; j >= r; --j) {
                const size_t i = k - static_cast<size_t>(p) + static_cast<size_t>(j);
                const double denominator = s.knots[i + static_cast<size_t>(p - r) + 1] - s.knots[i];
                // Repeated knots make the denominator 0; a = 0 then takes d[J - 1] unchanged
                // instead of dividing by zero.
                const double a = denominator > 0.0 ? (t - s.knots[i]) / denominator : 0.0;
                const auto J = static_cast<size_t>(j);
                d[J] = d[J - 1] * (1.0 - a) + d[J] * a;
                w[J] = w[J - 1] * (1.0 - a) + w[J] * a;
            }
        }
        const auto P = static_cast<size_t>(p);
        path.push_back(w[P] != 0.0 ? d[P] * (1.0 / w[P]) : d[P]);
    }
    return path;
}

void appendInsertOutline(std::vector<Path>& out, const Entity& entity, const Drawing* drawing,
                         const Transform& placement, int depth);

// Collects the paths in the entity's own coordinates and moves them through placement at the end.
// An Insert returns early, since appendInsertOutline() writes to out itself with the placement
// applied; it calls back here for each shown member, one level deeper.
void appendOutline(std::vector<Path>& out, const Entity& entity, const Drawing* drawing,
                   const Transform& placement, int depth)
{
    std::vector<Path> own;
    switch (entity.kind()) {
    case EntityKind::Line: {
        const auto& d = entity.data<LineData>();
        own.push_back({d.start, d.end});
        break;
    }
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        const auto& d = entity.data<PolylineData>();
        own.push_back(polylinePath(d.vertices, d.closed, d.elevation,
                                   entity.kind() != EntityKind::Polyline3d));
        break;
    }
    case EntityKind::MLine: {
        const auto& d = entity.data<MLineData>();
        Path path = d.vertices;
        if (d.closed && !path.empty()) {
            path.push_back(path.front());
        }
        own.push_back(path);
        break;
    }
    case EntityKind::Point: {
        const Point3 p = entity.data<PointData>().position;
        // Two equal points make a segment of no length, which distanceToEntity() can measure like
        // the others.
        own.push_back({p, p});
        break;
    }
    case EntityKind::Circle: {
        const auto& d = entity.data<CircleData>();
        Path path;
        appendArcPoints(path, d.centre, d.radius, 0.0, 2.0 * std::numbers::pi, d.centre.z);
        own.push_back(path);
        break;
    }
    case EntityKind::Arc: {
        const auto& d = entity.data<ArcData>();
        double sweep = normalizedAngle(d.endAngle - d.startAngle);
        // Equal start and end angles mean a whole circle, not an empty arc.
        if (sweep == 0.0) {
            sweep = 2.0 * std::numbers::pi;
        }
        Path path;
        appendArcPoints(path, d.centre, d.radius, d.startAngle, sweep, d.centre.z);
        own.push_back(path);
        break;
    }
    case EntityKind::Ellipse: own.push_back(ellipsePath(entity.data<EllipseData>())); break;
    case EntityKind::Spline: own.push_back(splinePath(entity.data<SplineData>())); break;
    case EntityKind::Text:
    case EntityKind::MText:
    case EntityKind::Attribute:
    case EntityKind::AttributeDefinition: {
        Path box = textBox(entity);
        if (!box.empty()) {
            box.push_back(box.front());
            own.push_back(box);
        }
        break;
    }
    case EntityKind::Insert: appendInsertOutline(out, entity, drawing, placement, depth); return;
    case EntityKind::Hatch: {
        const auto& d = entity.data<HatchData>();
        for (const HatchLoop& loop : d.loops) {
            own.push_back(polylinePath(loop.vertices, true, d.elevation, true));
        }
        break;
    }
    case EntityKind::Solid: {
        const auto& c = entity.data<SolidData>().corners;
        // Corners 2 and 3 change places to follow the outline: (0,0), (2,0), (0,2), (2,2) would
        // cross itself in stored order, but 0, 1, 3, 2 runs round the square.
        own.push_back({c[0], c[1], c[3], c[2], c[0]});
        break;
    }
    }
    for (Path& path : own) {
        for (Point3& p : path) {
            p = placement.apply(p);
        }
        out.push_back(std::move(path));
    }
}

void appendInsertOutline(std::vector<Path>& out, const Entity& entity, const Drawing* drawing,
                         const Transform& placement, int depth)
{
    const auto& d = entity.data<InsertData>();
    const Block* block = drawing ? drawing->block(d.block) : nullptr;
    // Without a drawing, without the block or at the depth limit, the reference shrinks to its
    // insertion point, so it still has bounds and a distance.
    if (!block || depth >= MaxBlockDepth) {
        const Point3 p = placement.apply(d.position);
        out.push_back({p, p});
    } else {
        const Transform inner = placement * insertTransform(d, block->base);
        for (int i = 0; i < block->count(); ++i) {
            const Entity& member = block->at(i);
            if (member.kind() != EntityKind::AttributeDefinition && member.visible) {
                appendOutline(out, member, drawing, inner, depth + 1);
            }
        }
    }
    // Attributes stand in the coordinates of the reference, not of the block, so they take the
    // outer placement; inner would move them a second time.
    for (const Entity& attribute : d.attributes) {
        if (!(attribute.data<AttributeData>().flags & 1)) {
            appendOutline(out, attribute, drawing, placement, depth + 1);
        }
    }
}

} // namespace

// Allows 0.9 of the height per QChar, without font metrics: 10 characters of height 2 give 18. A
// width factor of 0 or less counts as 1.
double estimatedTextWidth(const QString& text, double height, double widthFactor)
{
    return static_cast<double>(text.size()) * height * 0.9 * (widthFactor > 0 ? widthFactor : 1.0);
}

// Lays the box out unrotated around the anchor and then turns it about that point. The corners
// come bottom left, bottom right, top right, top left; explodeEntity() relies on index 3 being the
// top left. Entities without text give an empty vector.
std::vector<Point3> textBox(const Entity& entity)
{
    double width = 0.0;
    double height = 0.0;
    double left = 0.0; // of the box relative to the anchor, before rotation
    double bottom = 0.0;
    Point3 anchor;
    double rotation = 0.0;
    if (const TextData* t = entity.textData()) {
        height = t->height;
        width = estimatedTextWidth(t->text, t->height, t->widthFactor);
        anchor = t->anchor();
        rotation = t->rotation;
        if (t->horizontal == 3 || t->horizontal == 5) {
            // aligned and fit run from the first to the second point
            anchor = t->position;
            // The two points replace the estimated width and the stored rotation: from (0,0) to
            // (3,4) the box is 5 wide.
            width = std::hypot(t->alignmentPoint.x - t->position.x,
                               t->alignmentPoint.y - t->position.y);
            rotation = std::atan2(t->alignmentPoint.y - t->position.y,
                                  t->alignmentPoint.x - t->position.x);
        } else if (t->horizontal == 1) {
            left = -width / 2;
        } else if (t->horizontal == 2) {
            left = -width;
        } else if (t->horizontal == 4) {
            left = -width / 2;
            bottom = -height / 2;
        }
        // Middle (4) is centred in both directions and ignores vertical. For the others, baseline
        // and bottom both put the lower edge on the anchor.
        if (t->horizontal != 4) {
            bottom = t->vertical == 2 ? -height / 2 : (t->vertical == 3 ? -height : 0.0);
        }
    } else if (entity.kind() == EntityKind::MText) {
        const auto& m = entity.data<MTextData>();
        const QStringList lines = m.lines();
        qsizetype longest = 0;
        for (const QString& line : lines) {
            longest = std::max(longest, line.size());
        }
        width = m.width > 0 ? m.width : static_cast<double>(longest) * m.height * 0.9;
        // Each line after the first adds 5/3 of the height times the spacing: height 3, spacing 1
        // and 3 lines give 3 * (1 + 2 * 5/3) = 13.
        height = m.height * (1.0 + (lines.size() - 1) * 5.0 / 3.0 * m.lineSpacing);
        anchor = m.position;
        rotation = m.rotation;
        // Attachment counts along the rows from the top left: 6 gives column 2 and row 1, so the
        // box ends at the anchor on its right and is centred in height. Values outside 1 to 9 are
        // clamped.
        const int column = (std::clamp(m.attachment, 1, 9) - 1) % 3;
        const int row = (std::clamp(m.attachment, 1, 9) - 1) / 3;
        left = -width * column / 2.0;
        bottom = row == 0 ? -height : (row == 1 ? -height / 2 : 0.0);
    } else {
        return {};
    }
    const Transform place = Transform::rotationZ(rotation, anchor);
    return {place.apply(anchor + Point3{left, bottom, 0}),
            place.apply(anchor + Point3{left + width, bottom, 0}),
            place.apply(anchor + Point3{left + width, bottom + height, 0}),
            place.apply(anchor + Point3{left, bottom + height, 0})};
}

std::vector<Path> entityOutline(const Entity& entity, const Drawing* drawing)
{
    std::vector<Path> out;
    appendOutline(out, entity, drawing, Transform(), 0);
    return out;
}

BoundingBox entityBounds(const Entity& entity, const Drawing* drawing)
{
    BoundingBox box;
    for (const Path& path : entityOutline(entity, drawing)) {
        for (const Point3& p : path) {
            box.add(p);
        }
    }
    return box;
}

// Measures in the xy plane to the outline only: a point inside a hatch or a text box gets the
// distance to the border, not 0. Without any path the result is infinity.
double distanceToEntity(const Entity& entity, Point3 point, const Drawing* drawing)
{
    double best = std::numeric_limits<double>::infinity();
    for (const Path& path : entityOutline(entity, drawing)) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            best = std::min(best, distanceToSegment2d(point, path[i], path[i + 1]));
        }
        // An open polyline with one vertex gives a point and no segment, so the loop above skips
        // it.
        if (path.size() == 1) {
            best = std::min(best, distanceToSegment2d(point, path[0], path[0]));
        }
    }
    return best;
}

// Read from right to left: the block's base goes to the origin, then come scaling, rotation and
// the move to the insertion point. With base (1,0), scale 2, a quarter turn and position (10,10),
// the block point (3,0) goes through (2,0), (4,0) and (0,4) to (10,14).
Transform insertTransform(const InsertData& insert, Point3 blockBase)
{
    return Transform::translation(insert.position) * Transform::rotationZ(insert.rotation) *
           Transform::scaling(insert.scaleX, insert.scaleY, insert.scaleZ) *
           Transform::translation(blockBase * -1.0);
}

void transformEntity(Entity& entity, const Transform& t)
{
    const double scale = t.uniformScale();
    const double angle = t.rotationAngle();
    const bool mirrored = t.determinant2d() < 0.0;
    auto transformText = [&](TextData& d) {
        d.position = t.apply(d.position);
        d.alignmentPoint = t.apply(d.alignmentPoint);
        if (t.isUniformInPlane()) {
            d.height *= scale;
            d.rotation = normalizedAngle(d.rotation + angle);
            return;
        }
        // Stretched unevenly: the text's own axes decide its new width and height.
        const Point3 along = t.applyToVector({std::cos(d.rotation), std::sin(d.rotation), 0.0});
        const Point3 up = t.applyToVector({-std::sin(d.rotation), std::cos(d.rotation), 0.0});
        const double widthScale = std::hypot(along.x, along.y);
        // A text squeezed to no width has no direction left; it keeps its size and rotation,
        // though its points have already moved.
        if (widthScale <= 0.0) {
            return;
        }
        // The area spanned by the two axes, divided by the width, is the height at right angles to
        // the baseline. Stretching x by 2 with the text at 90 degrees gives along (0, 1) and up
        // (-2, 0), so widthScale is 1 and heightScale 2: the height doubles and the width factor
        // halves.
        const double heightScale = std::abs(along.x * up.y - along.y * up.x) / widthScale;
        d.height *= heightScale;
        if (heightScale > 0.0) {
            d.widthFactor *= widthScale / heightScale;
        }
        d.rotation = normalizedAngle(std::atan2(along.y, along.x));
    };
    std::visit(
        [&](auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, LineData>) {
                d.start = t.apply(d.start);
                d.end = t.apply(d.end);
            } else if constexpr (std::is_same_v<T, PolylineData>) {
                for (PolylineVertex& v : d.vertices) {
                    Point3 p = v.point;
                    // The height of a flat polyline lies in elevation, so that z is what gets
                    // moved. Elevation is read back from the first vertex after the loop;
                    // otherwise later outlines would stay at the old height.
                    if (entity.kind() != EntityKind::Polyline3d) {
                        p.z = d.elevation;
                    }
                    v.point = t.apply(p);
                    // The bulge is a ratio and needs no scaling, but a mirror reverses the side to
                    // which the arc turns.
                    if (mirrored) {
                        v.bulge = -v.bulge;
                    }
                    v.startWidth *= scale;
                    v.endWidth *= scale;
                }
                if (entity.kind() != EntityKind::Polyline3d && !d.vertices.empty()) {
                    d.elevation = d.vertices.front().point.z;
                }
                d.constantWidth *= scale;
            } else if constexpr (std::is_same_v<T, MLineData>) {
                for (Point3& p : d.vertices) {
                    p = t.apply(p);
                }
                d.scale *= scale;
            } else if constexpr (std::is_same_v<T, PointData>) {
                d.position = t.apply(d.position);
            } else if constexpr (std::is_same_v<T, CircleData>) {
                d.centre = t.apply(d.centre);
                d.radius *= scale;
            } else if constexpr (std::is_same_v<T, ArcData>) {
                d.centre = t.apply(d.centre);
                d.radius *= scale;
                // A mirror reverses the direction, so start and end change roles to keep the arc
                // counter-clockwise. With angle = π, an arc from 0 to π/2 becomes π/2 to π. The
                // old start is kept aside because the first assignment overwrites it.
                if (mirrored) {
                    const double start = d.startAngle;
                    d.startAngle = normalizedAngle(angle - d.endAngle);
                    d.endAngle = normalizedAngle(angle - start);
                } else {
                    d.startAngle = normalizedAngle(d.startAngle + angle);
                    d.endAngle = normalizedAngle(d.endAngle + angle);
                }
            } else if constexpr (std::is_same_v<T, EllipseData>) {
                d.centre = t.apply(d.centre);
                d.majorAxis = t.applyToVector(d.majorAxis);
                // ellipsePath() puts the minor axis counter-clockwise from the major, so after a
                // mirror the parameters have to run the other way: 0 to π/2 becomes 3π/2 to 2π.
                if (mirrored) {
                    const double start = d.startParameter;
                    d.startParameter = 2.0 * std::numbers::pi - d.endParameter;
                    d.endParameter = 2.0 * std::numbers::pi - start;
                }
            } else if constexpr (std::is_same_v<T, SplineData>) {
                // Moving the points moves the curve; knots and weights stay as they are.
                for (Point3& p : d.controlPoints) {
                    p = t.apply(p);
                }
                for (Point3& p : d.fitPoints) {
                    p = t.apply(p);
                }
            } else if constexpr (std::is_same_v<T, TextData>) {
                transformText(d);
            } else if constexpr (std::is_same_v<T, AttributeData>) {
                transformText(d.text);
            } else if constexpr (std::is_same_v<T, MTextData>) {
                d.position = t.apply(d.position);
                d.height *= scale;
                d.width *= scale;
                d.rotation = normalizedAngle(d.rotation + angle);
            } else if constexpr (std::is_same_v<T, InsertData>) {
                d.position = t.apply(d.position);
                d.rotation = normalizedAngle(d.rotation + angle);
                d.scaleX *= mirrored ? -scale : scale;
                d.scaleY *= scale;
                d.scaleZ *= scale;
                for (Entity& attribute : d.attributes) {
                    transformEntity(attribute, t);
                }
            } else if constexpr (std::is_same_v<T, HatchData>) {
                for (HatchLoop& loop : d.loops) {
                    for (PolylineVertex& v : loop.vertices) {
                        v.point.z = d.elevation;
                        v.point = t.apply(v.point);
                        if (mirrored) {
                            v.bulge = -v.bulge;
                        }
                    }
                }
                d.angle = normalizedAngle(d.angle + angle);
                d.scale *= scale;
            } else if constexpr (std::is_same_v<T, SolidData>) {
                for (Point3& p : d.corners) {
                    p = t.apply(p);
                }
            }
        },
        entity.geometry);
}

// Leaves both arguments untouched and returns the parts as new entities. An empty result means a
// kind that is not broken up here, a missing block, or nothing to break up.
std::vector<Entity> explodeEntity(const Entity& entity, const Drawing& drawing)
{
    std::vector<Entity> parts;
    // Parts cut from the entity take its symbology and normal; block members do not go through
    // here and keep their own.
    auto like = [&](Entity part) {
        part.copySymbologyFrom(entity);
        part.normal = entity.normal;
        parts.push_back(std::move(part));
    };
    switch (entity.kind()) {
    case EntityKind::Insert: {
        const auto& d = entity.data<InsertData>();
        const Block* block = drawing.block(d.block);
        if (!block) {
            return {};
        }
        const Transform placement = insertTransform(d, block->base);
        for (int i = 0; i < block->count(); ++i) {
            Entity part = block->at(i);
            // The copy is another object than the block's member and must not carry its handle.
            part.handle = 0;
            transformEntity(part, placement);
            parts.push_back(std::move(part));
        }
        break;
    }
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        const auto& d = entity.data<PolylineData>();
        const size_t n = d.vertices.size();
        const size_t segments = d.closed ? n : (n == 0 ? 0 : n - 1);
        for (size_t i = 0; i < segments; ++i) {
            Point3 a = d.vertices[i].point;
            Point3 b = d.vertices[(i + 1) % n].point;
            if (entity.kind() != EntityKind::Polyline3d) {
                a.z = b.z = d.elevation;
            }
            if (const auto arc = bulgeArc(a, b, d.vertices[i].bulge)) {
                // An Arc entity runs counter-clockwise, so a clockwise segment starts from its far
                // end: start 180 and sweep -90 degrees give an arc from 90 to 180.
                const double start =
                    arc->sweep > 0 ? arc->startAngle : arc->startAngle + arc->sweep;
                like(Entity::arc(arc->centre, arc->radius, normalizedAngle(start),
                                 normalizedAngle(start + std::abs(arc->sweep))));
            } else {
                like(Entity::line(a, b));
            }
        }
        break;
    }
    case EntityKind::MText: {
        const auto& m = entity.data<MTextData>();
        const QStringList lines = m.lines();
        // Down as the text sees it: (0, -1) without rotation, (1, 0) at 90 degrees.
        const Point3 down{std::sin(m.rotation), -std::cos(m.rotation), 0.0};
        const std::vector<Point3> box = textBox(entity);
        for (int i = 0; i < lines.size(); ++i) {
            // first baseline one height below the top of the box, then 5/3 height apart
            const Point3 origin =
                box[3] + down * (m.height * (1.0 + i * 5.0 / 3.0 * m.lineSpacing));
            Entity part = Entity::text(lines[i], origin, m.height);
            part.data<TextData>().rotation = m.rotation;
            part.data<TextData>().style = m.style;
            like(std::move(part));
        }
        break;
    }
    case EntityKind::MLine: {
        const auto& m = entity.data<MLineData>();
        // Comparing i + 1 avoids subtracting from an unsigned 0 when there are no vertices. Three
        // vertices give 2 lines when open and 3 when closed, the last one back to vertex 0.
        for (size_t i = 0; i + 1 < m.vertices.size() + (m.closed ? 1 : 0); ++i) {
            like(Entity::line(m.vertices[i], m.vertices[(i + 1) % m.vertices.size()]));
        }
        break;
    }
    default: return {};
    }
    return parts;
}

} // namespace cadhost

