/*
 * Turns a tree of GML nodes into model entities. Read starts the work and readShape picks a reader
 * by the node's name or children, calling itself for curve pieces, polygon rings and members of
 * multi-geometries. Coordinates of all notations pass through addPoint, which puts them into
 * easting and northing by the axis order shared in m_axes. The first usable srsName and the first
 * point settle that order, so a node's srsName has to be read before its coordinates. A malformed
 * number anywhere sets m_malformed, and Read then discards the whole geometry instead of returning
 * a part of it.
 */
#include "exchange/gml/gmlgeometryreader.h"

#include "common/arcs.h"
#include "coordsys/systemtable.h"
#include "exchange/gml/finiteentity.h"
#include "exchange/gml/gmlnode.h"
#include "model/joinentities.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// Only the local name is compared, so the prefix or namespace of the element does not matter here.
bool isCoordinateName(QStringView name)
{
    return name == u"pos" || name == u"posList" || name == u"coordinates" || name == u"coord";
}

// Separates an object from a property that merely wraps one. The last branch of readShape uses it
// to decide whether to go down one level or two.
bool isGeometryName(QStringView name)
{
    static const QStringList names{
        "Point", "CircleByCenterPoint", "ArcByCenterPoint", "Arc", "ArcString", "LineString",
        "LineStringSegment", "LinearRing", "Ring", "Curve", "OrientableCurve", "CompositeCurve",
        "Polygon", "PolygonPatch", "Surface", "MultiSurface", "MultiPolygon", "CompositeSurface",
        "MultiCurve", "MultiLineString", "MultiPoint"};
    return names.contains(name);
}

// An angle of GML in radians: the unit says radians, anything else is degrees. False when the
// text is no number.
bool angleOf(const GmlNode* node, double& radians)
{
    radians = 0.0;
    // A missing angle counts as 0 and is no error; only text that cannot be read is.
    if (!node)
        return true;
    double value = 0.0;
    if (!ReadGmlNumber(node->text, value))
        return false;
    radians = node->attribute(u"uom").contains(QLatin1String("rad"), Qt::CaseInsensitive)
                  ? value
                  : value * std::numbers::pi / 180.0;
    return std::isfinite(radians);
}

// The angle brought into 0 .. 2pi.
double normalAngle(double radians)
{
    const double full = 2 * std::numbers::pi;
    // fmod keeps the sign of its first argument, so -450 degrees leaves -90, and the added turn
    // makes it 270.
    double a = std::fmod(radians, full);
    if (a < 0)
        a += full;
    return a;
}

// GML's own properties of every object, which may stand before its content.
bool isObjectProperty(QStringView name)
{
    return name == u"description" || name == u"descriptionReference" || name == u"identifier" ||
           name == u"name" || name == u"metaDataProperty";
}

// The first child that is no property of the object itself: what the object is made of.
const GmlNode* firstContent(const GmlNode& node)
{
    for (const auto& c : node.children) {
        // The names are skipped only in the GML namespace. An element called "name" in another
        // namespace counts as content.
        if (!c->isGml() || !isObjectProperty(c->localName))
            return c.get();
    }
    return nullptr;
}

bool hasCoordinates(const GmlNode& node)
{
    for (const auto& c : node.children) {
        if (isCoordinateName(c->localName))
            return true;
    }
    return false;
}

// Without a table of its own the look-up falls back to the free function of the same name. Both
// take the northing first.
QString systemAt(CoordinateSystemTable* systems, double northing, double easting)
{
    return systems ? systems->SystemNameAtPoint(northing, easting) : SystemNameAtPoint(northing, easting);
}

} // namespace

namespace {

// The plain form most files write, [+-]digits[.digits][e[+-]digits], read from the characters
// themselves without making a string of them. False for any other form, which the general
// reading takes.
bool readPlainNumber(QStringView text, double& value)
{
    // Also the size of the buffer below. Each character read puts at most one into it, so a text
    // within this length cannot overrun it.
    constexpr qsizetype kLongest = 48;
    const qsizetype n = text.size();
    if (n == 0 || n > kLongest)
        return false;
    char digits[kLongest];
    qsizetype i = 0;
    qsizetype out = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        // A leading plus is dropped because std::from_chars does not accept one there. In the
        // exponent it does, so that sign is copied as it stands.
        if (text[0] == u'-')
            digits[out++] = '-';
        ++i;
    }
    int mantissa = 0;
    auto takeDigits = [&](int& count) {
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            digits[out++] = char(text[i++].unicode());
            ++count;
        }
    };
    // Digits before and after the point are counted together: "5." and ".5" are both numbers, a
    // lone "." is not.
    takeDigits(mantissa);
    if (i < n && text[i] == u'.') {
        digits[out++] = '.';
        ++i;
        takeDigits(mantissa);
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        digits[out++] = 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            digits[out++] = char(text[i++].unicode());
        int exponent = 0;
        takeDigits(exponent);
        if (exponent == 0)
            return false;
    }
    // Something is left over, such as the comma of "12,5"; the general reading gets its try at the
    // whole text.
    if (i != n)
        return false;
    double v = 0.0;
    const auto [end, error] = std::from_chars(digits, digits + out, v);
    // Overflow is reported through the error code, so "1e999" is refused and does not become
    // infinity.
    if (error != std::errc() || end != digits + out || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

// Tries the plain form first and falls back to Qt, where a comma may stand for the decimal point:
// "12,5" reads as 12.5. On failure the value is left untouched.
bool ReadGmlNumber(QStringView text, double& value)
{
    if (readPlainNumber(text, value))
        return true;
    bool read = false;
    double v = 0.0;
    if (text.contains(u',')) {
        QString dotted = text.toString();
        dotted.replace(u',', u'.');
        v = dotted.toDouble(&read);
    } else {
        v = text.toDouble(&read);
    }
    // Qt also accepts words such as "nan" and "inf". They are refused here, and ReadCoordinates
    // relies on that when it uses NaN as its mark for unreadable text.
    if (!read || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The code is the last run of digits, so version numbers before it do no harm: "EPSG:4326" gives
// "4326". A name without EPSG or without digits gives an empty string.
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
    // The first code found holds for everything read with these axes; a different srsName further
    // on is ignored.
    if (!m_axes.SrsCode.isEmpty())
        return;
    const QString srs = node.attribute(u"srsName");
    if (srs.isEmpty())
        return;
    m_axes.SrsCode = EpsgCodeOfSrsName(srs);
    // Without a code SrsCode stays empty, so the next node with an srsName is tried again.
    if (m_axes.SrsCode.isEmpty())
        return;
    // The registry's forms take its order of the axes; the older ones are easting first by
    // the convention of the programs that wrote them.
    if (srs.startsWith(QLatin1String("urn:"), Qt::CaseInsensitive) ||
        srs.contains(QLatin1String("/def/crs/"), Qt::CaseInsensitive))
        m_axes.srsNorthingFirst = true;
    else if (srs.startsWith(QLatin1String("EPSG:"), Qt::CaseInsensitive) ||
             srs.contains(QLatin1String("/srs/epsg.xml#"), Qt::CaseInsensitive))
        m_axes.srsNorthingFirst = false;
}

// Settles the order from one point by looking up which coordinate system it lies in, read as it is
// and with its axes exchanged. It may flip m_axes.geodetic, and then exchanges the caller's x and
// y as well.
void GmlGeometryReader::DetermineAxisOrder(double& x, double& y)
{
    // x easting and y northing as the order reads them now; the look-ups take the northing first.
    const QString current = systemAt(m_axes.systems, y, x);
    const QString swapped = systemAt(m_axes.systems, x, y);
    int decision = 0; // 1 keep, 2 switch, 0 ask
    if (!m_axes.SrsCode.isEmpty()) {
        const QString wanted = m_axes.systems ? m_axes.systems->SystemNameFromCode(m_axes.SrsCode)
                                              : SystemNameFromCode(m_axes.SrsCode);
        if (!wanted.isEmpty()) {
            // Where both readings lie in the system, the form of the name tells.
            const bool formWanted = m_axes.srsNorthingFirst.has_value() &&
                                    (*m_axes.srsNorthingFirst == m_axes.geodetic ? current : swapped) == wanted;
            // If the name says northing first while the order now is easting first, the swapped
            // reading is the one tested, and a match gives 2. When that test fails, whichever
            // reading lies in the wanted system decides, and if neither does the question is
            // asked.
            if (formWanted)
                decision = *m_axes.srsNorthingFirst == m_axes.geodetic ? 1 : 2;
            else
                decision = current == wanted ? 1 : swapped == wanted ? 2 : 0;
        }
    } else if (!current.isEmpty() && swapped.isEmpty()) {
        // Without a code the place decides only if exactly one reading falls in a known system.
        // Both or neither leave the decision at 0.
        decision = 1;
    } else if (current.isEmpty() && !swapped.isEmpty()) {
        decision = 2;
    }
    const bool before = m_axes.geodetic;
    if (decision == 2)
        m_axes.geodetic = !m_axes.geodetic;
    else if (decision == 0 && m_axes.askGeodetic)
        m_axes.geodetic = m_axes.askGeodetic();
    // This point was already taken apart in the old order, so it is exchanged by hand; later ones
    // follow the new order in addPoint.
    if (m_axes.geodetic != before)
        std::swap(x, y);
    // Cleared even when nothing could be decided, so that the search and the question come once
    // and not for every point.
    m_axes.AxisOrderUnknown = false;
}

// Geodetic means the first number is the northing: 200 and 100 are then stored as x 100 and y 200.
void GmlGeometryReader::addPoint(TPointList& points, double first, double second, double z)
{
    double x = m_axes.geodetic ? second : first;
    double y = m_axes.geodetic ? first : second;
    // Runs before the point is stored, because x and y may be exchanged by the call.
    if (m_axes.AxisOrderUnknown)
        DetermineAxisOrder(x, y);
    points.AddPoint(x, y, z);
}

// Splits at spaces only, so other white space inside the text must be simplified by the caller.
// Two or three numbers are used and further ones ignored.
bool GmlGeometryReader::ParseCoordinateText(const QString& text, double& x, double& y, double& z)
{
    const QList<QStringView> parts = QStringView(text).trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    double a = 0, b = 0, c = 0;
    // All numbers are read before addPoint is called, so a spoilt position cannot settle the axis
    // order.
    if (!ReadGmlNumber(parts[0], a) || !ReadGmlNumber(parts[1], b) ||
        (parts.size() > 2 && !ReadGmlNumber(parts[2], c)))
        return false;
    TPointList one;
    addPoint(one, a, b, c);
    x = one.x0();
    y = one.y0();
    z = one.z0();
    return true;
}

// Appends the points of all coordinate children and returns how many were added, 0 if there are
// none. On malformed input it takes back its own points, leaves those already in the list, sets
// m_malformed and returns -1.
int GmlGeometryReader::ReadCoordinates(const GmlNode& node, TPointList& points)
{
    const int before = points.Count();
    const auto malformed = [&] {
        // A list cut or spoilt in its middle is not drawn as the part before it.
        while (points.Count() > before)
            points.Delete(points.Count() - 1);
        m_malformed = true;
        return -1;
    };
    for (const auto& c : node.children) {
        if (c->localName == u"posList") {
            const int d = c->attribute(u"srsDimension").toInt();
            // A missing or odd srsDimension counts as 2. The six numbers 1 to 6 make two points
            // with dimension 3 and three points without it.
            const int dimension = d >= 2 && d <= 4 ? d : 2;
            // The numbers are read in place: a list of a million points makes no copy of itself.
            // A text that is no number stands as NaN, which no number read is.
            m_numbers.clear();
            const QStringView text(c->text);
            for (qsizetype i = 0; i < text.size();) {
                if (text[i].isSpace()) {
                    ++i;
                    continue;
                }
                qsizetype end = i;
                while (end < text.size() && !text[end].isSpace())
                    ++end;
                double v = 0.0;
                m_numbers.push_back(ReadGmlNumber(text.sliced(i, end - i), v) ? v : std::nan(""));
                i = end;
            }
            const std::size_t count = m_numbers.size();
            // Numbers left over after the last full point mean that the list was cut or the
            // dimension is wrong.
            if (count % std::size_t(dimension) != 0)
                return malformed();
            points.reserve(points.Count() + int(count / std::size_t(dimension)));
            // A fourth number (a measure) is not drawn and not looked at.
            for (std::size_t i = 0; i < count; i += std::size_t(dimension)) {
                const double a = m_numbers[i], b = m_numbers[i + 1];
                const double z = dimension > 2 ? m_numbers[i + 2] : 0.0;
                if (std::isnan(a) || std::isnan(b) || std::isnan(z))
                    return malformed();
                addPoint(points, a, b, z);
            }
        } else if (c->localName == u"coordinates") {
            // Line breaks and runs of spaces become single spaces, so that the first tuple can be
            // cut off at a space.
            QString text = c->text.simplified();
            // "x,y x,y" or "x,y,z x,y,z": the commas of one tuple tell its dimension.
            const QString decimal = c->attribute(u"decimal");
            const QString cs = c->attribute(u"cs").isEmpty() ? QStringLiteral(",") : c->attribute(u"cs");
            const QString firstTuple = text.section(u' ', 0, 0, QString::SectionSkipEmpty);
            // Counted before the separators are replaced: "1,2,3" holds two of them, so its
            // dimension is 3.
            const int dimension = int(firstTuple.count(cs)) + 1;
            // The tuple separator goes before the decimal sign is turned into a point. With cs "."
            // and decimal ",", the tuple "1,5.2,5" becomes "1.5 2.5"; the other way round the two
            // signs would run together.
            text.replace(cs, QStringLiteral(" "));
            if (!decimal.isEmpty() && decimal != u".")
                text.replace(decimal, QStringLiteral("."));
            text = text.simplified();
            const QList<QStringView> numbers = QStringView(text).split(u' ', Qt::SkipEmptyParts);
            // A first tuple without a separator gives dimension 1 and is refused, as numbers[i +
            // 1] below needs at least two.
            if (dimension < 2 || numbers.size() % dimension != 0)
                return malformed();
            for (qsizetype i = 0; i < numbers.size(); i += dimension) {
                double a = 0, b = 0, z = 0;
                if (!ReadGmlNumber(numbers[i], a) || !ReadGmlNumber(numbers[i + 1], b) ||
                    (dimension > 2 && !ReadGmlNumber(numbers[i + 2], z)))
                    return malformed();
                addPoint(points, a, b, z);
            }
        } else if (c->localName == u"pos") {
            double x = 0, y = 0, z = 0;
            if (!ParseCoordinateText(c->text.simplified(), x, y, z))
                return malformed();
            // ParseCoordinateText has already applied the axis order, so the point is added
            // directly; addPoint would exchange the axes a second time.
            points.AddPoint(x, y, z);
        } else if (c->localName == u"coord") {
            const GmlNode* X = c->child(u"X");
            const GmlNode* Y = c->child(u"Y");
            const GmlNode* Z = c->child(u"Z");
            double a = 0, b = 0, z = 0;
            if (!X || !Y || !ReadGmlNumber(X->text, a) || !ReadGmlNumber(Y->text, b) ||
                (Z && !ReadGmlNumber(Z->text, z)))
                return malformed();
            // X counts as the first number and Y as the second, subject to the same axis order as
            // the other notations. Z may be missing and is then 0.
            addPoint(points, a, b, z);
        }
    }
    return points.Count() - before;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readPoint(const GmlNode& node)
{
    TPointList points;
    // Exactly one position is required; none, several or a malformed one give no symbol.
    if (ReadCoordinates(node, points) != 1)
        return nullptr;
    auto symbol = std::make_unique<CmSymbolEntity>();
    symbol->x = points.x0();
    symbol->y = points.y0();
    symbol->z = points.z0();
    if (const GmlNode* description = node.child(u"description")) {
        QString text = description->text;
        // Makes "rot:45" and "rot=45" the same. Other words of the description are passed over.
        text.replace(u':', u'=');
        for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
            if (!item.startsWith(QLatin1String("rot=")))
                continue;
            double degrees = 0.0;
            if (!ReadGmlNumber(QStringView(item).mid(4), degrees)) {
                // An unreadable rotation spoils the whole geometry, so the symbol is not drawn
                // with a wrong angle.
                m_malformed = true;
                return nullptr;
            }
            symbol->rotation = normalAngle(degrees * std::numbers::pi / 180.0);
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
    double radius = 0.0;
    // A radius of zero or less gives no entity, but does not mark the geometry as malformed.
    if (!ReadGmlNumber(radiusNode->text, radius) || !(radius > 0))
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
    double start = 0.0, end = 0.0;
    if (!angleOf(node.child(u"startAngle"), start) || !angleOf(node.child(u"endAngle"), end)) {
        m_malformed = true;
        return nullptr;
    }
    // Counter-clockwise from the start to the end, whatever turns the two angles hold.
    double sweep = normalAngle(end - start);
    // Equal angles, or angles a whole turn apart such as 0 and 360 degrees, come out as 0 and mean
    // the full circle. From 270 to 90 degrees gives -180, which normalAngle has already made 180.
    if (sweep <= 0)
        sweep = 2 * std::numbers::pi;
    arc->startAngle = normalAngle(start);
    arc->sweepAngle = sweep;
    return arc;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readArc(const GmlNode& node)
{
    // The interpolation is fixed by the schema: files leave it out.
    TPointList points;
    // Needs exactly start, a point on the arc and end. Longer chains are the business of
    // readArcString.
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
        // The same arc walked from its other end: start 90 degrees with sweep -90 becomes start 0
        // with sweep 90.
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
    // Each arc takes three points and shares its last with the next. Five points give arcs 0-1-2
    // and 2-3-4, so vertices 0 and 2 are added here and 4 by the loop below.
    for (; i + 2 < points.Count(); i += 2) {
        const std::optional<CircleArc> arc =
            ArcThroughThreePoints(points.at(i).xy(), points.at(i + 1).xy(), points.at(i + 2).xy());
        // The bulge is the tangent of a quarter of the sweep, so a half circle gives 1, and its
        // sign keeps the direction. Where no circle fits the three points, the segment is straight
        // and its middle point is dropped.
        line->AddVertexB(points.GetX(i), points.Gety(i), points.GetZ(i), arc ? std::tan(arc->sweep / 4) : 0.0);
    }
    // Adds the end of the last arc. With an even number of points two remain, and they become a
    // straight last segment.
    for (; i < points.Count(); ++i)
        line->AddVertex(points.GetX(i), points.Gety(i), points.GetZ(i));
    return line;
}

std::unique_ptr<CmEntity> GmlGeometryReader::readLine(const GmlNode& node, bool ring)
{
    // Read into a list kept from line to line, so that each line holds its points at their
    // number, without the closing point of a ring.
    TPointList& read = m_points;
    read.Clear();
    // The result needs no test: a malformed list leaves nothing in the cleared buffer, so the
    // counts below return null.
    ReadCoordinates(node, read);
    int count = read.Count();
    const bool endsAtStart = count > 1 && read.first() == read.last();
    bool closed = false;
    if (ring) {
        if (endsAtStart)
            --count;
        closed = true;
        // Counted without the closing point, so a ring needs three corners. It is closed even if
        // the file did not repeat the first point.
        if (count < 3)
            return nullptr;
    } else {
        // A curve that ends where it began is the closed outline it was drawn as.
        if (count > 3 && endsAtStart) {
            // Four points A B C A become a closed line of three vertices. A B A has only three
            // points and stays an open line there and back.
            --count;
            closed = true;
        }
        if (count < 2)
            return nullptr;
    }
    auto line = std::make_unique<CmPolylineEntity>();
    // Copies only the points kept, so the closing point stays behind in the shared buffer.
    line->Vertices.items().assign(read.begin(), read.begin() + count);
    line->Closed = closed;
    return line;
}

// Reads each piece as a shape of its own and lets JoinEntities make one entity of them. If that
// fails the group itself is returned, so callers must be ready for something that is not a
// polyline.
std::unique_ptr<CmEntity> GmlGeometryReader::readJoined(const std::vector<const GmlNode*>& pieces, bool ring)
{
    auto group = std::make_unique<CmEntities>();
    for (const GmlNode* piece : pieces) {
        GmlGeometry g = readShape(*piece);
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
        // A ring is closed only if the joined line really returns to its first point. The repeated
        // vertex goes and the Closed flag takes its place.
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

// The outer ring becomes the entity and the holes become its parts. Both spellings of the
// boundaries are known, exterior and interior as well as outerBoundaryIs and innerBoundaryIs.
GmlGeometry GmlGeometryReader::readPolygon(const GmlNode& node)
{
    GmlGeometry result;
    auto ringOf = [this](const GmlNode* boundary) -> std::unique_ptr<CmEntity> {
        const GmlNode* ring = boundary ? boundary->firstChild() : nullptr;
        if (!ring)
            return nullptr;
        GmlGeometry g = readShape(*ring);
        return std::move(g.entity);
    };
    const GmlNode* exterior = node.child(u"exterior");
    result.entity = ringOf(exterior ? exterior : node.child(u"outerBoundaryIs"));
    // Without an outer ring the holes are not read at all.
    if (!result.entity)
        return result;
    for (const auto& c : node.children) {
        if (c->localName != u"interior" && c->localName != u"innerBoundaryIs")
            continue;
        std::unique_ptr<CmEntity> hole = ringOf(c.get());
        // Only a hole that came out as a single line is kept; a group of pieces that could not be
        // joined is left out.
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
        GmlGeometry g = readShape(*shape);
        if (!g.entity)
            return;
        if (!result.entity)
            result.entity = std::move(g.entity);
        else
            result.parts.push_back(std::move(g.entity));
        // The member's own parts, such as the holes of a polygon, go into the same flat list,
        // right after the member unless it became the entity.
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
    // The flag is reset here and nowhere deeper. Nested shapes therefore go through readShape, as
    // a nested Read would wipe out an error found before it.
    m_malformed = false;
    GmlGeometry result = readShape(node);
    bool finite = !result.entity || IsFiniteEntity(*result.entity);
    for (const auto& part : result.parts)
        finite = finite && IsFiniteEntity(*part);
    m_malformed = m_malformed || !finite;
    // One bad number or one entity that is not finite drops everything, parts included. An empty
    // result can also mean that the node held nothing that could be read.
    return m_malformed ? GmlGeometry{} : std::move(result);
}

GmlGeometry GmlGeometryReader::readShape(const GmlNode& node)
{
    // Done before any coordinates, because the first point may fix the axis order and needs the
    // code by then.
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
            // Only the first child of each curveMember is taken, and empty members are skipped.
            if (c->localName == u"curveMember" && c->firstChild())
                pieces.push_back(c->firstChild());
        }
        result.entity = readJoined(pieces, true);
    } else if (name == u"Curve" || node.child(u"segments")) {
        // A property typed as a curve holds the segments itself.
        std::vector<const GmlNode*> pieces;
        if (const GmlNode* segments = node.child(u"segments")) {
            for (const auto& c : segments->children)
                pieces.push_back(c.get());
        }
        // A curve is not forced shut here: a single line string that returns to its start was
        // already closed by readLine.
        result.entity = readJoined(pieces, false);
    } else if (name == u"MultiSurface" || name == u"MultiPolygon" || name == u"MultiCurve" ||
               name == u"MultiLineString" || name == u"CompositeSurface") {
        result = readMembers(node);
    } else if (name == u"Polygon" || name == u"PolygonPatch" || node.child(u"exterior") ||
               node.child(u"outerBoundaryIs")) {
        // Reached by name or by the boundary children, so a property that holds the rings itself
        // is read the same way.
        result = readPolygon(node);
    } else if (hasCoordinates(node)) {
        result.entity = readPoint(node); // a property typed as a point, its description first or not
    } else if (const GmlNode* first = firstContent(node)) {
        // Follows the first content child only. If that is a wrapper, the step goes straight on to
        // its own first content, and a node without either gives an empty result.
        if (isGeometryName(first->localName))
            result = readShape(*first);
        else if (const GmlNode* inner = firstContent(*first))
            result = readShape(*inner); // Surface > patches > PolygonPatch, MultiSurface > surfaceMember > ...
    }
    return result;
}
