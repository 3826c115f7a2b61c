#pragma once

#include "cadhost/drawing/entity.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace cadhost::ustn {

class UstnHost;

// A command of the CAD that takes data points and resets: the element selection (the
// default command), the placement tools, the view and fence commands. Input reaches it
// from key-ins ("xy=", "reset"), from the input queue of the object model and from the
// person; it keeps its state between those calls, as the CAD's commands do.
class Tool
{
public:
    explicit Tool(UstnHost& host)
        : m_host(host)
    {
    }
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    virtual QString name() const = 0;   // the command text shown while it runs
    virtual QString prompt() const = 0; // what it asks for next
    virtual void dataPoint(Point3 point) = 0;
    // Back to the first step: an element under way is finished when it can be, else dropped.
    // False when the tool was at its first step already.
    virtual bool reset() = 0;
    // Another command takes over: what is under way is dropped, unless the tool keeps it (a
    // smartline is placed with the vertices it has).
    virtual void interrupt() {}
    // The text of text placements ("T," and the text editor).
    virtual void text(const QString& text) { static_cast<void>(text); }
    // A text placement that takes the text from the key-in: what is keyed in while it runs and
    // is no command becomes its text.
    virtual bool takesKeyinText() const { return false; }
    virtual bool isDefault() const { return false; }
    // View and modify commands end at a reset with nothing under way; placements go on.
    virtual bool endsOnIdleReset() const { return false; }
    // The vertices of an element the tool makes at its end (a line string, a shape): shown
    // joined while it is under way.
    virtual std::vector<Point3> placedSoFar() const { return {}; }
    // The last point given, for relative input and the rubber band.
    virtual std::optional<Point3> lastPoint() const { return std::nullopt; }
    // "UNDO" while an element is under way: its last point is taken back. False when none was.
    virtual bool undoPoint() { return false; }
    // "selview": a tool that works on the selection set takes it, as at an accepting data
    // point; false for the others.
    virtual bool acceptSelection() { return false; }
    // A command that has done its work asks for the default command (checked after each call).
    bool isFinished() const { return m_finished; }

protected:
    UstnHost& host() const { return m_host; }
    void finish() { m_finished = true; }

private:
    UstnHost& m_host;
    bool m_finished = false;
};

// A tool's new element with the active settings, added to the active model.
Handle addActiveElement(UstnHost& host, Entity entity);

// Tools that collect data points.
class PointsTool : public Tool
{
public:
    using Tool::Tool;
    std::optional<Point3> lastPoint() const override
    {
        return m_points.empty() ? std::nullopt : std::optional(m_points.back());
    }
    bool reset() override
    {
        const bool going = !m_points.empty();
        m_points.clear();
        return going;
    }

protected:
    // The vertex tools (line string, shape) take their last point back at "UNDO".
    bool takeBackPoint()
    {
        if (m_points.empty()) {
            return false;
        }
        m_points.pop_back();
        return true;
    }

    std::vector<Point3> m_points;
};

enum class TextPlacement { Free, Below, Above, On };

std::unique_ptr<Tool> makeSelectionTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceLineTool(UstnHost& host);
std::unique_ptr<Tool> makePlacePointTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceSmartlineTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceShapeTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceCurveTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceCircleTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceEllipseTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceArcTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceBlockTool(UstnHost& host, bool rotated);
std::unique_ptr<Tool> makePlaceFenceTool(UstnHost& host);
std::unique_ptr<Tool> makeWindowAreaTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceCellTool(UstnHost& host);
// Dialog text placements ask the person for the text (the text editor holds the default).
std::unique_ptr<Tool> makePlaceTextTool(UstnHost& host, TextPlacement placement, bool dialog);
std::unique_ptr<Tool> makeRotateTool(UstnHost& host);
std::unique_ptr<Tool> makePlaceLineStringTool(UstnHost& host);
// Deletes the selection at once (no tool: nullptr), else each element identified and accepted.
std::unique_ptr<Tool> makeDeleteTool(UstnHost& host);
std::unique_ptr<Tool> makeMoveTool(UstnHost& host, bool copy);
// "SCALE": by the active scale about a data point; "SCALE COPY" scales copies.
std::unique_ptr<Tool> makeScaleTool(UstnHost& host, bool copy);
// The active value "CHANGE COLOR", "CHANGE WEIGHT", "CHANGE LEVEL" and "CHANGE STYLE" give.
enum class ElementChange { Color, Weight, Level, Style };
// Changes the selection at once (no tool: nullptr), else each element the person identifies.
std::unique_ptr<Tool> makeChangeTool(UstnHost& host, ElementChange what);
// "CHANGE LINESTYLE SCALE": the line style scale of the selection, once a data point accepts
// it, else of each element the person identifies.
std::unique_ptr<Tool> makeChangeLineStyleScaleTool(UstnHost& host, double scale);
// "CHANGE ATTRIBUTES": the selection or each element identified takes the attributes its
// settings enable; "MODIFY TEXT": texts take the text settings its tool settings switch on.
std::unique_ptr<Tool> makeChangeAttributesTool(UstnHost& host);
std::unique_ptr<Tool> makeModifyTextTool(UstnHost& host);
enum class LevelSwitch { Off, On, Toggle };
std::unique_ptr<Tool> makeSetLevelsTool(UstnHost& host, LevelSwitch how, const QString& levels);
// "MOVE PARALLEL": an element moved, or copied, parallel through a data point.
std::unique_ptr<Tool> makeMoveParallelTool(UstnHost& host);
// "COPY PARALLEL KEYIN": copies at a keyed-in distance on the side of each data point.
std::unique_ptr<Tool> makeCopyParallelKeyinTool(UstnHost& host);
// "CREATE SHAPE": open elements identified in turn joined into one closed shape.
std::unique_ptr<Tool> makeCreateShapeTool(UstnHost& host);
// "CREATE REGION": the area around a data point, accepted by the next one, becomes a shape.
std::unique_ptr<Tool> makeCreateRegionTool(UstnHost& host);
// "MEASURE DISTANCE [POINTS]": the distance from each data point to the next, in the message
// field, until a reset.
std::unique_ptr<Tool> makeMeasureDistanceTool(UstnHost& host);

} // namespace cadhost::ustn

