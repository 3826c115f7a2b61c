// The geometry of a feature: the geometry property with its GML object, curves of line
// strings, circles, arcs and arc strings, surfaces of rings, points.

#include "exchange/gml/gmlfeaturewriter.h"

#include "common/arcs.h"
#include "common/numbers.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlcoords.h"
#include "exchange/gml/gmlxmlwriter.h"
#include "exchange/shared/gmloptions.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"

#include <cmath>
#include <numbers>

namespace {

// Radians, about 0.006 degrees. A symbol turned by less than this is written without a rotation.
constexpr double kMinRotation = 0.0001;

// The id is given to the element in every case, while srsName is left out when the string is
// empty, so no empty attribute is written.
GmlXmlWriter::Attributes idAndSrs(const QString& id, const QString& srs)
{
    GmlXmlWriter::Attributes a{{QStringLiteral("gml:id"), id}};
    if (!srs.isEmpty())
        a.append({QStringLiteral("srsName"), srs});
    return a;
}

} // namespace

// With AtFlag two elements are opened, the property and the object inside it, and the object
// carries the id and the system. Without it only the property is opened, it carries both
// attributes itself, and the object name is not used.
void GmlFeatureWriter::geometryStart(const GmlRule& rule, const char* object)
{
    const QString property = rule.NsId + u':' + GeometryPropertyName;
    const QString id = m_context.run().NextGmlId();
    if (rule.AtFlag) {
        m_xml.startElement(property);
        m_xml.startElement(QString::fromLatin1(object), idAndSrs(id, srsAttribute()));
    } else {
        m_xml.startElement(property, idAndSrs(id, srsAttribute()));
    }
}

// Must get the same rule as geometryStart, because AtFlag decides whether one or two elements are
// closed. The elements opened in between have to be closed by then.
void GmlFeatureWriter::geometryEnd(const GmlRule& rule)
{
    if (rule.AtFlag)
        m_xml.endElement();
    m_xml.endElement();
}

void GmlFeatureWriter::writePos(double x, double y, const char* name)
{
    // Single positions and point lists take their axis order from the same option, so the two
    // cannot disagree within one export.
    m_xml.textElement(QString::fromLatin1(name), FormatCoords(x, y, m_context.options().XYGeodeticOrder));
}

void GmlFeatureWriter::WritePosList(const TPointList& points, int count, bool close)
{
    m_xml.textElement(QStringLiteral("gml:posList"),
                      FormatPointList(points, count, close, m_context.options().XYGeodeticOrder));
}

// Writes the points as one list in which vertices and in-between points alternate, each segment
// sharing its end with the start of the next. An open line of 3 vertices gives 5 points and numArc
// 2; a closed one gives 7 points and numArc 3.
void GmlFeatureWriter::writeArcString(const CmPolylineEntity& line)
{
    // Null for a line that is not exactly a polyarc; its segments then all count as having bulge
    // 0.
    const auto* arcs = ExactlyAs<CmPolyarcEntity>(&line);
    const TPointList& v = line.Vertices;
    const int n = v.Count();
    const bool geodetic = m_context.options().XYGeodeticOrder;
    QString points;
    auto add = [&](PointXY p) {
        if (!points.isEmpty())
            points += u' ';
        points += FormatCoords(p.x, p.y, geodetic);
    };
    for (int i = 0; i < n; ++i) {
        add(v.at(i).xy());
        const bool last = i + 1 == n;
        // An open line ends at its last vertex. A closed one goes on with the segment back to
        // vertex 0 and repeats that vertex at the end.
        if (last && !line.Closed)
            break;
        const PointXY next = last ? v.at(0).xy() : v.at(i + 1).xy();
        add(ArcCentreFromBulge(v.at(i).xy(), next, arcs ? arcs->BulgeAt(i) : 0.0));
        if (last)
            add(next);
    }
    // Has to match the loop above: the list holds twice this number of points plus one.
    const int arcCount = line.Closed ? n : n - 1;
    m_xml.startElement(QStringLiteral("gml:ArcString"), {{QStringLiteral("numArc"), QString::number(arcCount)}});
    m_xml.textElement(QStringLiteral("gml:posList"), points);
    m_xml.endElement();
}

void GmlFeatureWriter::writeCurveSegments(const CmEntity& entity)
{
    m_xml.startElement(QStringLiteral("gml:segments"));
    if (const auto* arc = ExactlyAs<CmArcEntity>(&entity)) {
        // The angles are written so that the arc runs counter-clockwise from start to end. A
        // negative sweep swaps the ends: start 1.0 with sweep -0.5 becomes 0.5 to 1.0. The end may
        // pass a full turn, since nothing is normalised here.
        const double start = arc->sweepAngle > 0 ? arc->startAngle : arc->startAngle + arc->sweepAngle;
        const double end = arc->sweepAngle > 0 ? arc->startAngle + arc->sweepAngle : arc->startAngle;
        m_xml.startElement(QStringLiteral("gml:ArcByCenterPoint"), {{QStringLiteral("numArc"), QStringLiteral("1")}});
        writePos(arc->x, arc->y);
        m_xml.textElement(QStringLiteral("gml:radius"), RoundFloatToStr(4, arc->radius), {{QStringLiteral("uom"), QStringLiteral("m")}});
        // The unit has to be written along with the number: the geometry reader takes an angle as
        // degrees unless its uom says rad.
        m_xml.textElement(QStringLiteral("gml:startAngle"), RoundFloatToStr(8, start), {{QStringLiteral("uom"), QStringLiteral("rad")}});
        m_xml.textElement(QStringLiteral("gml:endAngle"), RoundFloatToStr(8, end), {{QStringLiteral("uom"), QStringLiteral("rad")}});
        m_xml.endElement();
    } else if (const auto* circle = ExactlyAs<CmCircleEntity>(&entity)) {
        m_xml.startElement(QStringLiteral("gml:CircleByCenterPoint"), {{QStringLiteral("numArc"), QStringLiteral("1")}});
        writePos(circle->x, circle->y);
        m_xml.textElement(QStringLiteral("gml:radius"), RoundFloatToStr(4, circle->radius), {{QStringLiteral("uom"), QStringLiteral("m")}});
        m_xml.endElement();
    } else if (const CmPolylineEntity* line = PolylineOrPolyarc(&entity)) {
        if (IsStraightPolyline(line)) {
            m_xml.startElement(QStringLiteral("gml:LineStringSegment"));
            // For a closed line the flag asks for the first vertex again at the end, as the
            // segment has no other sign that it is closed.
            WritePosList(line->Vertices, line->Vertices.Count(), line->Closed);
            m_xml.endElement();
        } else {
            writeArcString(*line);
        }
    }
    m_xml.endElement();
}

// A straight outline becomes a gml:LinearRing with plain positions. Anything else needs a
// gml:Ring, whose single curve member is written by writeCurveSegments.
void GmlFeatureWriter::writeRing(const CmEntity& entity)
{
    const CmPolylineEntity* line = PolylineOrPolyarc(&entity);
    if (line && IsStraightPolyline(line)) {
        // Without the closed flag the last vertex repeats the first: it is written once.
        const int count = line->Closed ? line->Vertices.Count() : line->Vertices.Count() - 1;
        m_xml.startElement(QStringLiteral("gml:LinearRing"));
        // An open outline of 5 vertices that ends at its start passes 4 here, and closing the list
        // brings back the fifth position.
        WritePosList(line->Vertices, count, true);
        m_xml.endElement();
        return;
    }
    m_xml.startElement(QStringLiteral("gml:Ring"));
    m_xml.startElement(QStringLiteral("gml:curveMember"));
    // The nested curve takes the next id of the run, because a gml:id may occur only once in a
    // document.
    m_xml.startElement(QStringLiteral("gml:Curve"), {{QStringLiteral("gml:id"), m_context.run().NextGmlId()}});
    writeCurveSegments(entity);
    m_xml.endElement();
    m_xml.endElement();
    m_xml.endElement();
}

// The target of the rule, not the type of the entity, chooses the form. A target other than the
// four named here writes nothing.
void GmlFeatureWriter::writeGeometry(const CmEntity& entity, const GmlRule& rule)
{
    const QString& target = rule.Target;
    if (target == u"GM_Curve") {
        geometryStart(rule, "gml:Curve");
        writeCurveSegments(entity);
        geometryEnd(rule);
    } else if (target == u"GM_Surface" || target == u"GM_MultiSurface") {
        const bool multi = target == u"GM_MultiSurface";
        geometryStart(rule, multi ? "gml:MultiSurface" : "gml:Surface");
        // A surface of one patch, or a multi-surface of one polygon, bounded by the entity.
        m_xml.startElement(multi ? QStringLiteral("gml:surfaceMember") : QStringLiteral("gml:patches"));
        if (multi)
            m_xml.startElement(QStringLiteral("gml:Polygon"), idAndSrs(m_context.run().NextGmlId(), srsAttribute()));
        else
            m_xml.startElement(QStringLiteral("gml:PolygonPatch"));
        m_xml.startElement(QStringLiteral("gml:exterior"));
        // The entity supplies the outer boundary only; surfaces with holes are written by
        // writeCoverSurface.
        writeRing(entity);
        m_xml.endElement();
        m_xml.endElement();
        m_xml.endElement();
        geometryEnd(rule);
    } else if (target == u"GM_Point") {
        // Tested before geometryStart, so that an entity of another type leaves no element open
        // behind it.
        const auto* symbol = ExactlyAs<CmSymbolEntity>(&entity);
        if (!symbol)
            return;
        geometryStart(rule, "gml:Point");
        const GmlOptions& options = m_context.options();
        if (options.ExportEditorial && options.BtVersion == 1 && std::abs(symbol->rotation) >= kMinRotation)
            m_xml.textElement(QStringLiteral("gml:description"),
                              QStringLiteral("rot:") + RoundFloatToStr(4, symbol->rotation * 180.0 / std::numbers::pi));
        // The position follows the description because GML puts an object's standard properties
        // before its content.
        writePos(symbol->x, symbol->y);
        geometryEnd(rule);
    }
}

// Writes a whole feature, not just its geometry: start, surface and end. The polygon was assembled
// from points, so there is no entity to pass on and nullptr stands in its place.
void GmlFeatureWriter::writeCoverSurface(const AssembledPolygon& polygon, const GmlRule& rule,
                                         const QString& attrs)
{
    const bool geodetic = m_context.options().XYGeodeticOrder;
    auto ring = [&](const std::vector<PointXY>& points) {
        QString text;
        for (const PointXY& p : points) {
            if (!text.isEmpty())
                text += u' ';
            text += FormatCoords(p.x, p.y, geodetic);
        }
        // The points come without a closing repeat, which is added here: an outline of 4 points
        // gives 5 positions. An empty list stays an empty text, and front() is not called on it.
        if (!points.empty())
            text += u' ' + FormatCoords(points.front().x, points.front().y, geodetic);
        m_xml.startElement(QStringLiteral("gml:LinearRing"));
        m_xml.textElement(QStringLiteral("gml:posList"), text);
        m_xml.endElement();
    };
    WriteFeatureStart(nullptr, rule, attrs);
    geometryStart(rule, "gml:Surface");
    m_xml.startElement(QStringLiteral("gml:patches"));
    m_xml.startElement(QStringLiteral("gml:PolygonPatch"));
    m_xml.startElement(QStringLiteral("gml:exterior"));
    ring(polygon.outline);
    m_xml.endElement();
    // Holes follow the exterior, as the schema wants it, each in an interior element of its own.
    for (const std::vector<PointXY>& hole : polygon.holes) {
        m_xml.startElement(QStringLiteral("gml:interior"));
        ring(hole);
        m_xml.endElement();
    }
    m_xml.endElement();
    m_xml.endElement();
    geometryEnd(rule);
    WriteFeatureEnd(nullptr, rule, attrs);
}
