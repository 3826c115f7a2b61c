#pragma once

#include "cadhost/program/cadprogram.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace cadhost::corel {

// Who the program says it is. Plain data: a test changes the field it needs.
struct CorelIdentity
{
    QString title; // the window title begins with it
    QString windowClass;
    QStringList progIds;
    // The document asks for the person's click and area itself (GetUserClick, GetUserArea);
    // the older programs ask for a click through CorelScript only.
    bool documentClicks = true;
    // The active page, in the document's units.
    double pageWidth = 8.268;
    double pageHeight = 11.693;

    // CorelDRAW of an edition: "12", "X3", "X4" or "X5".
    static CorelIdentity draw(const QString& edition = QStringLiteral("X5"));
    static CorelIdentity designer();
};

// The units CorelScript gives a click in: this many to the document's unit, from the page's
// centre.
inline constexpr double kCorelScriptUnits = 250000.0;

// What a click request answers: the point, or why there is none.
struct CorelClick
{
    enum class Status { Clicked = 0, Cancelled = 1 } status = Status::Cancelled;
    Point3 point;
    int shift = 0; // keys held: 1 Shift, 2 Ctrl
};

// The CAD in its Corel personality over the shared drawing database: one drawing of one
// page, its window titled by the identity ("CorelDRAW X5 - [Grafika1]") and the automation
// object model registered under the identity's ProgIDs, for as long as the host lives. The
// program drives it through the active document: shapes made on the active layer (a new shape
// is the one selected), the active shape, the active page and the person's clicks.
//
//     CorelHost cad(CorelIdentity::draw("X4"));
//     cad.setUserInput(&scriptedUser);      // tests; the window otherwise
class CorelHost : public CadProgram
{
    Q_OBJECT
public:
    explicit CorelHost(CorelIdentity identity = CorelIdentity::draw(), QObject* parent = nullptr);

    const CorelIdentity& identity() const { return m_identity; }
    QString caption() const;

    // A new shape, selected alone.
    Handle addShape(Entity entity);
    // The shape selected first; 0 when none is.
    Handle activeShape() const;

    CorelClick getClick();
    // Two clicks: the corners of an area.
    std::optional<std::pair<Point3, Point3>> getArea();

private:
    CorelIdentity m_identity;
};

using CorelLink = ProgramLink<CorelHost>;

} // namespace cadhost::corel

namespace cadhost {
using corel::CorelHost;
using corel::CorelIdentity;
} // namespace cadhost
