/*
 * Runs the shared CAD program under a Corel identity, which supplies the window title, the window
 * class and the ProgIDs. The constructor sets the first view and then starts the program with an
 * ApplicationObject, through which callers reach the drawing. Shapes, the selection and the
 * person's clicks go through the base program; the methods here turn them into the forms the
 * object model answers with.
 */
#include "cadhost/corel/corelhost.h"

#include "cadhost/corel/corelobjects.h"
#include "cadhost/input/userinput.h"
#include "cadhost/window/corelwindow.h"

namespace cadhost::corel {

CorelIdentity CorelIdentity::draw(const QString& edition)
{
    static const std::pair<const char*, int> kVersions[] = {
        {"12", 12}, {"X3", 13}, {"X4", 14}, {"X5", 15}};
    // An unknown edition keeps version 15, though the title still shows the text given. "X4" gives
    // the class "CorelDRAW 14.0" and the ProgID "CorelDRAW.Application.14".
    int version = 15;
    for (const auto& [name, number] : kVersions) {
        if (edition == QLatin1String(name))
            version = number;
    }
    CorelIdentity identity;
    identity.title = QStringLiteral("CorelDRAW ") + edition;
    identity.windowClass = QStringLiteral("CorelDRAW %1.0").arg(version);
    identity.progIds = {QStringLiteral("CorelDRAW.Application.%1").arg(version),
                        QStringLiteral("CorelDRAW.Application")};
    identity.documentClicks = version >= 13;
    return identity;
}

CorelIdentity CorelIdentity::designer()
{
    CorelIdentity identity;
    identity.title = QStringLiteral("Corel DESIGNER X5");
    identity.windowClass = QStringLiteral("Corel DESIGNER 15.0");
    identity.progIds = {QStringLiteral("CorelDESIGNER.Application.15"),
                        QStringLiteral("CorelDESIGNER.Application")};
    return identity;
}

CorelHost::CorelHost(CorelIdentity identity, QObject* parent)
    : CadProgram(std::make_unique<CorelWindow>(), QStringLiteral("Grafika1"), parent)
    , m_identity(std::move(identity))
{
    // The page is what the window shows first.
    drawing().setView(
        {{m_identity.pageWidth / 2, m_identity.pageHeight / 2, 0.0}, m_identity.pageHeight * 1.1});
    // The identity must be set by now: the caption reads it, and so does the ApplicationObject
    // while it is being constructed.
    run(m_identity.windowClass, caption(), m_identity.progIds,
        std::make_shared<ApplicationObject>(CorelLink(self())));
}

QString CorelHost::caption() const
{
    return QStringLiteral("%1 - [%2]").arg(m_identity.title, drawing().name());
}

Handle CorelHost::addShape(Entity entity)
{
    const Handle shape = addEntity(std::move(entity));
    // Clearing first leaves the new shape as the whole selection, so activeShape answers it next.
    clearSelection();
    select(shape);
    return shape;
}

Handle CorelHost::activeShape() const
{
    const std::vector<Handle> selected = selection();
    return selected.empty() ? 0 : selected.front();
}

CorelClick CorelHost::getClick()
{
    const InputAnswer answer = userInput().getPoint(QStringLiteral("Kliknij punkt"));
    CorelClick click;
    if (answer.status == InputStatus::Point) {
        click.status = CorelClick::Status::Clicked;
        click.point = answer.point;
        // The keys add up as bits, so Shift and Ctrl together give 3.
        click.shift =
            (answer.held & Qt::ShiftModifier ? 1 : 0) | (answer.held & Qt::ControlModifier ? 2 : 0);
    }
    return click;
}

// Cancelling either click gives nothing, and the second is not requested after a failed first. The
// corners come back in the order clicked, not sorted into lower left and upper right.
std::optional<std::pair<Point3, Point3>> CorelHost::getArea()
{
    const InputAnswer first = userInput().getPoint(QStringLiteral("Kliknij narożnik obszaru"));
    if (first.status != InputStatus::Point)
        return std::nullopt;
    const InputAnswer second =
        userInput().getCorner(QStringLiteral("Kliknij przeciwległy narożnik obszaru"), first.point);
    if (second.status != InputStatus::Point)
        return std::nullopt;
    return std::make_pair(first.point, second.point);
}

} // namespace cadhost::corel
