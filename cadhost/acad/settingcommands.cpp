/*
 * Runs the colour and undo commands as coroutines: each suspends at co_await until its prompt has
 * a reply, then acts on the context's drawing. The colour command stores its result in a drawing
 * variable, while the undo command maps the reply to one of the drawing's undo calls. Problems go
 * back to the person through the context.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/drawing/drawing.h"

namespace cadhost {

// -COLOR: the colour of new entities (CECOLOR).
CommandRoutine colorCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Reply r = co_await ask(Prompt::name(
        QStringLiteral("Podaj domyślny kolor obiektów <%1>:").arg(shownColor(d.currentColor()))));
    // Enter comes back as another type and leaves the colour unchanged.
    if (!r.is(Reply::Type::Text)) {
        co_return;
    }
    const auto color = readColor(r.text);
    const QString value = !color                      ? QString()
                          : *color == Colors::ByLayer ? QStringLiteral("BYLAYER")
                          : *color == Colors::ByBlock ? QStringLiteral("BYBLOCK")
                                                      : QString::number(*color);
    // An empty value stands for a colour that could not be read. It is tested first, so
    // setVariable is not called with it.
    if (value.isEmpty() ||
        d.setVariable(QStringLiteral("CECOLOR"), value) != SetVariableResult::Done) {
        c.error(QStringLiteral("Nieprawidłowy kolor „%1”.").arg(r.text));
    }
}

// UNDO: a number of steps, or the options BEgin (Group), End, Mark and Back.
CommandRoutine undoCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    // Capitals keep the options apart: "B" gives Back, because BEgin needs at least "BE", and "K"
    // gives End through its local name.
    const Reply r = co_await ask(
        Prompt::integer(QStringLiteral("Podaj liczbę operacji do cofnięcia lub "
                                       "[Auto/Sterowanie/POczątek/Koniec/Znacznik/Wstecz] <1>:"),
                        keywords(Keyword{QStringLiteral("Auto"), QStringLiteral("Auto")},
                                 Keyword{QStringLiteral("Control"), QStringLiteral("Sterowanie")},
                                 Keyword{QStringLiteral("BEgin"), QStringLiteral("POczątek")},
                                 Keyword{QStringLiteral("Group"), QStringLiteral("Grupa")},
                                 Keyword{QStringLiteral("End"), QStringLiteral("Koniec")},
                                 Keyword{QStringLiteral("Mark"), QStringLiteral("Znacznik")},
                                 Keyword{QStringLiteral("Back"), QStringLiteral("Wstecz")})));
    if (r.isKeyword(QStringLiteral("BEgin")) || r.isKeyword(QStringLiteral("Group"))) {
        d.undoBeginGroup();
    } else if (r.isKeyword(QStringLiteral("End"))) {
        d.undoEndGroup();
    } else if (r.isKeyword(QStringLiteral("Mark"))) {
        d.undoMark();
    } else if (r.isKeyword(QStringLiteral("Back"))) {
        if (!d.undoBack()) {
            c.message(QStringLiteral("Nie ma nic do cofnięcia."));
        }
    } else if (r.isKeyword(QStringLiteral("Auto")) || r.isKeyword(QStringLiteral("Control"))) {
        // The second prompt takes up the option that follows; its reply is dropped.
        co_await ask(Prompt::name(QStringLiteral("Podaj opcję:"))); // kept as it is
    } else {
        // Enter undoes one step, the default shown in the prompt. Zero or a negative number does
        // nothing.
        const int steps = r.is(Reply::Type::Number) ? static_cast<int>(r.number) : 1;
        if (steps > 0) {
            d.undo(steps);
        }
    }
}

} // namespace cadhost
