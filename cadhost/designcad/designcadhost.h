#pragma once

#include "cadhost/program/cadprogram.h"

#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace cadhost::designcad {

// Who the program says it is. Plain data: a test changes the field it needs.
struct DesignCadIdentity
{
    QString name;
    QString programVersion; // Application.ProgramVersion
    QString windowClass;
    QStringList progIds;
    // The newer object model: the document's DrawingBoundingBox, and points given and asked
    // with x, y and z. The older one has no DrawingBoundingBox and takes x and y only.
    bool newerObjectModel = true;

    // The Express edition, of the newer model; DesignCAD 3D MAX of the older one.
    static DesignCadIdentity express(const QString& version = QStringLiteral("16.2"));
    static DesignCadIdentity threeDMax(const QString& version = QStringLiteral("16.1"));
};

// The points a command object of the document (Line, PointMark, Text) was given, and its text.
struct CommandInput
{
    std::vector<Point3> points;
    QString text;
};

// The CAD in its DesignCAD personality over the shared drawing database: one drawing, its
// window of the identity's class and the automation object model registered under the
// identity's ProgID, for as long as the host lives. The program drives it through the active
// document: its command objects, which draw the points set on them, the user-point requests,
// the selection's and the drawing's bounding boxes. Outside silent mode a command shows its
// options to the person before it draws.
//
//     DesignCadHost cad(DesignCadIdentity::express());
//     cad.setUserInput(&scriptedUser);      // tests; the window otherwise
class DesignCadHost : public CadProgram
{
    Q_OBJECT
public:
    explicit DesignCadHost(DesignCadIdentity identity = DesignCadIdentity::express(),
                           QObject* parent = nullptr);

    const DesignCadIdentity& identity() const { return m_identity; }
    QString caption() const;

    bool silentMode() const { return m_silent; }
    void setSilentMode(bool silent) { m_silent = silent; }

    // A command's input so far ("Line", "PointMark", "Text").
    CommandInput& commandInput(const QString& command) { return m_commands[command]; }
    // Draws the command with its input, which is used up; false when the person closed the
    // options with Esc. Raises AutomationError (Failed) when the input does not make the
    // element.
    bool drawCommand(const QString& command);

    // What CmdPoints.Prompt set: shown when a point is asked.
    void setPointPrompt(const QString& prompt) { m_pointPrompt = prompt; }
    std::optional<Point3> getUserPoint();

    // The bounding boxes of the selected entities together and of the drawing; empty boxes
    // when there is nothing.
    BoundingBox selectionBounds() const;
    BoundingBox drawingBounds() const;

private:
    DesignCadIdentity m_identity;
    bool m_silent = false;
    std::map<QString, CommandInput> m_commands;
    QString m_pointPrompt;
};

using DesignCadLink = ProgramLink<DesignCadHost>;

} // namespace cadhost::designcad

namespace cadhost {
using designcad::DesignCadHost;
using designcad::DesignCadIdentity;
} // namespace cadhost
