#include "cadhost/drawing/entity.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace cadhost {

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

bool isPolylineKind(EntityKind kind)
{
    return kind == EntityKind::LwPolyline || kind == EntityKind::Polyline2d ||
           kind == EntityKind::Polyline3d;
}

bool Lineweights::isValid(int lineweight)
{
    static const int standard[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return lineweight == ByLayer || lineweight == ByBlock || lineweight == Default ||
           std::find(std::begin(standard), std::end(standard), lineweight) != std::end(standard);
}

bool EllipseData::isFull() const
{
    return std::abs(endParameter - startParameter) >= 2.0 * std::numbers::pi - 1e-9 ||
           std::abs(endParameter - startParameter) < 1e-12;
}

Point3 TextData::anchor() const
{
    return (horizontal == 0 && vertical == 0) ? position : alignmentPoint;
}

QStringList MTextData::lines() const
{
    // Enough of the format codes to show the words: paragraphs, groups, font switches.
    QString plain = text;
    plain.replace(QLatin1String("\\P"), QLatin1String("\n"));
    plain.replace(QLatin1String("\\~"), QLatin1String(" "));
    static const QRegularExpression codes(QStringLiteral(R"(\\[ACFHQTWfhqtw][^;\\]*;|\\[LlOoKk])"));
    plain.remove(codes);
    plain.remove(QLatin1Char('{'));
    plain.remove(QLatin1Char('}'));
    plain.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return plain.split(QLatin1Char('\n'));
}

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

const XData* Entity::findXData(const QString& application) const
{
    for (const XData& x : xdata) {
        if (x.application.compare(application, Qt::CaseInsensitive) == 0) {
            return &x;
        }
    }
    return nullptr;
}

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
