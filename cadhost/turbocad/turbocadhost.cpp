/*
 * Gives the shared CAD program its TurboCAD identity and does the work that the automation objects
 * pass down: coordinate conversion, interactive picking and the vertex list of an entity. The
 * drawing holds the state, including the view and the default text height, and it is read afresh
 * on each call. Picked points are therefore in coordinates of the view at that moment, and
 * viewToWorld turns them back correctly only while the view is unchanged.
 */
#include "cadhost/turbocad/turbocadhost.h"

#include "cadhost/drawing/groupvalue.h"
#include "cadhost/input/userinput.h"
#include "cadhost/turbocad/turbocadobjects.h"
#include "cadhost/window/turbocadwindow.h"

#include <cmath>

namespace cadhost::turbocad {

namespace turbocadhost {

constexpr double kViewUnits = 1000.0; // to the view's height

const QString kTextHeight = QStringLiteral("TEXTSIZE");

} // namespace turbocadhost

TurboCadIdentity TurboCadIdentity::professional(const QString& version)
{
    TurboCadIdentity identity;
    identity.name = QStringLiteral("TurboCAD Professional");
    identity.version = version;
    identity.windowClass = QStringLiteral("TurboCADMainFrame");
    identity.progIds = {QStringLiteral("TurboCAD.Application")};
    return identity;
}

int TurboCadIdentity::majorVersion() const
{
    // "21.2" gives 21; a version that does not start with a whole number before the first dot
    // gives 0.
    return version.section(u'.', 0, 0).toInt();
}

TurboCadHost::TurboCadHost(TurboCadIdentity identity, QObject* parent)
    : CadProgram(std::make_unique<TurboCadWindow>(), QStringLiteral("Rysunek1.tcw"), parent)
    , m_identity(std::move(identity))
{
    // Must come after m_identity is set, since caption reads it, and after the base constructor,
    // which creates what self() hands out.
    run(m_identity.windowClass, caption(), m_identity.progIds,
        std::make_shared<ApplicationObject>(TurboCadLink(self())));
}

QString TurboCadHost::caption() const
{
    return QStringLiteral("%1 %2 - [%3]")
        .arg(m_identity.name, QString::number(m_identity.majorVersion()), drawing().name());
}

Point3 TurboCadHost::worldToView(Point3 world) const
{
    const View view = drawing().view();
    // With a view height of 50 the scale is 20, so a point 5 to the right of the centre gets x =
    // 100. The height must not be zero. Depth is shifted but not scaled.
    const double scale = turbocadhost::kViewUnits / view.height;
    return {(world.x - view.centre.x) * scale, (world.y - view.centre.y) * scale,
            world.z - view.centre.z};
}

Point3 TurboCadHost::viewToWorld(Point3 point) const
{
    const View view = drawing().view();
    // The inverse of worldToView: at height 50 the scale is 0.05, and x = 100 lies 5 to the right
    // of the centre.
    const double scale = view.height / turbocadhost::kViewUnits;
    return {view.centre.x + point.x * scale, view.centre.y + point.y * scale,
            view.centre.z + point.z};
}

std::optional<std::vector<Point3>> TurboCadHost::pickInteractive(PickMode mode)
{
    std::vector<Point3> picked;
    if (mode == PickMode::Graphic) {
        const InputAnswer answer = userInput().getEntity(QStringLiteral("Wskaż obiekt"), drawing());
        const Entity* entity =
            answer.status == InputStatus::Entity ? drawing().entity(answer.entity) : nullptr;
        // An Entity answer may still lead to no entity, and only then is the person told; any
        // other answer ends the pick silently.
        if (!entity) {
            if (answer.status == InputStatus::Entity)
                userInput().message(QStringLiteral("Nie wskazano obiektu w tym miejscu"));
            return std::nullopt;
        }
        // For a kind without vertices this is an empty list, which the caller still receives as a
        // successful pick.
        picked = vertices(*entity);
    } else {
        const InputAnswer first =
            userInput().getPoint(QStringLiteral("Wskaż pierwszy narożnik prostokąta"));
        if (first.status != InputStatus::Point)
            return std::nullopt;
        const InputAnswer second = userInput().getCorner(
            QStringLiteral("Wskaż przeciwległy narożnik prostokąta"), first.point);
        if (second.status != InputStatus::Point)
            return std::nullopt;
        const Point3 a = first.point;
        const Point3 b = second.point;
        // Corners (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3). The two derived corners take
        // the depth of the first click.
        picked = {a, {b.x, a.y, a.z}, b, {a.x, b.y, a.z}};
    }
    for (Point3& p : picked)
        p = worldToView(p);
    return picked;
}

double TurboCadHost::defaultTextHeight() const
{
    // The variable is dereferenced without a test, so the drawing must hold TEXTSIZE.
    return groupReal(*drawing().variable(turbocadhost::kTextHeight));
}

void TurboCadHost::setDefaultTextHeight(double height)
{
    drawing().setVariable(turbocadhost::kTextHeight, GroupValue(height));
}

std::vector<Point3> TurboCadHost::vertices(const Entity& entity)
{
    switch (entity.kind()) {
    case EntityKind::Line: {
        const auto& line = entity.data<LineData>();
        return {line.start, line.end};
    }
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        std::vector<Point3> corners;
        for (const PolylineVertex& v : entity.data<PolylineData>().vertices)
            corners.push_back(v.point);
        return corners;
    }
    case EntityKind::Point: return {entity.data<PointData>().position};
    case EntityKind::Circle: return {entity.data<CircleData>().centre};
    case EntityKind::Arc: return {entity.data<ArcData>().centre};
    case EntityKind::Ellipse: {
        const auto& e = entity.data<EllipseData>();
        // The minor axis is the major one turned a quarter turn counter-clockwise in the XY plane
        // and scaled by the ratio: (4,0) with ratio 0.5 gives (0,2).
        const Point3 minor{-e.majorAxis.y * e.ratio, e.majorAxis.x * e.ratio, 0.0};
        return {e.centre, e.centre + e.majorAxis, e.centre + minor};
    }
    case EntityKind::Text: return {entity.data<TextData>().position};
    case EntityKind::MText: return {entity.data<MTextData>().position};
    case EntityKind::Insert: return {entity.data<InsertData>().position};
    // Other kinds have no vertices; callers get an empty list, not an error.
    default: return {};
    }
}

} // namespace cadhost::turbocad
