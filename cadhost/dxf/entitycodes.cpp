/*
 * Translates entities to DXF groups and back. Writing gives the head that the kinds share and then
 * the groups of one kind. Reading finds the kind from group 0 and offers each further group to the
 * hatch boundary reader, the shared reader and the reader of the kind, until one takes it.
 * Vertices of POLYLINE, SEQEND and extended data have functions of their own, as they aren't in
 * the entity's list. Angles are radians in the drawing and degrees in the groups, except for
 * ellipse parameters. Many values are left out at their default, so reading relies on the defaults
 * of a new Entity.
 */
#include "cadhost/dxf/entitycodes.h"

#include "cadhost/drawing/drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace cadhost {

namespace {

constexpr double kCodeDegrees = 180.0 / std::numbers::pi;

// Collects groups in the order of the calls. By default it fills a list of its own, which take()
// hands over. The other constructor fills the caller's list and drops the codes not asked for;
// take() then has nothing to give, and the caller's list and codes must outlive the builder, which
// keeps only pointers to them.
class Builder
{
public:
    Builder() = default;
    // Into a list of the caller's, keeping only the groups of these codes.
    Builder(GroupList& into, const std::vector<int>& codes)
        : m_into(&into)
        , m_codes(&codes)
    {
        into.clear();
    }

    void text(int code, const QString& value)
    {
        if (wanted(code))
            list().push_back({code, value});
    }
    void integer(int code, qint64 value)
    {
        if (wanted(code))
            list().push_back({code, value});
    }
    void real(int code, double value)
    {
        if (wanted(code))
            list().push_back({code, value});
    }
    void point(int code, Point3 value, bool planar = false)
    {
        if (wanted(code))
            list().push_back({code, value, planar});
    }
    void handle(int code, Handle value)
    {
        if (wanted(code))
            list().push_back({code, handleText(value)});
    }
    GroupList take() { return std::move(m_groups); }

private:
    bool wanted(int code) const
    {
        return !m_codes || std::find(m_codes->begin(), m_codes->end(), code) != m_codes->end();
    }
    GroupList& list() { return m_into ? *m_into : m_groups; }

    GroupList m_groups;
    GroupList* m_into = nullptr;
    const std::vector<int>* m_codes = nullptr;
};

// Type and handle come first, since the file writer inserts the owner at index 2. A handle of 0
// means none and gives no group 5. Linetype, colour, lineweight, linetype scale and visibility are
// written only when they differ from the default, and a reader that misses them keeps what a new
// Entity has.
void writeHead(Builder& b, const Entity& e, const QString& type)
{
    b.text(0, type);
    if (e.handle) {
        b.handle(5, e.handle);
    }
    b.text(100, QStringLiteral("AcDbEntity"));
    b.text(8, e.layer.isEmpty() ? QStringLiteral("0") : e.layer.name());
    if (e.linetype.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) != 0 &&
        !e.linetype.isEmpty()) {
        b.text(6, e.linetype);
    }
    if (e.color != Colors::ByLayer) {
        b.integer(62, e.color);
    }
    if (e.lineweight != Lineweights::ByLayer) {
        b.integer(370, e.lineweight);
    }
    if (e.linetypeScale != 1.0) {
        b.real(48, e.linetypeScale);
    }
    if (!e.visible) {
        b.integer(60, 1);
    }
}

// The boundary paths of a HATCH read group by group: a polyline path gives its vertices and
// bulges; an edge path (group 72 naming each edge's type) gives one vertex per line, the
// start and bulge of an arc, points along an elliptic arc and the fit or control points of a
// spline, so that the loop runs along the edges.
class HatchBoundaries
{
public:
    explicit HatchBoundaries(HatchData& hatch)
        : m_hatch(hatch)
    {
    }

    // True when the group belongs to a boundary path.
    bool take(const Group& g)
    {
        // The part says which groups may come next. A group that doesn't fit ends the path and is
        // offered once more with the part at None, where it either opens a new path with 92 or is
        // refused. That case always returns, so the recursion is one call deep.
        switch (m_part) {
        case Part::None:
            if (g.code != 92) {
                return false;
            }
            m_hatch.loops.push_back({});
            // Bit 2 of the path type marks a polyline: 3 is an external path given as a polyline,
            // 1 an external path given by edges.
            m_part = (groupInteger(g.value) & 2) ? Part::PolylineHead : Part::EdgeHead;
            return true;
        case Part::PolylineHead:
            // The flags for bulges and closing are passed over: a bulge is taken when its 42
            // comes, and loops are written back as closed.
            if (g.code == 72 || g.code == 73) {
                return true;
            }
            if (g.code == 93) {
                m_left = groupInteger(g.value);
                m_part = Part::Vertices;
                return true;
            }
            break;
        case Part::Vertices:
            // Only as many points as group 93 announced are vertices. A further 10 ends the path
            // and is left to the hatch's own groups.
            if (g.code == 10 && m_left > 0) {
                const Point3 p = groupPoint(g.value);
                m_hatch.loops.back().vertices.push_back({{p.x, p.y, 0.0}});
                --m_left;
                return true;
            }
            if (g.code == 42 && !m_hatch.loops.back().vertices.empty()) {
                m_hatch.loops.back().vertices.back().bulge = groupReal(g.value);
                return true;
            }
            if (g.code == 97) { // the count of source objects ends the path
                m_part = Part::None;
                return true;
            }
            break;
        case Part::EdgeHead:
            if (g.code == 93) {
                m_left = groupInteger(g.value);
                m_part = Part::Edges;
                return true;
            }
            break;
        case Part::Edges:
            // The edge in hand sees the group first. The first 97 inside a spline is its count of
            // fit points and is taken there, so the path ends at the next one; after other edges
            // the first 97 already ends it. A spline path with a single 97 ends at the first group
            // that doesn't belong to it.
            if (takeEdgeGroup(g)) {
                return true;
            }
            endEdge();
            if (g.code == 97) {
                m_part = Part::None;
                return true;
            }
            break;
        }
        endEdge();
        m_part = Part::None;
        return take(g);
    }

    // Must be called after the last group. An edge becomes vertices only when something follows
    // it, so a list that stops inside a path would lose its last edge.
    void finish() { endEdge(); }

private:
    enum class Part { None, PolylineHead, Vertices, EdgeHead, Edges };
    enum EdgeType { NoEdge = 0, LineEdge = 1, ArcEdge = 2, EllipseEdge = 3, SplineEdge = 4 };

    // One edge while its groups arrive. The three counters say how many knots, control points and
    // fit points are still due; without them a 40, 10 or 11 that comes after the spline would be
    // counted as part of it.
    struct Edge
    {
        int type = NoEdge;
        Point3 first;  // line start, arc or ellipse centre
        Point3 second; // line end, ellipse major axis end (from the centre)
        double radius = 0.0; // arc radius, ellipse axis ratio
        double start = 0.0;  // degrees
        double end = 0.0;
        bool ccw = true;
        std::vector<Point3> controls;
        std::vector<Point3> fits;
        qint64 knotsLeft = 0;
        qint64 controlsLeft = 0;
        qint64 fitsLeft = 0;
        bool fitCountRead = false;
    };

    // True when the group belongs to the edge in hand or starts the next one. A 72 names an edge
    // type only while announced edges are left; it first turns the edge before it into vertices.
    bool takeEdgeGroup(const Group& g)
    {
        Edge& e = m_edge;
        if (g.code == 72 && m_left > 0) {
            endEdge();
            m_edge.type = static_cast<int>(groupInteger(g.value));
            --m_left;
            return true;
        }
        switch (e.type) {
        case LineEdge:
            if (g.code == 10 || g.code == 11) {
                (g.code == 10 ? e.first : e.second) = groupPoint(g.value);
                return true;
            }
            return false;
        case ArcEdge:
        case EllipseEdge:
            switch (g.code) {
            case 10: e.first = groupPoint(g.value); return true;
            case 11: e.second = groupPoint(g.value); return e.type == EllipseEdge;
            case 40: e.radius = groupReal(g.value); return true;
            case 50: e.start = groupReal(g.value); return true;
            case 51: e.end = groupReal(g.value); return true;
            case 73: e.ccw = groupInteger(g.value) != 0; return true;
            default: return false;
            }
        case SplineEdge:
            switch (g.code) {
            // These groups of a spline are accepted and dropped, as the loop keeps only its
            // points. Refusing them would end the path too early.
            case 94:
            case 73:
            case 74:
            case 42:
            case 12:
            case 13: return true;
            case 95: e.knotsLeft = groupInteger(g.value); return true;
            case 96: e.controlsLeft = groupInteger(g.value); return true;
            case 40:
                if (e.knotsLeft <= 0) {
                    return false;
                }
                --e.knotsLeft;
                return true;
            case 10:
                if (e.controlsLeft <= 0) {
                    return false;
                }
                --e.controlsLeft;
                e.controls.push_back(groupPoint(g.value));
                return true;
            case 97:
                if (e.fitCountRead) {
                    return false;
                }
                e.fitCountRead = true;
                e.fitsLeft = groupInteger(g.value);
                return true;
            case 11:
                if (e.fitsLeft <= 0) {
                    return false;
                }
                --e.fitsLeft;
                e.fits.push_back(groupPoint(g.value));
                return true;
            default: return false;
            }
        default: return false;
        }
    }

    // The sweep from the start to the end angle, in degrees: positive counter-clockwise; the
    // angles of a clockwise edge stand mirrored (360 - angle) in the file.
    static double sweepOf(const Edge& e)
    {
        // fmod keeps the sign of the difference: from 350 to 10 it gives -340, which becomes 20.
        // Equal angles, and 0 to 360, give 0 and become a whole turn of 360.
        double magnitude = std::fmod(e.end - e.start, 360.0);
        if (!(magnitude > 0.0)) {
            magnitude += 360.0;
        }
        return e.ccw ? magnitude : -magnitude;
    }

    // Adds a vertex to the loop being read, which exists because edges begin only after a 92. A
    // point that isn't finite is dropped, so a broken number costs one vertex and not the whole
    // loop.
    void add(Point3 p, double bulge = 0.0)
    {
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            m_hatch.loops.back().vertices.push_back({{p.x, p.y, 0.0}, bulge});
        }
    }

    // Turns the finished edge into vertices and leaves an empty one in its place, so a second call
    // adds nothing. A line or an arc gives its start but not its end, which is the start of the
    // next edge; the last edge closes on the loop's first vertex. This counts on the edges
    // following one another.
    void endEdge()
    {
        Edge e = std::exchange(m_edge, Edge{});
        // A clockwise edge has mirrored angles, so its start is negated: one from 270 to 360
        // begins at -270, which is 90 degrees, and its sweep of -90 leads to 0.
        const double from = (e.ccw ? e.start : -e.start) / kCodeDegrees;
        switch (e.type) {
        case LineEdge: add(e.first); break;
        case ArcEdge: {
            const double sweep = sweepOf(e) / kCodeDegrees;
            auto at = [&](double angle) {
                return Point3{e.first.x + e.radius * std::cos(angle),
                              e.first.y + e.radius * std::sin(angle), 0.0};
            };
            if (std::abs(sweep) >= 2 * std::numbers::pi - 1e-12) {
                // A whole circle: two half circles, as a bulge of a whole turn has no value.
                const double half = sweep > 0 ? 1.0 : -1.0;
                add(at(from), half);
                add(at(from + sweep / 2), half);
            } else {
                // A bulge is the tangent of a quarter of the arc's angle: a quarter circle gives
                // tan(22.5 degrees), about 0.414, and a clockwise one the same with a minus.
                add(at(from), std::tan(sweep / 4));
            }
            break;
        }
        case EllipseEdge: {
            const double sweep = sweepOf(e) / kCodeDegrees;
            const Point3 major = e.second;
            // The minor axis is the major one turned a quarter to the left and scaled by the
            // ratio, which stands in the radius field.
            const Point3 minor{-major.y * e.radius, major.x * e.radius, 0.0};
            // No piece is longer than 10 degrees and there are at least two: a sweep of 95 degrees
            // gives 10 pieces, one of 5 degrees gives 2. The loop below stops before the end
            // point, which the next edge brings.
            const int pieces = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) * kCodeDegrees / 10.0)));
            for (int i = 0; i < pieces; ++i) {
                const double t = from + sweep * i / pieces;
                add({e.first.x + major.x * std::cos(t) + minor.x * std::sin(t),
                     e.first.y + major.y * std::cos(t) + minor.y * std::sin(t), 0.0});
            }
            break;
        }
        case SplineEdge:
            // Fit points lie on the curve, so they are preferred. Control points are used only
            // without them and give a rougher outline.
            for (const Point3& p : e.fits.empty() ? e.controls : e.fits) {
                add(p);
            }
            break;
        default: break;
        }
    }

    HatchData& m_hatch;
    Part m_part = Part::None;
    qint64 m_left = 0;
    Edge m_edge;
};

void writeNormal(Builder& b, const Entity& e)
{
    if (!(e.normal == Point3{0, 0, 1})) {
        b.point(210, e.normal);
    }
}

// Writes what TEXT, ATTRIB and ATTDEF share. The vertical alignment isn't part of it: it stands
// after the next class marker, under 73 for TEXT and 74 for the other two, so the caller adds it.
void writeTextBody(Builder& b, const Entity& e, const TextData& t)
{
    b.text(100, QStringLiteral("AcDbText"));
    if (e.thickness != 0.0) {
        b.real(39, e.thickness);
    }
    b.point(10, t.position);
    b.real(40, t.height);
    b.text(1, t.text);
    if (t.rotation != 0.0) {
        b.real(50, t.rotation * kCodeDegrees);
    }
    if (t.widthFactor != 1.0) {
        b.real(41, t.widthFactor);
    }
    if (t.oblique != 0.0) {
        b.real(51, t.oblique * kCodeDegrees);
    }
    b.text(7, t.style);
    if (t.generation != 0) {
        b.integer(71, t.generation);
    }
    if (t.horizontal != 0) {
        b.integer(72, t.horizontal);
    }
    // The second point is written only when the text isn't aligned by the default, left and on the
    // baseline. When it is missing, entityFromGroups() sets it to the position.
    if (t.horizontal != 0 || t.vertical != 0) {
        b.point(11, t.alignmentPoint);
    }
    writeNormal(b, e);
}

// Bit 1 is closed and bit 8 three-dimensional, so a closed 3D polyline gets 9. The 8 is also what
// lets entityFromGroups() tell the two kinds apart, as both have the type POLYLINE.
int polylineFlags(const Entity& e, const PolylineData& p)
{
    int flags = p.closed ? 1 : 0;
    if (e.kind() == EntityKind::Polyline3d) {
        flags |= 8;
    }
    return flags;
}

// Offsets of a multiline's elements from its vertex line, by its style and justification.
std::vector<double> mlineOffsets(const MLineData& m, const Drawing* drawing)
{
    std::vector<double> offsets;
    const MLineStyle* style = drawing ? drawing->mlineStyles().find(m.style) : nullptr;
    // Without a drawing, or with a style it doesn't have, the elements of a new MLineStyle are
    // used.
    const std::vector<MLineStyleElement> elements = style ? style->elements : MLineStyle{}.elements;
    double top = -1e300;
    double bottom = 1e300;
    for (const MLineStyleElement& el : elements) {
        top = std::max(top, el.offset);
        bottom = std::min(bottom, el.offset);
    }
    // Justification 0 puts the vertex line on the topmost element, 2 on the lowest and other
    // values on the style's zero line. With elements at 0.5 and -0.5 and a scale of 20,
    // justification 0 gives 0 and -20, 1 gives 10 and -10, and 2 gives 20 and 0.
    const double reference = m.justification == 0 ? top : (m.justification == 2 ? bottom : 0.0);
    for (const MLineStyleElement& el : elements) {
        offsets.push_back((el.offset - reference) * m.scale);
    }
    return offsets;
}

} // namespace

// Compares without regard to case. POLYLINE gives the 2D kind for both forms, as only its flags
// can tell them apart, and entityFromGroups() looks at those. VERTEX and SEQEND aren't in the
// table and give nothing, like an unknown type.
std::optional<EntityKind> entityKindFromDxfType(const QString& type)
{
    static const std::pair<const char*, EntityKind> kinds[] = {
        {"LINE", EntityKind::Line},
        {"LWPOLYLINE", EntityKind::LwPolyline},
        {"POLYLINE", EntityKind::Polyline2d},
        {"MLINE", EntityKind::MLine},
        {"POINT", EntityKind::Point},
        {"CIRCLE", EntityKind::Circle},
        {"ARC", EntityKind::Arc},
        {"ELLIPSE", EntityKind::Ellipse},
        {"SPLINE", EntityKind::Spline},
        {"TEXT", EntityKind::Text},
        {"MTEXT", EntityKind::MText},
        {"INSERT", EntityKind::Insert},
        {"ATTRIB", EntityKind::Attribute},
        {"ATTDEF", EntityKind::AttributeDefinition},
        {"HATCH", EntityKind::Hatch},
        {"SOLID", EntityKind::Solid},
    };
    for (const auto& [name, kind] : kinds) {
        if (type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return kind;
        }
    }
    return std::nullopt;
}

// The codes writeHead() can give, apart from the 100 marker, so the two have to be changed
// together. Thickness and normal aren't here because they are written with the groups of the
// kinds.
bool isHeadGroupCode(int code)
{
    switch (code) {
    case 0:
    case 5:
    case 6:
    case 8:
    case 48:
    case 60:
    case 62:
    case 370: return true;
    default: return false;
    }
}

// Gives the asked-for head groups without building the rest of the entity. They come in the order
// of writeHead(), not in that of the codes, and a property at its default gives no group.
void entityHeadGroups(const Entity& entity, const std::vector<int>& codes, GroupList& out)
{
    Builder b(out, codes);
    writeHead(b, entity, dxfTypeName(entity.kind()));
}

// Gives the entity's own groups, without owner, extended data, attributes or the vertices of a
// POLYLINE. The drawing is used only to look up multiline styles and may be null. The place of the
// class markers matters: DXF reads a code by the marker it stands under, so a new group belongs
// behind the right one.
GroupList entityToGroups(const Entity& e, const Drawing* drawing)
{
    Builder b;
    writeHead(b, e, dxfTypeName(e.kind()));
    switch (e.kind()) {
    case EntityKind::Line: {
        const auto& d = e.data<LineData>();
        b.text(100, QStringLiteral("AcDbLine"));
        if (e.thickness != 0.0) {
            b.real(39, e.thickness);
        }
        b.point(10, d.start);
        b.point(11, d.end);
        writeNormal(b, e);
        break;
    }
    case EntityKind::LwPolyline: {
        const auto& d = e.data<PolylineData>();
        b.text(100, QStringLiteral("AcDbPolyline"));
        b.integer(90, static_cast<qint64>(d.vertices.size()));
        b.integer(70, d.closed ? 1 : 0);
        if (d.constantWidth != 0.0) {
            b.real(43, d.constantWidth);
        }
        if (d.elevation != 0.0) {
            b.real(38, d.elevation);
        }
        if (e.thickness != 0.0) {
            b.real(39, e.thickness);
        }
        // Widths and bulge come after their point, since reading gives them to the last point
        // read. If one width is set, both are written. The points have no height of their own; it
        // is the 38 above.
        for (const PolylineVertex& v : d.vertices) {
            b.point(10, {v.point.x, v.point.y, 0.0}, true);
            if (v.startWidth != 0.0 || v.endWidth != 0.0) {
                b.real(40, v.startWidth);
                b.real(41, v.endWidth);
            }
            if (v.bulge != 0.0) {
                b.real(42, v.bulge);
            }
        }
        writeNormal(b, e);
        break;
    }
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        const auto& d = e.data<PolylineData>();
        const bool is3d = e.kind() == EntityKind::Polyline3d;
        b.text(100, is3d ? QStringLiteral("AcDb3dPolyline") : QStringLiteral("AcDb2dPolyline"));
        b.integer(66, 1);
        // This point only carries the elevation in its z. A 3D polyline has its heights in the
        // vertices, so it stays 0.
        b.point(10, {0.0, 0.0, is3d ? 0.0 : d.elevation});
        if (e.thickness != 0.0) {
            b.real(39, e.thickness);
        }
        b.integer(70, polylineFlags(e, d));
        if (d.constantWidth != 0.0) {
            b.real(40, d.constantWidth);
            b.real(41, d.constantWidth);
        }
        writeNormal(b, e);
        break;
    }
    case EntityKind::MLine: {
        const auto& d = e.data<MLineData>();
        b.text(100, QStringLiteral("AcDbMline"));
        b.text(2, d.style);
        const MLineStyle* style = drawing ? drawing->mlineStyles().find(d.style) : nullptr;
        if (style) {
            b.handle(340, style->handle);
        }
        b.real(40, d.scale);
        b.integer(70, d.justification);
        // 1 says that there are vertices and 2 that the line is closed, so a closed multiline with
        // vertices gets 3.
        b.integer(71, (d.vertices.empty() ? 0 : 1) | (d.closed ? 2 : 0));
        b.integer(72, static_cast<qint64>(d.vertices.size()));
        const std::vector<double> offsets = mlineOffsets(d, drawing);
        // Each vertex below carries one set of values per element, so this count and the inner
        // loop must use the same offsets.
        b.integer(73, static_cast<qint64>(offsets.size()));
        b.point(10, d.vertices.empty() ? Point3{} : d.vertices.front());
        b.point(210, e.normal);
        const size_t n = d.vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const Point3 v = d.vertices[i];
            const bool last = i + 1 == n;
            // Each vertex looks towards the next. The last one looks to the first in a closed
            // line; in an open one it goes straight on, so after (0,0) the vertex (4,0) aims at
            // (8,0). A single open vertex has none before it: the index stays at i, the difference
            // is zero, and the x axis is used below.
            const Point3 towards =
                last ? (d.closed ? d.vertices[0] : v + (v - d.vertices[n > 1 ? i - 1 : i]))
                     : d.vertices[i + 1];
            Point3 direction = normalized(towards - v);
            if (direction.length() == 0.0) {
                direction = {1.0, 0.0, 0.0};
            }
            b.point(11, v);
            b.point(12, direction);
            b.point(13, {-direction.y, direction.x, 0.0});
            for (double offset : offsets) {
                b.integer(74, 2);
                b.real(41, offset);
                b.real(41, 0.0);
                b.integer(75, 0);
            }
        }
        break;
    }
    case EntityKind::Point: {
        b.text(100, QStringLiteral("AcDbPoint"));
        b.point(10, e.data<PointData>().position);
        if (e.thickness != 0.0) {
            b.real(39, e.thickness);
        }
        writeNormal(b, e);
        break;
    }
    case EntityKind::Circle:
    case EntityKind::Arc: {
        b.text(100, QStringLiteral("AcDbCircle"));
        if (e.thickness != 0.0) {
            b.real(39, e.thickness);
        }
        if (e.kind() == EntityKind::Circle) {
            const auto& d = e.data<CircleData>();
            b.point(10, d.centre);
            b.real(40, d.radius);
            writeNormal(b, e);
        } else {
            // An arc is a circle with a second class: centre, radius, thickness and normal stand
            // under AcDbCircle, the angles after AcDbArc. The normal must therefore be written
            // before the second marker.
            const auto& d = e.data<ArcData>();
            b.point(10, d.centre);
            b.real(40, d.radius);
            writeNormal(b, e);
            b.text(100, QStringLiteral("AcDbArc"));
            b.real(50, normalizedAngle(d.startAngle) * kCodeDegrees);
            b.real(51, normalizedAngle(d.endAngle) * kCodeDegrees);
        }
        break;
    }
    case EntityKind::Ellipse: {
        const auto& d = e.data<EllipseData>();
        b.text(100, QStringLiteral("AcDbEllipse"));
        b.point(10, d.centre);
        b.point(11, d.majorAxis);
        writeNormal(b, e);
        b.real(40, d.ratio);
        // DXF gives the parameters of an ellipse in radians, so nothing is converted here.
        b.real(41, d.startParameter);
        b.real(42, d.endParameter);
        break;
    }
    case EntityKind::Spline: {
        const auto& d = e.data<SplineData>();
        b.text(100, QStringLiteral("AcDbSpline"));
        writeNormal(b, e);
        const bool rational = !d.weights.empty();
        // 1 is closed, 4 rational and 8 planar, which is set in every case. A closed spline with
        // weights gets 13. Reading keeps only the closed bit; whether a spline is rational follows
        // from its weights.
        b.integer(70, (d.closed ? 1 : 0) | (rational ? 4 : 0) | 8);
        b.integer(71, d.degree);
        b.integer(72, static_cast<qint64>(d.knots.size()));
        b.integer(73, static_cast<qint64>(d.controlPoints.size()));
        b.integer(74, static_cast<qint64>(d.fitPoints.size()));
        b.real(42, 1e-10);
        b.real(43, 1e-10);
        if (!d.fitPoints.empty()) {
            b.real(44, 1e-10);
        }
        for (double k : d.knots) {
            b.real(40, k);
        }
        for (double w : d.weights) {
            b.real(41, w);
        }
        for (const Point3& p : d.controlPoints) {
            b.point(10, p);
        }
        for (const Point3& p : d.fitPoints) {
            b.point(11, p);
        }
        break;
    }
    case EntityKind::Text: {
        const auto& t = e.data<TextData>();
        writeTextBody(b, e, t);
        b.text(100, QStringLiteral("AcDbText"));
        if (t.vertical != 0) {
            b.integer(73, t.vertical);
        }
        break;
    }
    case EntityKind::Attribute:
    case EntityKind::AttributeDefinition: {
        const auto& a = e.data<AttributeData>();
        writeTextBody(b, e, a.text);
        if (e.kind() == EntityKind::Attribute) {
            b.text(100, QStringLiteral("AcDbAttribute"));
        } else {
            b.text(100, QStringLiteral("AcDbAttributeDefinition"));
            b.text(3, a.prompt);
        }
        b.text(2, a.tag);
        b.integer(70, a.flags);
        if (a.text.vertical != 0) {
            b.integer(74, a.text.vertical);
        }
        break;
    }
    case EntityKind::MText: {
        const auto& m = e.data<MTextData>();
        b.text(100, QStringLiteral("AcDbMText"));
        b.point(10, m.position);
        b.real(40, m.height);
        b.real(41, m.width);
        b.integer(71, m.attachment);
        b.integer(72, 1);
        // The text in pieces of 250 characters: 3 for all but the last, 1 for the last.
        QString rest = m.text;
        // 600 characters give pieces of 250, 250 and 100, and a text of exactly 250 goes whole
        // into the 1. The 1 is written even for an empty rest, and reading needs it: without a 1
        // the pieces in 3 aren't used.
        while (rest.size() > 250) {
            b.text(3, rest.left(250));
            rest = rest.mid(250);
        }
        b.text(1, rest);
        b.text(7, m.style);
        writeNormal(b, e);
        if (m.rotation != 0.0) {
            b.real(50, m.rotation * kCodeDegrees);
        }
        b.integer(73, 1);
        b.real(44, m.lineSpacing);
        if (m.backgroundFlags != 0) {
            b.integer(90, m.backgroundFlags);
            b.integer(63, m.backgroundColor);
            if (m.backgroundTrueColor >= 0) {
                b.integer(421, m.backgroundTrueColor);
            }
            b.real(45, m.backgroundScale);
            b.integer(441, m.backgroundTransparency);
        }
        break;
    }
    case EntityKind::Insert: {
        const auto& d = e.data<InsertData>();
        b.text(100, QStringLiteral("AcDbBlockReference"));
        // Written only when there are attributes, as it makes a reader expect them up to a SEQEND.
        // The file writer uses the same test.
        if (!d.attributes.empty()) {
            b.integer(66, 1);
        }
        b.text(2, d.block);
        b.point(10, d.position);
        if (d.scaleX != 1.0 || d.scaleY != 1.0 || d.scaleZ != 1.0) {
            b.real(41, d.scaleX);
            b.real(42, d.scaleY);
            b.real(43, d.scaleZ);
        }
        if (d.rotation != 0.0) {
            b.real(50, normalizedAngle(d.rotation) * kCodeDegrees);
        }
        writeNormal(b, e);
        break;
    }
    case EntityKind::Hatch: {
        const auto& d = e.data<HatchData>();
        b.text(100, QStringLiteral("AcDbHatch"));
        b.point(10, {0.0, 0.0, d.elevation});
        b.point(210, e.normal);
        b.text(2, d.pattern);
        b.integer(70, d.solid ? 1 : 0);
        b.integer(71, 0);
        b.integer(91, static_cast<qint64>(d.loops.size()));
        for (const HatchLoop& loop : d.loops) {
            bool bulges = false;
            for (const PolylineVertex& v : loop.vertices) {
                bulges = bulges || v.bulge != 0.0;
            }
            // Loops read from edges are written as polylines too, since HatchBoundaries has made
            // vertices of them.
            b.integer(92, 2 | 1); // polyline, external
            b.integer(72, bulges ? 1 : 0);
            b.integer(73, 1);
            b.integer(93, static_cast<qint64>(loop.vertices.size()));
            for (const PolylineVertex& v : loop.vertices) {
                b.point(10, {v.point.x, v.point.y, 0.0}, true);
                if (bulges) {
                    b.real(42, v.bulge);
                }
            }
            // There are no source objects, but the group is needed all the same, as it ends the
            // path.
            b.integer(97, 0);
        }
        b.integer(75, d.style);
        b.integer(76, 1);
        if (!d.solid) {
            b.real(52, d.angle * kCodeDegrees);
            b.real(41, d.scale);
            b.integer(77, 0);
            b.integer(78, 0);
        }
        b.integer(98, 0);
        break;
    }
    case EntityKind::Solid: {
        const auto& d = e.data<SolidData>();
        b.text(100, QStringLiteral("AcDbTrace"));
        for (int i = 0; i < 4; ++i) {
            b.point(10 + i, d.corners[i]);
        }
        if (e.thickness != 0.0) {
            b.real(39, e.thickness);
        }
        writeNormal(b, e);
        break;
    }
    }
    return b.take();
}

// Gives one VERTEX of a POLYLINE; an index outside the list makes at() throw. In 2D the height is
// the polyline's elevation, and widths and bulge follow when set. In 3D the vertex has its own z,
// no widths or bulge, and the flag 32.
GroupList vertexToGroups(const Entity& polyline, int index)
{
    const auto& d = polyline.data<PolylineData>();
    const PolylineVertex& v = d.vertices.at(static_cast<size_t>(index));
    const bool is3d = polyline.kind() == EntityKind::Polyline3d;
    Builder b;
    b.text(0, QStringLiteral("VERTEX"));
    if (v.handle) {
        b.handle(5, v.handle);
    }
    b.text(100, QStringLiteral("AcDbEntity"));
    b.text(8, polyline.layer);
    b.text(100, QStringLiteral("AcDbVertex"));
    b.text(100, is3d ? QStringLiteral("AcDb3dPolylineVertex") : QStringLiteral("AcDb2dVertex"));
    b.point(10, is3d ? v.point : Point3{v.point.x, v.point.y, d.elevation});
    if (!is3d) {
        if (v.startWidth != 0.0 || v.endWidth != 0.0) {
            b.real(40, v.startWidth);
            b.real(41, v.endWidth);
        }
        if (v.bulge != 0.0) {
            b.real(42, v.bulge);
        }
    }
    b.integer(70, is3d ? 32 : 0);
    return b.take();
}

// The handle lies in the data of the polyline or reference that the SEQEND closes. For other
// kinds, or a handle of 0, it is written without group 5.
GroupList seqEndToGroups(const Entity& owner)
{
    Handle handle = 0;
    if (const auto* p = std::get_if<PolylineData>(&owner.geometry)) {
        handle = p->seqEnd;
    } else if (const auto* i = std::get_if<InsertData>(&owner.geometry)) {
        handle = i->seqEnd;
    }
    Builder b;
    b.text(0, QStringLiteral("SEQEND"));
    if (handle) {
        b.handle(5, handle);
    }
    b.text(100, QStringLiteral("AcDbEntity"));
    b.text(8, owner.layer);
    return b.take();
}

// Changes only the fields whose groups are in the list; the others keep the values they had. A
// handle that can't be parsed becomes 0, and other codes are passed over.
void applyVertexGroups(PolylineVertex& vertex, const GroupList& groups)
{
    for (const Group& g : groups) {
        switch (g.code) {
        case 5: vertex.handle = parseHandle(groupText(g.value)).value_or(0); break;
        case 10: vertex.point = groupPoint(g.value); break;
        case 40: vertex.startWidth = groupReal(g.value); break;
        case 41: vertex.endWidth = groupReal(g.value); break;
        case 42: vertex.bulge = groupReal(g.value); break;
        default: break;
        }
    }
}

namespace {

// Reads the groups that every kind shares; true when the group was one of them.
bool readCommon(Entity& e, const Group& g)
{
    // A code listed here never reaches the readers of the kinds, so none of them can give it a
    // meaning of its own. Thickness and normal are read here for all kinds, though each kind
    // writes them for itself.
    switch (g.code) {
    case 5: e.handle = parseHandle(groupText(g.value)).value_or(0); return true;
    case 8: e.layer = groupText(g.value); return true;
    case 6: e.linetype = groupText(g.value); return true;
    case 62: e.color = static_cast<int>(groupInteger(g.value, Colors::ByLayer)); return true;
    case 370:
        e.lineweight = static_cast<int>(groupInteger(g.value, Lineweights::ByLayer));
        return true;
    case 48: e.linetypeScale = groupReal(g.value, 1.0); return true;
    case 60: e.visible = groupInteger(g.value) == 0; return true;
    case 39: e.thickness = groupReal(g.value); return true;
    case 210: e.normal = groupPoint(g.value); return true;
    default: return false;
    }
}

// Reads what writeTextBody() writes. The flag tells the caller that an alignment point was given
// and must not be replaced by the position. 73 and 74 are left to the caller, since the code of
// the vertical alignment depends on the kind.
void readText(TextData& t, const Group& g, bool& hasAlignment)
{
    switch (g.code) {
    case 1: t.text = groupText(g.value); break;
    case 10: t.position = groupPoint(g.value); break;
    case 11:
        t.alignmentPoint = groupPoint(g.value);
        hasAlignment = true;
        break;
    case 40: t.height = groupReal(g.value); break;
    case 41: t.widthFactor = groupReal(g.value, 1.0); break;
    case 50: t.rotation = groupReal(g.value) / kCodeDegrees; break;
    case 51: t.oblique = groupReal(g.value) / kCodeDegrees; break;
    case 7: t.style = groupText(g.value); break;
    case 71: t.generation = static_cast<int>(groupInteger(g.value)); break;
    case 72: t.horizontal = static_cast<int>(groupInteger(g.value)); break;
    default: break;
    }
}

} // namespace

// Builds a new entity from a group list, or returns nothing and sets a Polish message if error
// isn't null. base, which may be null, supplies what the list can't carry. Most groups may come in
// any order; widths and bulges need the vertex before them, and the groups of a hatch path need
// the order of the path.
std::optional<Entity> entityFromGroups(const GroupList& groups, QString* error, const Entity* base)
{
    auto fail = [&](const QString& message) -> std::optional<Entity> {
        if (error) {
            *error = message;
        }
        return std::nullopt;
    };
    const Group* typeGroup = findGroup(groups, 0);
    const QString type = typeGroup ? groupText(typeGroup->value) : QString();
    std::optional<EntityKind> kind = entityKindFromDxfType(type);
    if (!kind) {
        return fail(QStringLiteral("Nieznany rodzaj obiektu: %1").arg(type));
    }
    // The kind has to be settled before the entity is made, because it decides which data the
    // entity holds. Flags of 9 contain the 8 and give a 3D polyline.
    if (*kind == EntityKind::Polyline2d) {
        const Group* flags = findGroup(groups, 70);
        if (flags && (groupInteger(flags->value) & 8)) {
            kind = EntityKind::Polyline3d;
        }
    }
    Entity e(*kind);
    if (base) {
        e.handle = base->handle;
        e.xdata = base->xdata;
        // The vertices and attributes of these kinds are entities of their own in DXF and aren't
        // in the list, so they would be lost without the copy. LWPOLYLINE has its vertices in the
        // list and takes none from base. The test on the kinds makes sure that base holds the same
        // type of data.
        if (base->kind() == *kind || (isPolylineKind(base->kind()) && isPolylineKind(*kind))) {
            if (*kind == EntityKind::Polyline2d || *kind == EntityKind::Polyline3d) {
                e.data<PolylineData>().vertices = base->data<PolylineData>().vertices;
                e.data<PolylineData>().seqEnd = base->data<PolylineData>().seqEnd;
            } else if (*kind == EntityKind::Insert) {
                e.data<InsertData>().attributes = base->data<InsertData>().attributes;
                e.data<InsertData>().seqEnd = base->data<InsertData>().seqEnd;
            }
        }
    }
    bool hasAlignment = false;
    bool hasPoint = false;
    int splineFlags = 0;
    HatchData* hatch = std::get_if<HatchData>(&e.geometry);
    std::optional<HatchBoundaries> boundaries;
    if (hatch) {
        boundaries.emplace(*hatch);
    }
    bool hatchSeeds = false;
    std::vector<PolylineVertex> lwVertices;
    bool lwHasVertices = false;
    QString mtextPieces;
    QString mtextLast;
    bool mtextHasText = false;
    bool mtextHasDirection = false; // the direction vector wins over the angle

    for (const Group& g : groups) {
        if (g.code == 0 || g.code == 100 || g.code == -1 || g.code == 330 || g.code == 102) {
            continue;
        }
        // The boundary reader has to come first: inside a path 10 and 42 belong to the loop, and
        // the hatch branch below would take the z of a vertex for the elevation.
        if (boundaries && boundaries->take(g)) {
            continue;
        }
        if (readCommon(e, g)) {
            continue;
        }
        std::visit(
            [&](auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, LineData>) {
                    if (g.code == 10) {
                        d.start = groupPoint(g.value);
                        hasPoint = true;
                    } else if (g.code == 11) {
                        d.end = groupPoint(g.value);
                    }
                } else if constexpr (std::is_same_v<T, PolylineData>) {
                    if (e.kind() == EntityKind::LwPolyline) {
                        if (g.code == 10) {
                            Point3 p = groupPoint(g.value);
                            // Each 10 begins a vertex. Widths and bulges before the first one have
                            // nothing to belong to and are dropped.
                            lwVertices.push_back({p});
                            lwHasVertices = true;
                        } else if (g.code == 40 && !lwVertices.empty()) {
                            lwVertices.back().startWidth = groupReal(g.value);
                        } else if (g.code == 41 && !lwVertices.empty()) {
                            lwVertices.back().endWidth = groupReal(g.value);
                        } else if (g.code == 42 && !lwVertices.empty()) {
                            lwVertices.back().bulge = groupReal(g.value);
                        } else if (g.code == 38) {
                            d.elevation = groupReal(g.value);
                        } else if (g.code == 43) {
                            d.constantWidth = groupReal(g.value);
                        } else if (g.code == 70) {
                            d.closed = groupInteger(g.value) & 1;
                        }
                    } else {
                        if (g.code == 10) {
                            d.elevation = groupPoint(g.value).z;
                        } else if (g.code == 70) {
                            d.closed = groupInteger(g.value) & 1;
                        } else if (g.code == 40) {
                            d.constantWidth = groupReal(g.value);
                        }
                    }
                    // The vertices of a POLYLINE aren't in the list, so one group that reaches
                    // this branch is enough for the check for a point at the end.
                    hasPoint = true;
                } else if constexpr (std::is_same_v<T, MLineData>) {
                    if (g.code == 2) {
                        d.style = groupText(g.value);
                    } else if (g.code == 40) {
                        d.scale = groupReal(g.value, 1.0);
                    } else if (g.code == 70) {
                        d.justification = static_cast<int>(groupInteger(g.value));
                    } else if (g.code == 71) {
                        d.closed = groupInteger(g.value) & 2;
                    } else if (g.code == 11) {
                        d.vertices.push_back(groupPoint(g.value));
                    }
                    hasPoint = true;
                } else if constexpr (std::is_same_v<T, PointData>) {
                    if (g.code == 10) {
                        d.position = groupPoint(g.value);
                        hasPoint = true;
                    }
                } else if constexpr (std::is_same_v<T, CircleData>) {
                    if (g.code == 10) {
                        d.centre = groupPoint(g.value);
                        hasPoint = true;
                    } else if (g.code == 40) {
                        d.radius = groupReal(g.value);
                    }
                } else if constexpr (std::is_same_v<T, ArcData>) {
                    if (g.code == 10) {
                        d.centre = groupPoint(g.value);
                        hasPoint = true;
                    } else if (g.code == 40) {
                        d.radius = groupReal(g.value);
                    } else if (g.code == 50) {
                        d.startAngle = normalizedAngle(groupReal(g.value) / kCodeDegrees);
                    } else if (g.code == 51) {
                        d.endAngle = normalizedAngle(groupReal(g.value) / kCodeDegrees);
                    }
                } else if constexpr (std::is_same_v<T, EllipseData>) {
                    if (g.code == 10) {
                        d.centre = groupPoint(g.value);
                        hasPoint = true;
                    } else if (g.code == 11) {
                        d.majorAxis = groupPoint(g.value);
                    } else if (g.code == 40) {
                        d.ratio = groupReal(g.value, 1.0);
                    } else if (g.code == 41) {
                        d.startParameter = groupReal(g.value);
                    } else if (g.code == 42) {
                        d.endParameter = groupReal(g.value, 2.0 * std::numbers::pi);
                    }
                } else if constexpr (std::is_same_v<T, SplineData>) {
                    hasPoint = true;
                    if (g.code == 70) {
                        splineFlags = static_cast<int>(groupInteger(g.value));
                        d.closed = splineFlags & 1;
                    } else if (g.code == 71) {
                        d.degree = static_cast<int>(groupInteger(g.value, 3));
                    } else if (g.code == 40) {
                        d.knots.push_back(groupReal(g.value));
                    } else if (g.code == 41) {
                        d.weights.push_back(groupReal(g.value, 1.0));
                    } else if (g.code == 10) {
                        d.controlPoints.push_back(groupPoint(g.value));
                    } else if (g.code == 11) {
                        d.fitPoints.push_back(groupPoint(g.value));
                    }
                } else if constexpr (std::is_same_v<T, TextData>) {
                    readText(d, g, hasAlignment);
                    if (g.code == 73) {
                        d.vertical = static_cast<int>(groupInteger(g.value));
                    }
                    hasPoint = hasPoint || g.code == 10;
                } else if constexpr (std::is_same_v<T, AttributeData>) {
                    if (g.code == 2) {
                        d.tag = groupText(g.value);
                    } else if (g.code == 3) {
                        d.prompt = groupText(g.value);
                    } else if (g.code == 70) {
                        d.flags = static_cast<int>(groupInteger(g.value));
                    } else if (g.code == 74) {
                        d.text.vertical = static_cast<int>(groupInteger(g.value));
                    } else if (g.code != 73) {
                        readText(d.text, g, hasAlignment);
                    }
                    hasPoint = hasPoint || g.code == 10;
                } else if constexpr (std::is_same_v<T, MTextData>) {
                    switch (g.code) {
                    case 10:
                        d.position = groupPoint(g.value);
                        hasPoint = true;
                        break;
                    case 1:
                        mtextLast = groupText(g.value);
                        mtextHasText = true;
                        break;
                    case 3: mtextPieces += groupText(g.value); break;
                    case 40: d.height = groupReal(g.value); break;
                    case 41: d.width = groupReal(g.value); break;
                    case 71: d.attachment = static_cast<int>(groupInteger(g.value, 1)); break;
                    case 7: d.style = groupText(g.value); break;
                    // The angle in degrees, as AutoCAD writes it (its reference says radians).
                    case 50:
                        // The direction vector wins in either order: if it came before, this test
                        // skips the angle; if it comes later, it overwrites it.
                        if (!mtextHasDirection)
                            d.rotation = groupReal(g.value) / kCodeDegrees;
                        break;
                    case 11: {
                        const Point3 x = groupPoint(g.value);
                        // A zero vector has no direction and leaves the angle as it is; (0,2)
                        // gives 90 degrees.
                        if (x.x != 0.0 || x.y != 0.0) {
                            d.rotation = std::atan2(x.y, x.x);
                            mtextHasDirection = true;
                        }
                        break;
                    }
                    case 44: d.lineSpacing = groupReal(g.value, 1.0); break;
                    case 90: d.backgroundFlags = static_cast<int>(groupInteger(g.value)); break;
                    case 63: d.backgroundColor = static_cast<int>(groupInteger(g.value)); break;
                    case 421: d.backgroundTrueColor = groupInteger(g.value, -1); break;
                    case 45: d.backgroundScale = groupReal(g.value, 1.5); break;
                    case 441: d.backgroundTransparency = groupInteger(g.value); break;
                    default: break;
                    }
                } else if constexpr (std::is_same_v<T, InsertData>) {
                    switch (g.code) {
                    case 2: d.block = groupText(g.value); break;
                    case 10:
                        d.position = groupPoint(g.value);
                        hasPoint = true;
                        break;
                    case 41: d.scaleX = groupReal(g.value, 1.0); break;
                    case 42: d.scaleY = groupReal(g.value, 1.0); break;
                    case 43: d.scaleZ = groupReal(g.value, 1.0); break;
                    case 50: d.rotation = normalizedAngle(groupReal(g.value) / kCodeDegrees); break;
                    default: break;
                    }
                } else if constexpr (std::is_same_v<T, HatchData>) {
                    hasPoint = true;
                    switch (g.code) {
                    case 2: d.pattern = groupText(g.value); break;
                    case 10:
                        if (!hatchSeeds) { // the seed points after 98 are no elevation
                            d.elevation = groupPoint(g.value).z;
                        }
                        break;
                    case 98: hatchSeeds = true; break;
                    case 70: d.solid = groupInteger(g.value) & 1; break;
                    case 75: d.style = static_cast<int>(groupInteger(g.value)); break;
                    case 52: d.angle = groupReal(g.value) / kCodeDegrees; break;
                    case 41: d.scale = groupReal(g.value, 1.0); break;
                    default: break;
                    }
                } else if constexpr (std::is_same_v<T, SolidData>) {
                    if (g.code >= 10 && g.code <= 13) {
                        d.corners[g.code - 10] = groupPoint(g.value);
                        hasPoint = true;
                    }
                }
            },
            e.geometry);
    }
    if (boundaries) {
        boundaries->finish();
    }
    if (e.kind() == EntityKind::LwPolyline) {
        auto& d = e.data<PolylineData>();
        if (lwHasVertices) {
            d.vertices = lwVertices;
        }
        // Done after the loop, as the elevation in 38 may come behind the points.
        for (PolylineVertex& v : d.vertices) {
            v.point.z = d.elevation;
        }
    }
    if (e.kind() == EntityKind::MText && mtextHasText) {
        // Joined only here, so the 1 may stand before or after the 3 groups, which keep their own
        // order.
        e.data<MTextData>().text = mtextPieces + mtextLast;
    }
    if (TextData* t = e.textData(); t && !hasAlignment) {
        t->alignmentPoint = t->position;
    }
    // A reference is let off the point and then stays at its default position, but it can't do
    // without the block name checked next.
    if (!hasPoint && e.kind() != EntityKind::Insert) {
        return fail(QStringLiteral("Obiekt %1 bez punktu").arg(type));
    }
    if (e.kind() == EntityKind::Insert && e.data<InsertData>().block.isEmpty()) {
        return fail(QStringLiteral("Wstawienie bloku bez nazwy bloku"));
    }
    return e;
}

// Each application begins with its name in 1001 and its items follow directly, because that order
// is the only link between them.
GroupList xdataToGroups(const std::vector<XData>& xdata)
{
    GroupList groups;
    for (const XData& x : xdata) {
        groups.push_back({1001, x.application});
        groups.insert(groups.end(), x.items.begin(), x.items.end());
    }
    return groups;
}

// The reverse of xdataToGroups(): a 1001 opens a set, and other codes from 1000 up go to the last
// set opened. Items before the first 1001 belong to no application and are dropped, as are lower
// codes, so all groups of an entity may be passed in.
std::vector<XData> xdataFromGroups(const GroupList& groups)
{
    std::vector<XData> xdata;
    for (const Group& g : groups) {
        if (g.code == 1001) {
            xdata.push_back({groupText(g.value), {}});
        } else if (g.code >= 1000 && !xdata.empty()) {
            xdata.back().items.push_back(g);
        }
    }
    return xdata;
}

} // namespace cadhost
