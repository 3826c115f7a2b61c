#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/drawing/drawing.h"

namespace cadhost {

// -PAN: the view moves so that the base point comes under the second; Enter at the second point
// takes the first as the displacement. (A person pans in real time with the middle button.)
CommandRoutine panCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Reply base =
        co_await ask(Prompt::point(QStringLiteral("Określ punkt bazowy lub przemieszczenie:")));
    if (!base.is(Reply::Type::Point)) {
        co_return;
    }
    const Reply second =
        co_await ask(Prompt::point(QStringLiteral("Określ drugi punkt:"), {}, base.point));
    Point3 by;
    if (second.is(Reply::Type::Point)) {
        by = second.point - base.point;
    } else if (second.is(Reply::Type::Enter)) {
        by = base.point;
    } else {
        co_return;
    }
    c.line().rememberView(d);
    View view = d.view();
    view.centre = view.centre - by;
    d.setView(view);
}

} // namespace cadhost
