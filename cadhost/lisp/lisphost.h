#pragma once

#include "cadhost/drawing/geometry.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/input/userinput.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class AutoObject;
}

namespace cadhost {
class Drawing;
}

namespace cadhost::lisp {

// One argument of LISP's command function as the command processor takes it: a typed word,
// a point, an entity (with the point it was picked at, when entsel gave it), a selection set
// or pause (the person answers that prompt).
struct CommandArgument
{
    enum class Kind { Text, Point, Entity, Selection, Pause };

    Kind kind = Kind::Text;
    QString text;
    Point3 point;
    bool hasPoint = false; // an entity given with its pick point
    Handle entity = 0;
    std::vector<Handle> selection;
};

// What LISP needs of the CAD around it: the person's input (from typed text first where the
// CAD has a command line), the command line's history, the command processor and the
// automation model. Each interpreter is bound to one drawing besides.
class LispHost
{
public:
    virtual ~LispHost() = default;

    virtual InputAnswer ask(const InputRequest& request) = 0;
    // The "select objects" dialogue; nothing when the person cancelled it.
    virtual std::optional<std::vector<Handle>> selectObjects(const Drawing& drawing,
                                                             const QString& prompt) = 0;
    virtual void message(const QString& line) = 0;
    // An error no *error* handler of the LISP dealt with; shown as a message.
    virtual void error(const QString& line) { message(line); }
    // LISP's command function; false when the CAD has no command processor.
    virtual bool command(const std::vector<CommandArgument>& arguments) = 0;
    // The automation application for the vlax and vla functions; null when there is none.
    virtual std::shared_ptr<platform::AutoObject> application() = 0;
};

} // namespace cadhost::lisp
