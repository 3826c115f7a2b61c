/*
 * Builds the record of one drawing object and edits the parts that need more than a plain
 * assignment. The constructor picks the geometry alternative from the kind, and the factories then
 * fill that alternative in, so kind and geometry start out in agreement. Later code reads the
 * geometry by type, which works only while the two still match. The extended-data functions share
 * one rule: an application is found by name without regard to case.
 */
#include "cadhost/drawing/entity.h"


#include <algorithm>
#include <optional>
#include <cmath>

namespace cadhost {

// Both old-style polylines give "POLYLINE", so the name alone does not lead back to one kind. A
// value outside the enum gives a null string.
QString dxfTypeName(EntityKind kind)
{
    switch (kind) {
    case EntityKind::Line: return QStringLiteral("LINE");
    case EntityKind::LwPolyline: return QStringLiteral("LWPOLYLINE");
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: return QStringLiteral("POLYLINE");
    case EntityKind::MLine: return QStringLiteral("MLINE");
    case EntityKind::Point: return QStringLiteral("POINT");
    case EntityKind::Circle: return QStringLiteral("CIRCLE");
    case EntityKind::Arc: return QStringLiteral("ARC");
    case EntityKind::Ellipse: return QStringLiteral("ELLIPSE");
    case EntityKind::Spline: return QStringLiteral("SPLINE");
    case EntityKind::Text: return QStringLiteral("TEXT");
    case EntityKind::MText: return QStringLiteral("MTEXT");
    case EntityKind::Insert: return QStringLiteral("INSERT");
    case EntityKind::Attribute: return QStringLiteral("ATTRIB");
    case EntityKind::AttributeDefinition: return QStringLiteral("ATTDEF");
    case EntityKind::Hatch: return QStringLiteral("HATCH");
    case EntityKind::Solid: return QStringLiteral("SOLID");
    }
    return {};
}

// True for exactly the kinds that geometryFor() gives a PolylineData, so the two lists have to
// change together.
bool isPolylineKind(EntityKind kind)
{
    return kind == EntityKind::LwPolyline || kind == EntityKind::Polyline2d ||
           kind == EntityKind::Polyline3d;
}

bool Lineweights::isValid(int lineweight)
{
    // Weights must match exactly, nothing is rounded: 25 passes, 26 does not.
    static const int standard[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return lineweight == ByLayer || lineweight == ByBlock || lineweight == Default ||
           std::find(std::begin(standard), std::end(standard), lineweight) != std::end(standard);
}

bool EllipseData::isFull() const
{
    // Equal parameters count as a whole ellipse, not an empty one, so 0 to 0 is full just as 0 to
    // 2π is. A range of 3 to 1 differs by 2 and stays an arc.
    return std::abs(endParameter - startParameter) >= 2.0 * std::numbers::pi - 1e-9 ||
           std::abs(endParameter - startParameter) < 1e-12;
}

Point3 TextData::anchor() const
{
    return (horizontal == 0 && vertical == 0) ? position : alignmentPoint;
}

namespace {

// "\U+XXXX" at the backslash `i`: the character it stands for.
std::optional<QChar> unicodeEscapeAt(const QString& text, qsizetype i)
{
    if (text.mid(i, 3) != u"\\U+") {
        return std::nullopt;
    }
    const QString hex = text.mid(i + 3, 4);
    bool ok = false;
    const ushort code = hex.toUShort(&ok, 16);
    // The size check matters at the end of the text, where mid() returns fewer digits that would
    // still convert. "\U+0041" gives "A"; a final "\U+41" gives nothing, and lines() then shows
    // "U+41".
    if (hex.size() != 4 || !ok) {
        return std::nullopt;
    }
    return QChar(code);
}

} // namespace

// Collects the visible characters in one pass and splits them at the end, so a real line feed in
// the text breaks a line too. Example: "{\H2;A}\PB\S1^2;" drops the braces and the height and
// gives the lines "A" and "B1/2".
QStringList MTextData::lines() const
{
    // The format codes read one by one, as the CAD shows the text: "\\", "\{" and "\}" are
    // the characters, other braces group, "\P" breaks the line, switches and codes with a
    // value up to ";" show nothing, a stacked fraction shows as "a/b".
    static constexpr QStringView valueCodes = u"ACFHQTWfhqtwpS";
    static constexpr QStringView switches = u"LlOoKkNX";
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{' || c == u'}') {
            continue;
        }
        // A backslash in last place has no code after it; it is kept as a character, and text[++i]
        // below stays in range.
        if (c != u'\\' || i + 1 == text.size()) {
            plain += c;
            continue;
        }
        const QChar code = text[++i];
        if (code == u'P') {
            plain += u'\n';
        } else if (code == u'~') {
            plain += u' ';
        } else if (switches.contains(code)) {
            continue;
        } else if (const std::optional<QChar> u = unicodeEscapeAt(text, i - 1)) {
            plain += *u;
            // i stands on the "U"; five more reach the last hex digit, and the loop's own step
            // moves past it.
            i += 5;
        } else if (valueCodes.contains(code)) {
            const qsizetype end = text.indexOf(u';', i + 1);
            // Without a closing ";" the rest of the text is the value, and the loop ends there.
            const QString value = text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1);
            if (code == u'S') {
                plain += QString(value).replace(u'^', u'/').replace(u'#', u'/');
            }
            i = end < 0 ? text.size() : end;
        } else {
            plain += code; // "\\", "\{", "\}" and what the CAD does not know
        }
    }
    return plain.split(QLatin1Char('\n'));
}

// The alternative chosen here has to be the type that callers ask for with data<T>(), since
// std::get throws on another one.
static EntityGeometry geometryFor(EntityKind kind)
{
    switch (kind) {
    case EntityKind::Line: return LineData{};
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: return PolylineData{};
    case EntityKind::MLine: return MLineData{};
    case EntityKind::Point: return PointData{};
    case EntityKind::Circle: return CircleData{};
    case EntityKind::Arc: return ArcData{};
    case EntityKind::Ellipse: return EllipseData{};
    case EntityKind::Spline: return SplineData{};
    case EntityKind::Text: return TextData{};
    case EntityKind::MText: return MTextData{};
    case EntityKind::Insert: return InsertData{};
    case EntityKind::Attribute:
    case EntityKind::AttributeDefinition: return AttributeData{};
    case EntityKind::Hatch: return HatchData{};
    case EntityKind::Solid: return SolidData{};
    }
    return LineData{};
}

// geometry is declared before m_kind and so is initialised first; it must be built from the
// parameter, as m_kind has no value yet.
Entity::Entity(EntityKind kind)
    : geometry(geometryFor(kind))
    , m_kind(kind)
{
}

void Entity::copySymbologyFrom(const Entity& other)
{
    layer = other.layer;
    color = other.color;
    lineweight = other.lineweight;
    linetype = other.linetype;
    linetypeScale = other.linetypeScale;
}

Entity Entity::line(Point3 start, Point3 end)
{
    Entity e(EntityKind::Line);
    e.data<LineData>() = {start, end};
    return e;
}

Entity Entity::polyline(EntityKind kind, const std::vector<Point3>& points, bool closed)
{
    Entity e(isPolylineKind(kind) ? kind : EntityKind::LwPolyline);
    auto& data = e.data<PolylineData>();
    for (const Point3& p : points) {
        data.vertices.push_back({p});
    }
    data.closed = closed;
    // A 2-D polyline takes its height from the first point: z values 5 and 7 give elevation 5, and
    // the outline later ignores the 7. A 3-D one keeps z in its vertices.
    if (kind != EntityKind::Polyline3d && !points.empty()) {
        data.elevation = points.front().z;
    }
    return e;
}

Entity Entity::point(Point3 position)
{
    Entity e(EntityKind::Point);
    e.data<PointData>().position = position;
    return e;
}

Entity Entity::circle(Point3 centre, double radius)
{
    Entity e(EntityKind::Circle);
    e.data<CircleData>() = {centre, radius};
    return e;
}

Entity Entity::arc(Point3 centre, double radius, double startAngle, double endAngle)
{
    Entity e(EntityKind::Arc);
    e.data<ArcData>() = {centre, radius, startAngle, endAngle};
    return e;
}

Entity Entity::text(const QString& text, Point3 position, double height)
{
    Entity e(EntityKind::Text);
    auto& data = e.data<TextData>();
    data.text = text;
    // Both points start out equal, so anchor() gives the same place if the justification is
    // changed afterwards.
    data.position = data.alignmentPoint = position;
    data.height = height;
    return e;
}

Entity Entity::mtext(const QString& text, Point3 position, double height)
{
    Entity e(EntityKind::MText);
    auto& data = e.data<MTextData>();
    data.text = text;
    data.position = position;
    data.height = height;
    return e;
}

Entity Entity::insert(const QString& block, Point3 position, double scale, double rotation)
{
    Entity e(EntityKind::Insert);
    auto& data = e.data<InsertData>();
    data.block = block;
    data.position = position;
    data.scaleX = data.scaleY = data.scaleZ = scale;
    data.rotation = rotation;
    return e;
}

// The pointer goes into the xdata vector, so adding or removing an application can leave it
// dangling.
const XData* Entity::findXData(const QString& application) const
{
    for (const XData& x : xdata) {
        if (x.application.compare(application, Qt::CaseInsensitive) == 0) {
            return &x;
        }
    }
    return nullptr;
}

// Empty items are stored as an empty entry here, whereas applyXData() takes them as a removal.
void Entity::setXData(const QString& application, const GroupList& items)
{
    for (XData& x : xdata) {
        if (x.application.compare(application, Qt::CaseInsensitive) == 0) {
            x.items = items;
            return;
        }
    }
    xdata.push_back({application, items});
}

// Sums 2 bytes plus the UTF-8 name for each application, and 2 bytes plus the value for each
// group. Name "ABC" with one integer and one point: 2 + 3, 2 + 4 and 2 + 24 make 37.
int xdataBytes(const std::vector<XData>& xdata)
{
    int bytes = 0;
    for (const XData& x : xdata) {
        bytes += 2 + static_cast<int>(x.application.toUtf8().size());
        for (const Group& g : x.items) {
            bytes += 2;
            if (std::holds_alternative<Point3>(g.value)) {
                bytes += 24;
            } else if (std::holds_alternative<double>(g.value)) {
                bytes += 8;
            } else if (std::holds_alternative<qint64>(g.value)) {
                bytes += 4;
            } else {
                bytes += static_cast<int>(groupText(g.value).toUtf8().size());
            }
        }
    }
    return bytes;
}

// Changes are applied in order, so of two for the same application the later one wins.
void applyXData(std::vector<XData>& xdata, const std::vector<XData>& change)
{
    for (const XData& x : change) {
        const auto same = [&x](const XData& old) {
            return old.application.compare(x.application, Qt::CaseInsensitive) == 0;
        };
        const auto found = std::find_if(xdata.begin(), xdata.end(), same);
        if (x.items.empty()) {
            std::erase_if(xdata, same);
        } else if (found != xdata.end()) {
            found->items = x.items;
        } else {
            xdata.push_back(x);
        }
    }
}

bool Entity::removeXData(const QString& application)
{
    const auto it = std::find_if(xdata.begin(), xdata.end(), [&](const XData& x) {
        return x.application.compare(application, Qt::CaseInsensitive) == 0;
    });
    if (it == xdata.end()) {
        return false;
    }
    xdata.erase(it);
    return true;
}

// An attribute carries its text inside AttributeData, so callers can treat it like a plain text.
// The pointer is valid until geometry is given another alternative or the entity goes away.
TextData* Entity::textData()
{
    if (auto* t = std::get_if<TextData>(&geometry)) {
        return t;
    }
    if (auto* a = std::get_if<AttributeData>(&geometry)) {
        return &a->text;
    }
    return nullptr;
}

const TextData* Entity::textData() const
{
    return const_cast<Entity*>(this)->textData();
}

} // namespace cadhost
