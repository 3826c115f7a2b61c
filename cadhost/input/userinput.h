#pragma once

#include "cadhost/drawing/geometry.h"
#include "cadhost/drawing/handle.h"

#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include <optional>
#include <vector>

namespace cadhost {

class Drawing;

// What a command asks the person for.
enum class InputKind {
    Point,  // a point (a click, or typed coordinates)
    Corner, // the opposite corner of a rectangle from a base point
    Entity, // an entity with the point it was picked at
    Text,   // a typed text or keyword
};

struct InputRequest
{
    InputKind kind = InputKind::Point;
    QString prompt;
    std::optional<Point3> basePoint;  // rubber band from here; "@dx,dy" is relative to it
    QStringList keywords;             // typed words that answer instead of a point or pick
    bool allowSpaces = false;         // a text answer may hold blanks (else a blank ends it)
    const Drawing* drawing = nullptr; // where an entity is picked
    std::vector<Handle> highlighted;  // selected so far: shown highlighted
    std::vector<Point3> placed;       // vertices placed so far of what is drawn: shown joined
};

enum class InputStatus {
    Point,  // point holds the answer
    Entity, // entity and point (the pick point); entity 0 when the pick hit nothing
    Text,   // text holds a typed text or keyword
    Enter,  // Enter (or a right click) without anything
    Cancel, // Esc
};

struct InputAnswer
{
    InputStatus status = InputStatus::Cancel;
    Point3 point;
    Handle entity = 0;
    QString text;
    Qt::KeyboardModifiers held; // the keys held down at a click (Shift, Ctrl)

    static InputAnswer atPoint(Point3 p) { return {InputStatus::Point, p, 0, {}, {}}; }
    static InputAnswer picked(Handle h, Point3 p) { return {InputStatus::Entity, p, h, {}, {}}; }
    static InputAnswer typed(const QString& t) { return {InputStatus::Text, {}, 0, t, {}}; }
    static InputAnswer enter() { return {InputStatus::Enter, {}, 0, {}, {}}; }
    static InputAnswer cancel() { return {InputStatus::Cancel, {}, 0, {}, {}}; }
};

// The person at the CAD, as the command processors see them: asked inside the call that
// needs the answer, which returns when the answer is there. The drawing window and the
// scripted user of the tests implement it.
class UserInput
{
public:
    virtual ~UserInput() = default;

    virtual InputAnswer ask(const InputRequest& request) = 0;
    // A line of the command history / prompt area (Utility.Prompt, princ, ShowPrompt).
    virtual void message(const QString& text) = 0;
    // The value of an expression typed while no command runs, as the command history shows it.
    virtual void valueShown(const QString& printed) { message(printed); }
    // A line by which the CAD refuses what it was given: an unknown command or key-in, a value
    // or name it does not take, a LISP or macro error. Shown as any other line.
    virtual void error(const QString& text) { message(text); }

    InputAnswer getPoint(const QString& prompt, std::optional<Point3> base = std::nullopt,
                         const QStringList& keywords = {});
    InputAnswer getCorner(const QString& prompt, Point3 base);
    InputAnswer getEntity(const QString& prompt, const Drawing& drawing,
                          const QStringList& keywords = {});
    InputAnswer getText(const QString& prompt, bool allowSpaces = false);
};

// What a typed line answers: for point and corner requests coordinates "x,y[,z]" or
// "@dx,dy[,dz]" (from the base point) give a point, an empty line Enter, anything else a
// text (a keyword); for other requests an empty line is Enter and the rest a text.
InputAnswer interpretTyped(const InputRequest& request, const QString& typed);
// The point of typed coordinates "x,y[,z]" (z 0 when left out); none unless they are two or three
// finite numbers.
std::optional<Point3> pointFromCoordinates(const QString& text);

} // namespace cadhost
