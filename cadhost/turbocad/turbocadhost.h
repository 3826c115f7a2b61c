#pragma once

#include "cadhost/program/cadprogram.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace cadhost::turbocad {

// Who the program says it is. Plain data: a test changes the field it needs.
struct TurboCadIdentity
{
    QString name;
    QString version; // Application.Version
    QString windowClass;
    QStringList progIds;

    static TurboCadIdentity professional(const QString& version = QStringLiteral("21.2"));
    int majorVersion() const;
};

// What PickInteractive is asked to pick.
enum class PickMode { Graphic = 0, Rectangle = 1 };

// The CAD in its TurboCAD personality over the shared drawing database: one drawing
// ("Rysunek1.tcw"), its window titled "TurboCAD ..." and the automation object model
// registered as "TurboCAD.Application" for as long as the host lives. The program drives it
// only through the object model: the application's active drawing with its graphics, blocks,
// properties, active view and the interactive pick.
//
//     TurboCadHost cad;
//     cad.setUserInput(&scriptedUser);      // tests; the window otherwise
//     ... ActiveObjects::instance().getActiveObject("TurboCAD.Application") ...
class TurboCadHost : public CadProgram
{
    Q_OBJECT
public:
    explicit TurboCadHost(TurboCadIdentity identity = TurboCadIdentity::professional(),
                          QObject* parent = nullptr);

    const TurboCadIdentity& identity() const { return m_identity; }
    QString caption() const;

    // The active view's own coordinates: the origin at the view's centre, 1000 units to its
    // height.
    Point3 worldToView(Point3 world) const;
    Point3 viewToWorld(Point3 view) const;

    // The person picks a graphic (its vertices), or clicks the two corners of a rectangle (its
    // four corners from the first, the opposite one third); in view coordinates. Nothing when
    // the person cancels or the click hits no graphic.
    std::optional<std::vector<Point3>> pickInteractive(PickMode mode);

    // The drawing's default text height (its property 283).
    double defaultTextHeight() const;
    void setDefaultTextHeight(double height);

    // The vertices of a graphic as the program gives them: the ends of a line, the corners of
    // a polyline, the insertion point of a dot, text or block, the centre and the two axis
    // ends of an ellipse, the centre of a circle or arc.
    static std::vector<Point3> vertices(const Entity& entity);

private:
    TurboCadIdentity m_identity;
};

using TurboCadLink = ProgramLink<TurboCadHost>;

} // namespace cadhost::turbocad

namespace cadhost {
using turbocad::TurboCadHost;
using turbocad::TurboCadIdentity;
} // namespace cadhost
