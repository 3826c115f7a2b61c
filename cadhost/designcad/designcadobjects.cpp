/*
 * Exposes the host to automation callers as a tree of small objects: the application hands out the
 * document, and the document hands out command, point, selection and entity objects. They keep no
 * drawing state of their own. Handlers resolve the link with programOf and work on the host, where
 * points and text gather under the command's name until Draw uses them up. The identity's object
 * model decides how many arguments a point or a box takes, and a picked point or a box goes back
 * to the caller through those same arguments.
 */
#include "cadhost/designcad/designcadobjects.h"

#include "cadhost/acad/acadvalues.h"
#include "cadhost/drawing/drawing.h"

namespace cadhost::designcad {

using platform::AutoArgs;
using platform::AutoValue;

namespace designcadobjects {

// The one place that turns the identity into a coordinate count; reading, writing and checking
// arguments all depend on it.
int coordinates(const DesignCadHost& host)
{
    return host.identity().newerObjectModel ? 3 : 2;
}

// The arguments of a point, exactly as many as the model takes.
Point3 pointOf(const DesignCadHost& host, const AutoArgs& a)
{
    const int n = coordinates(host);
    // The count must match exactly: in the newer model two arguments are refused, not filled up
    // with z = 0. The check has to come before a[0] to a[2] are read.
    if (static_cast<int>(a.size()) != n)
        raiseBadArgument(QStringLiteral("Punkt ma %1 współrzędne, podano %2").arg(n).arg(a.size()));
    return {a[0].toDouble(), a[1].toDouble(), n == 3 ? a[2].toDouble() : 0.0};
}

// Writes from argument first on. In the older model z is dropped and no third argument is touched.
void writePoint(const DesignCadHost& host, AutoArgs& a, std::size_t first, Point3 p)
{
    setArgument(a, first, AutoValue(p.x));
    setArgument(a, first + 1, AutoValue(p.y));
    if (coordinates(host) == 3)
        setArgument(a, first + 2, AutoValue(p.z));
}

// The box into the arguments: minimum, then maximum; true when there is one.
bool writeBox(const DesignCadHost& host, AutoArgs& a, const BoundingBox& box)
{
    const int n = coordinates(host);
    if (static_cast<int>(a.size()) != 2 * n)
        raiseBadArgument(
            QStringLiteral("Prostokąt ma %1 współrzędnych, podano %2").arg(2 * n).arg(a.size()));
    writePoint(host, a, 0, box.isEmpty() ? Point3() : box.min());
    // The maximum starts right after the minimum: arguments 3 to 5 in the newer model, 2 and 3 in
    // the older. An empty box writes a default point for both corners, so the caller must go by
    // the returned false, not by the numbers.
    writePoint(host, a, std::size_t(n), box.isEmpty() ? Point3() : box.max());
    return !box.isEmpty();
}

// The person's points: Prompt shows what GetUserPoint asks.
class UserPoints : public platform::AutoObject
{
public:
    explicit UserPoints(DesignCadLink link)
        : AutoObject(QStringLiteral("CmdPoints"))
    {
        addMethod(QStringLiteral("Prompt"), [link](AutoArgs& a) {
            programOf(link).setPointPrompt(argument(a, 0).toText());
            return AutoValue();
        });
        addMethod(QStringLiteral("GetUserPoint"), [link](AutoArgs& a) {
            DesignCadHost& host = programOf(link);
            // Called for its count check alone, so that a wrong call fails before the person is
            // asked for a point.
            pointOf(host, a); // as many arguments as the model takes
            const std::optional<Point3> point = host.getUserPoint();
            // Without a point the arguments keep what the caller passed in, and the call returns
            // false.
            if (point)
                writePoint(host, a, 0, *point);
            return AutoValue(point.has_value());
        });
    }
};

// A command's points.
class CommandPoints : public platform::AutoObject
{
public:
    CommandPoints(DesignCadLink link, const QString& command)
        : AutoObject(QStringLiteral("CmdPoints"))
    {
        addMethod(QStringLiteral("SetCommandPoint"), [link, command](AutoArgs& a) {
            DesignCadHost& host = programOf(link);
            // The points are kept in the host in call order, so another CmdPoints object of the
            // same command adds to the same list.
            host.commandInput(command).points.push_back(pointOf(host, a));
            return AutoValue();
        });
    }
};

class Selection : public platform::AutoObject
{
public:
    explicit Selection(DesignCadLink link)
        : AutoObject(QStringLiteral("Selection"))
    {
        addMethod(QStringLiteral("GetBoundingBox"), [link](AutoArgs& a) {
            const DesignCadHost& host = programOf(link);
            return AutoValue(writeBox(host, a, host.selectionBounds()));
        });
    }
};

} // namespace designcadobjects

ApplicationObject::ApplicationObject(DesignCadLink link)
    : AutoObject(QStringLiteral("Application"))
    , m_link(std::move(link))
{
    addProperty(QStringLiteral("ProgramVersion"),
                [this] { return AutoValue(programOf(m_link).identity().programVersion); });
    addProperty(QStringLiteral("ActiveDocument"), [this] {
        // The result is not used: the link is resolved here so that a failure shows on this read
        // and not on the first use of the new object.
        programOf(m_link);
        return AutoValue(std::make_shared<DocumentObject>(m_link));
    });
}

DocumentObject::DocumentObject(DesignCadLink link)
    : AutoObject(QStringLiteral("Document"))
    , m_link(std::move(link))
{
    addProperty(
        QStringLiteral("SilentMode"), [this] { return AutoValue(programOf(m_link).silentMode()); },
        [this](const AutoValue& v) { programOf(m_link).setSilentMode(v.toBool()); });
    for (const char* command : {"Line", "PointMark", "Text"}) {
        // Capturing the bare pointer is enough, since it points to a string literal, which lives
        // as long as the program.
        addProperty(QString::fromLatin1(command), [this, command] {
            programOf(m_link);
            return AutoValue(std::make_shared<CommandObject>(m_link, QString::fromLatin1(command)));
        });
    }
    addProperty(QStringLiteral("CmdPoints"), [this] {
        programOf(m_link);
        return AutoValue(std::make_shared<designcadobjects::UserPoints>(m_link));
    });
    addProperty(QStringLiteral("Selection"), [this] {
        programOf(m_link);
        return AutoValue(std::make_shared<designcadobjects::Selection>(m_link));
    });
    addProperty(QStringLiteral("Entities"), [this] {
        programOf(m_link);
        return AutoValue(std::make_shared<EntitiesObject>(m_link));
    });
    // Decided once, when the document object is made: in the older model the method is not
    // registered at all.
    if (programOf(m_link).identity().newerObjectModel) {
        addMethod(QStringLiteral("DrawingBoundingBox"), [this](AutoArgs& a) {
            const DesignCadHost& host = programOf(m_link);
            return AutoValue(designcadobjects::writeBox(host, a, host.drawingBounds()));
        });
    }
}

CommandObject::CommandObject(DesignCadLink link, const QString& command)
    : AutoObject(QStringLiteral("Command"))
    , m_link(std::move(link))
    , m_command(command)
{
    addProperty(QStringLiteral("CmdPoints"), [this] {
        programOf(m_link);
        return AutoValue(std::make_shared<designcadobjects::CommandPoints>(m_link, m_command));
    });
    // Arguments are ignored. Points and text have to be set again before the next Draw, because
    // drawing uses them up.
    addMethod(QStringLiteral("Draw"),
              [this](AutoArgs&) { return AutoValue(programOf(m_link).drawCommand(m_command)); });
    if (command == QLatin1String("Text")) {
        addProperty(
            QStringLiteral("Text"),
            [this] { return AutoValue(programOf(m_link).commandInput(m_command).text); },
            [this](const AutoValue& v) {
                programOf(m_link).commandInput(m_command).text = v.toText();
            });
    }
}

EntitiesObject::EntitiesObject(DesignCadLink link)
    : AutoObject(QStringLiteral("Entities"))
{
    // Counts model space alone; entities of paper space and of other blocks are not included.
    addProperty(QStringLiteral("Count"),
                [link] { return AutoValue(programOf(link).drawing().modelSpace().count()); });
}

} // namespace cadhost::designcad
