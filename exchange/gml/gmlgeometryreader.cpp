#include "exchange/gml/gmlgeometryreader.h"

#include "common/arcs.h"
#include "coordsys/systemtable.h"
#include "exchange/gml/gmlnode.h"
#include "model/joinentities.h"

#include <cmath>
#include <numbers>

namespace {

bool isCoordinateName(QStringView name)
{
    return name == u"pos" || name == u"posList" || name == u"coordinates" || name == u"coord";
}

bool isGeometryName(QStringView name)
{
    static const QStringList names{
        "Point", "CircleByCenterPoint", "ArcByCenterPoint", "Arc", "ArcString", "LineString",
        "LineStringSegment", "LinearRing", "Ring", "Curve", "OrientableCurve", "CompositeCurve",
        "Polygon", "PolygonPatch", "Surface", "MultiSurface", "MultiPolygon", "CompositeSurface",
        "MultiCurve", "MultiLineString", "MultiPoint"};
    return names.contains(name);
}

// A finite number with "." or "," as its separator; "nan" and "inf" are none.
double readNumber(QStringView text, bool* ok)
{
    bool read = false;
    double value = 0.0;
    if (text.contains(u',')) {
        QString dotted = text.toString();
        dotted.replace(u',', u'.');
        value = dotted.toDouble(&read);
    } else {
        value = text.toDouble(&read);
    }
    read = read && std::isfinite(value);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

// An angle of GML in radians: the unit says radians, anything else is degrees.
double angleOf(const GmlNode* node)
{
    if (!node)
        return 0.0;
    bool ok = false;
    const double value = readNumber(node->text, &ok);
    if (!ok)
        return 0.0;
    return node->attribute(u"uom").contains(QLatin1String("rad"), Qt::CaseInsensitive)
               ? value
               : value * std::numbers::pi / 180.0;
}

QString systemAt(CoordinateSystemTable* systems, double northing, double easting)
{
    return systems ? systems->SystemNameAtPoint(northing, easting) : SystemNameAtPoint(northing, easting);
}

} // namespace

QString EpsgCodeOfSrsName(const QString& srsName)
{
    if (!srsName.contains(QLatin1String("EPSG"), Qt::CaseInsensitive))
        return QString();
    qsizetype end = srsName.size();
    while (end > 0 && !srsName[end - 1].isDigit())
        --end;
    qsizetype start = end;
    while (start > 0 && srsName[start - 1].isDigit())
        --start;
    return srsName.mid(start, end - start);
}

GmlGeometryReader::GmlGeometryReader(GmlAxisOrder& axes)
    : m_axes(axes)
{
}

void GmlGeometryReader::ReadSrsName(const GmlNode& node)
{
    if (!m_axes.srsCode.isEmpty())
        return;
    const QString srs = node.attribute(u"srsName");
    if (srs.isEmpty())
        return;
    m_axes.srsCode = EpsgCodeOfSrsName(srs);
    if (m_axes.srsCode.isEmpty())
        return;
    if (srs.startsWith(QLatin1String("urn:"), Qt::CaseInsensitive) || srs.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        m_axes.srsNorthingFirst = true;
    else if (srs.startsWith(QLatin1String("EPSG:"), Qt::CaseInsensitive))
        m_axes.srsNorthingFirst = false;
}

void GmlGeometryReader::determineAxisOrder(double& x, double& y)
{
    // x easting and y northing as the order reads them now; the look-ups take the northing first.
    const QString current = systemAt(m_axes.systems, y, x);
    const QString swapped = systemAt(m_axes.systems, x, y);
    int decision = 0; // 1 keep, 2 switch, 0 ask
    if (!m_axes.srsCode.isEmpty()) {
        const QString wanted = m_axes.systems ? m_axes.systems->SystemNameFromCode(m_axes.srsCode)
                                              : SystemNameFromCode(m_axes.srsCode);
        if (!wanted.isEmpty()) {
            // Where both readings lie in the system, the form of the name tells.
            const bool formWanted = m_axes.srsNorthingFirst.has_value() &&
                                    (*m_axes.srsNorthingFirst == m_axes.geodetic ? current : swapped) == wanted;
            if (formWanted)
                decision = *m_axes.srsNorthingFirst == m_axes.geodetic ? 1 : 2;
            else
                decision = current == wanted ? 1 : swapped == wanted ? 2 : 0;
        }
    } else if (!current.isEmpty() && swapped.isEmpty()) {
        decision = 1;
    } else if (current.isEmpty() && !swapped.isEmpty()) {
        decision = 2;
    }
    const bool before = m_axes.geodetic;
    if (decision == 2)
        m_axes.geodetic = !m_axes.geodetic;
    else if (decision == 0 && m_axes.askGeodetic)
        m_axes.geodetic = m_axes.askGeodetic();
    if (m_axes.geodetic != before)
        std::swap(x, y);
    m_axes.unknown = false;
}

void GmlGeometryReader::addPoint(TPointList& points, double first, double second, double z)
{
    double x = m_axes.geodetic ? second : first;
    double y = m_axes.geodetic ? first : second;
    if (m_axes.unknown)
        determineAxisOrder(x, y);
    points.AddPoint(x, y, z);
}

bool GmlGeometryReader::ParseCoordinateText(const QString& text, double& x, double& y, double& z)
{
    const QList<QStringView> parts = QStringView(text).trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    bool ok1 = false, ok2 = false, ok3 = true;
    const double a = readNumber(parts[0], &ok1);
    const double b = readNumber(parts[1], &ok2);
    const double c = parts.size() > 2 ? readNumber(parts[2], &ok3) : 0.0;
    if (!ok1 || !ok2)
        return false;
    TPointList one;
    addPoint(one, a, b, ok3 ? c : 0.0);
    x = one.x0();
    y = one.y0();
    z = one.z0();
    return true;
}

int GmlGeometryReader::ReadCoordinates(const GmlNode& node, TPointList& points)
{
    const int before = points.Count();
    for (const auto& c : node.children) {
        if (c->localName == u"posList" || c->localName == u"coordinates") {
            QString text = c->text.simplified();
            int dimension = 2;
            if (c->localName == u"coordinates") {
                // "x,y x,y" or "x,y,z x,y,z": the commas of one tuple tell its dimension.
                const QString decimal = c->attribute(u"decimal");
                const QString cs = c->attribute(u"cs").isEmpty() ? QStringLiteral(",") : c->attribute(u"cs");
                const QString firstTuple = text.section(u' ', 0, 0, QString::SectionSkipEmpty);
                dimension = int(firstTuple.count(cs)) + 1;
                text.replace(cs, QStringLiteral(" "));
                if (!decimal.isEmpty() && decimal != u".")
                    text.replace(decimal, QStringLiteral("."));
            } else {
                const int d = c->attribute(u"srsDimension").toInt();
                dimension = d >= 2 && d <= 4 ? d : 2;
            }
            text = text.simplified();
            const QList<QStringView> cleaned = QStringView(text).split(u' ', Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 1 < cleaned.size(); i += dimension) {
                bool ok1 = false, ok2 = false, ok3 = true;
                const double a = readNumber(cleaned[i], &ok1);
                const double b = readNumber(cleaned[i + 1], &ok2);
                const double z = dimension > 2 && i + 2 < cleaned.size() ? readNumber(cleaned[i + 2], &ok3) : 0.0;
                if (!ok1 || !ok2)
                    break;
                addPoint(points, a, b, ok3 ? z : 0.0);
            }
        } else if (c->localName == u"pos") {
            QString text = c->text.simplified();
            double x = 0, y = 0, z = 0;
            if (ParseCoordinateText(text, x, y, z))
                points.AddPoint(x, y, z);
        } else if (c->localName == u"coord") {
            bool okX = false, okY = false, okZ = true;
            const GmlNode* X = c->child(u"X");
            const GmlNode* Y = c->child(u"Y");
            const GmlNode* Z = c->child(u"Z");
            const double a = X ? readNumber(X->text, &okX) : 0.0;
            const double b = Y ? readNumber(Y->text, &okY) : 0.0;
            const double z = Z ? readNumber(Z->text, &okZ) : 0.0;
            if (okX && okY)
                addPoint(points, a, b, okZ ? z : 0.0);
        }
    }
    return points.Count() - before;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readPoint(const GmlNode& node)
{
    TPointList points;
    if (ReadCoordinates(node, points) != 1)
        return nullptr;
    auto symbol = std::make_unique<CmSymbolEntity>();
    symbol->x = points.x0();
    symbol->y = points.y0();
    symbol->z = points.z0();
    if (const GmlNode* description = node.child(u"description")) {
        QString text = description->text;
        text.replace(u':', u'=');
        for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
            if (item.startsWith(QLatin1String("rot=")))
                symbol->rotation = readNumber(QStringView(item).mid(4), nullptr) * std::numbers::pi / 180.0;
        }
    }
    return symbol;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readArcByCentre(const GmlNode& node, bool circle)
{
    TPointList points;
    const GmlNode* radiusNode = node.child(u"radius");
    if (ReadCoordinates(node, points) != 1 || !radiusNode)
        return nullptr;
    bool ok = false;
    const double radius = readNumber(radiusNode->text, &ok);
    if (!ok || !(radius > 0))
        return nullptr;
    if (circle) {
        auto c = std::make_unique<CmCircleEntity>();
        c->x = points.x0();
        c->y = points.y0();
        c->z = points.z0();
        c->radius = radius;
        return c;
    }
    auto arc = std::make_unique<CmArcEntity>();
    arc->x = points.x0();
    arc->y = points.y0();
    arc->z = points.z0();
    arc->radius = radius;
    const double a = angleOf(node.child(u"startAngle"));
    double sweep = angleOf(node.child(u"endAngle")) - a;
    if (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    arc->startAngle = a;
    arc->sweepAngle = sweep;
    return arc;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readArc(const GmlNode& node)
{
    // The interpolation is fixed by the schema: files leave it out.
    TPointList points;
    if (ReadCoordinates(node, points) != 3)
        return nullptr;
    const std::optional<CircleArc> through =
        ArcThroughThreePoints(points.at(0).xy(), points.at(1).xy(), points.at(2).xy());
    if (!through)
        return nullptr;
    auto arc = std::make_unique<CmArcEntity>();
    arc->x = through->centre.x;
    arc->y = through->centre.y;
    arc->z = points.at(1).z;
    arc->radius = std::hypot(points.x0() - through->centre.x, points.y0() - through->centre.y);
    // The model's arcs run counter-clockwise.
    if (through->sweep >= 0) {
        arc->startAngle = through->startAngle;
        arc->sweepAngle = through->sweep;
    } else {
        arc->startAngle = through->startAngle + through->sweep;
        arc->sweepAngle = -through->sweep;
    }
    return arc;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readArcString(const GmlNode& node)
{
    TPointList points;
    if (ReadCoordinates(node, points) < 2)
        return nullptr;
    auto line = std::make_unique<CmPolyarcEntity>();
    int i = 0;
    for (; i + 2 < points.Count(); i += 2) {
        const std::optional<CircleArc> arc =
            ArcThroughThreePoints(points.at(i).xy(), points.at(i + 1).xy(), points.at(i + 2).xy());
        line->AddVertexB(points.GetX(i), points.Gety(i), points.GetZ(i), arc ? std::tan(arc->sweep / 4) : 0.0);
    }
    for (; i < points.Count(); ++i)
        line->AddVertex(points.GetX(i), points.Gety(i), points.GetZ(i));
    return line;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readLine(const GmlNode& node, bool ring)
{
    auto line = std::make_unique<CmPolylineEntity>();
    ReadCoordinates(node, line->Vertices);
    if (ring) {
        if (line->Vertices.Count() > 1 && line->Vertices.first() == line->Vertices.last())
            line->Vertices.Delete(line->Vertices.Count() - 1);
        line->Closed = true;
        return line->Vertices.Count() >= 3 ? std::move(line) : nullptr;
    }
    return line->Vertices.Count() >= 2 ? std::move(line) : nullptr;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readJoined(const std::vector<const GmlNode*>& pieces, bool ring)
{
    auto group = std::make_unique<CmEntities>();
    for (const GmlNode* piece : pieces) {
        GmlGeometry g = Read(*piece);
        if (g.entity)
            group->AddEntity(std::move(g.entity));
    }
    if (group->Count() == 0)
        return nullptr;
    std::unique_ptr<CmEntity> joined = JoinEntities(*group);
    if (!joined)
        return group;
    if (CmPolylineEntity* line = PolylineOrPolyarc(joined.get()); ring && line) {
        const int n = line->Vertices.Count();
        if (n > 2 && line->Vertices.first() == line->Vertices.last()) {
            line->Vertices.Delete(n - 1);
            if (auto* arcs = ExactlyAs<CmPolyarcEntity>(joined.get()); arcs && int(arcs->Bulges.size()) >= n) {
                // The closing segment's bulge stays with the last vertex kept.
                arcs->Bulges.resize(std::size_t(n - 1));
            }
            line->Closed = true;
        }
    }
    return joined;
}

GmlGeometry GmlGeometryReader::readPolygon(const GmlNode& node)
{
    GmlGeometry result;
    auto ringOf = [this](const GmlNode* boundary) -> std::unique_ptr<CmEntity> {
        const GmlNode* ring = boundary ? boundary->firstChild() : nullptr;
        if (!ring)
            return nullptr;
        GmlGeometry g = Read(*ring);
        return std::move(g.entity);
    };
    const GmlNode* exterior = node.child(u"exterior");
    result.entity = ringOf(exterior ? exterior : node.child(u"outerBoundaryIs"));
    if (!result.entity)
        return result;
    for (const auto& c : node.children) {
        if (c->localName != u"interior" && c->localName != u"innerBoundaryIs")
            continue;
        std::unique_ptr<CmEntity> hole = ringOf(c.get());
        if (PolylineOrPolyarc(hole.get()))
            result.parts.push_back(std::move(hole));
    }
    return result;
}

// Every member of a multi-geometry: the first is the feature's entity, the others are drawn
// beside it, so that no part of a feature of several is lost.
GmlGeometry GmlGeometryReader::readMembers(const GmlNode& node)
{
    GmlGeometry result;
    const auto take = [&](const GmlNode* shape) {
        if (!shape)
            return;
        GmlGeometry g = Read(*shape);
        if (!g.entity)
            return;
        if (!result.entity)
            result.entity = std::move(g.entity);
        else
            result.parts.push_back(std::move(g.entity));
        for (auto& part : g.parts)
            result.parts.push_back(std::move(part));
    };
    for (const auto& c : node.children) {
        if (c->localName.endsWith(u"Members")) {
            // surfaceMembers and its kin hold their geometries without a member each.
            for (const auto& shape : c->children)
                take(shape.get());
        } else if (c->localName.endsWith(u"Member")) {
            take(c->firstChild());
        }
    }
    return result;
}

GmlGeometry GmlGeometryReader::Read(const GmlNode& node)
{
    ReadSrsName(node);
    const QString& name = node.localName;
    GmlGeometry result;
    if (name == u"Point") {
        result.entity = readPoint(node);
    } else if (name == u"CircleByCenterPoint") {
        result.entity = readArcByCentre(node, true);
    } else if (name == u"ArcByCenterPoint") {
        result.entity = readArcByCentre(node, false);
    } else if (name == u"Arc") {
        result.entity = readArc(node);
    } else if (name == u"ArcString") {
        result.entity = readArcString(node);
    } else if (name == u"LineString" || name == u"LineStringSegment") {
        result.entity = readLine(node, false);
    } else if (name == u"LinearRing") {
        result.entity = readLine(node, true);
    } else if (name == u"Ring") {
        std::vector<const GmlNode*> pieces;
        for (const auto& c : node.children) {
            if (c->localName == u"curveMember" && c->firstChild())
                pieces.push_back(c->firstChild());
        }
        result.entity = readJoined(pieces, true);
    } else if (name == u"Curve" || (node.firstChild() && node.firstChild()->localName == u"segments")) {
        // A property typed as a curve holds the segments itself.
        std::vector<const GmlNode*> pieces;
        if (const GmlNode* segments = node.child(u"segments")) {
            for (const auto& c : segments->children)
                pieces.push_back(c.get());
        }
        result.entity = readJoined(pieces, false);
    } else if (name == u"MultiSurface" || name == u"MultiPolygon" || name == u"MultiCurve" ||
               name == u"MultiLineString" || name == u"CompositeSurface") {
        result = readMembers(node);
    } else if (name == u"Polygon" || name == u"PolygonPatch" || node.child(u"exterior") ||
               node.child(u"outerBoundaryIs")) {
        result = readPolygon(node);
    } else if (const GmlNode* first = node.firstChild()) {
        if (isCoordinateName(first->localName))
            result.entity = readPoint(node); // a property typed as a point
        else if (isGeometryName(first->localName))
            result = Read(*first);
        else if (const GmlNode* inner = first->firstChild())
            result = Read(*inner); // Surface > patches > PolygonPatch, MultiSurface > surfaceMember > ...
    }
    return result;
}
