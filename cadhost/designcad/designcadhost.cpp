/*
 * Runs the shared CAD program under a DesignCAD identity and carries out its drawing commands.
 * Points and text for a command are kept under its name in m_commands until drawCommand takes
 * them, checks them, asks for confirmation unless silent, and adds the entities. The remaining
 * methods ask the person for a point and measure the selection or the whole drawing.
 */
#include "cadhost/designcad/designcadhost.h"

#include "cadhost/acad/acadvalues.h"
#include "cadhost/designcad/designcadobjects.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/input/userinput.h"
#include "cadhost/window/designcadwindow.h"

namespace cadhost::designcad {

namespace designcadhost {

// A name other than Line and PointMark counts as text, as in the last branch of drawCommand, so a
// new command has to be added in both places.
QString commandTitle(const QString& command)
{
    if (command == QLatin1String("Line"))
        return QStringLiteral("Linia");
    if (command == QLatin1String("PointMark"))
        return QStringLiteral("Znacznik punktu");
    return QStringLiteral("Tekst");
}

} // namespace designcadhost

DesignCadIdentity DesignCadIdentity::express(const QString& version)
{
    DesignCadIdentity identity;
    identity.name = QStringLiteral("DesignCAD Express");
    identity.programVersion = version;
    identity.windowClass = QStringLiteral("DesignCADExpress16");
    identity.progIds = {QStringLiteral("DesignCADExpress.Application")};
    identity.newerObjectModel = true;
    return identity;
}

DesignCadIdentity DesignCadIdentity::threeDMax(const QString& version)
{
    DesignCadIdentity identity;
    identity.name = QStringLiteral("DesignCAD 3D MAX");
    identity.programVersion = version;
    identity.windowClass = QStringLiteral("DesignCAD3DMAX16");
    identity.progIds = {QStringLiteral("DesignCAD.Application")};
    identity.newerObjectModel = false;
    return identity;
}

DesignCadHost::DesignCadHost(DesignCadIdentity identity, QObject* parent)
    : CadProgram(std::make_unique<DesignCadWindow>(), QStringLiteral("Rysunek1.dc"), parent)
    , m_identity(std::move(identity))
{
    run(m_identity.windowClass, caption(), m_identity.progIds,
        std::make_shared<ApplicationObject>(DesignCadLink(self())));
}

QString DesignCadHost::caption() const
{
    return QStringLiteral("%1 - [%2]").arg(m_identity.name, drawing().name());
}

// Answers false only when the person cancels; missing points or text raise an error instead.
bool DesignCadHost::drawCommand(const QString& command)
{
    // Takes the collected input and leaves an empty one behind before anything is checked, so a
    // failed or cancelled command does not pass its points on to the next run.
    const CommandInput input = std::exchange(m_commands[command], CommandInput());
    const QString title = designcadhost::commandTitle(command);
    // This minimum is what lets the code below use points[0], points[1] and front() without
    // further tests.
    const std::size_t needed = command == QLatin1String("Line") ? 2 : 1;
    if (input.points.size() < needed)
        raiseFailed(QStringLiteral("%1: za mało punktów").arg(title));
    if (command == QLatin1String("Text") && input.text.isEmpty())
        raiseFailed(QStringLiteral("Tekst: brak tekstu"));
    if (!m_silent) {
        const InputAnswer options = userInput().getText(
            title + QStringLiteral(" – opcje polecenia (Enter: OK, Esc: Anuluj)"));
        // Only a cancel stops the command. Another answer goes on to draw, and text typed here is
        // not used.
        if (options.status == InputStatus::Cancel) {
            userInput().message(QStringLiteral("Polecenie przerwane"));
            return false;
        }
    }
    if (command == QLatin1String("Line")) {
        // Two points make a plain line; three or more make one 3D polyline, not a row of separate
        // lines.
        addEntity(input.points.size() == 2
                      ? Entity::line(input.points[0], input.points[1])
                      : Entity::polyline(EntityKind::Polyline3d, input.points));
    } else if (command == QLatin1String("PointMark")) {
        // Each point becomes an entity of its own, so three points give three marks.
        for (const Point3& p : input.points)
            addEntity(Entity::point(p));
    } else {
        // The text is placed at the first point and further points are ignored.
        addEntity(Entity::text(input.text, input.points.front(), 0.0));
    }
    return true;
}

std::optional<Point3> DesignCadHost::getUserPoint()
{
    const InputAnswer answer = userInput().getPoint(
        m_pointPrompt.isEmpty() ? QStringLiteral("Wskaż punkt") : m_pointPrompt);
    // Any answer but a point, a cancel included, comes back as nothing.
    if (answer.status != InputStatus::Point)
        return std::nullopt;
    return answer.point;
}

// Joins the boxes of the selected entities; with nothing selected the box is returned as
// constructed. Each selected handle must still have its entity, because the lookup is
// dereferenced.
BoundingBox DesignCadHost::selectionBounds() const
{
    BoundingBox box;
    for (const Handle h : selection())
        box.add(entityBounds(*drawing().entity(h), &drawing()));
    return box;
}

BoundingBox DesignCadHost::drawingBounds() const
{
    return drawing().extents();
}

} // namespace cadhost::designcad
