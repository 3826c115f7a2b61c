/*
 * Changes the drawing's view from a window, a factor, a centre, the extents or selected objects.
 * Each branch collects its answers first, then has the command line remember the current view and
 * only then sets the new one, so that Previous has something to return to. The height of the view
 * stands for the magnification: a smaller height shows things larger.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"

namespace cadhost {

// REGEN: the view is drawn from the database every time, so there is nothing to regenerate.
CommandRoutine regenCommand(CommandContext&)
{
    // Without a co_return the function would not be a coroutine and could not produce its
    // CommandRoutine.
    co_return;
}

// ZOOM: Window (also from a first point), Center, Extents, All, Previous, Scale and Object;
// Enter (the real-time zoom of a CAD) leaves the view.
CommandRoutine zoomCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Reply r = co_await ask(Prompt::point(
        QStringLiteral("Określ narożnik okna, podaj współczynnik skali (nX lub nXP) lub "
                       "[Wszystko/Środek/Dynamicznie/Zakres/Poprzedni/sKala/Okno/oBiekt] <czas "
                       "rzeczywisty>:"),
        keywords(Keyword{QStringLiteral("All"), QStringLiteral("Wszystko")},
                 Keyword{QStringLiteral("Center"), QStringLiteral("Środek")},
                 Keyword{QStringLiteral("Dynamic"), QStringLiteral("Dynamicznie")},
                 Keyword{QStringLiteral("Extents"), QStringLiteral("Zakres")},
                 Keyword{QStringLiteral("Previous"), QStringLiteral("Poprzedni")},
                 Keyword{QStringLiteral("Scale"), QStringLiteral("sKala")},
                 Keyword{QStringLiteral("Window"), QStringLiteral("Okno")},
                 Keyword{QStringLiteral("Object"), QStringLiteral("oBiekt")})));
    CommandLine& line = c.line();
    // A point given at the first prompt is already the first corner; the Window and Dynamic
    // keywords ask for it and then take the same path.
    if (r.is(Reply::Type::Point) || r.isKeyword(QStringLiteral("Window")) ||
        r.isKeyword(QStringLiteral("Dynamic"))) {
        Point3 first = r.point;
        if (!r.is(Reply::Type::Point)) {
            const Reply f =
                co_await ask(Prompt::point(QStringLiteral("Określ pierwszy narożnik:")));
            if (!f.is(Reply::Type::Point)) {
                co_return;
            }
            first = f.point;
        }
        const Reply second =
            co_await ask(Prompt::corner(QStringLiteral("Określ przeciwległy narożnik:"), first));
        if (second.is(Reply::Type::Point)) {
            // Remembered only once the second corner is known, so an abandoned window adds nothing
            // to the view history.
            line.rememberView(d);
            d.zoomWindow(first, second.point);
        }
    } else if (r.isKeyword(QStringLiteral("All")) || r.isKeyword(QStringLiteral("Extents"))) {
        line.rememberView(d);
        d.zoomExtents();
    } else if (r.isKeyword(QStringLiteral("Previous"))) {
        if (const auto view = line.previousView(d)) {
            d.setView(*view);
        } else {
            c.message(QStringLiteral("Brak poprzedniego widoku."));
        }
    } else if (r.isKeyword(QStringLiteral("Center"))) {
        const Reply centre = co_await ask(Prompt::point(QStringLiteral("Określ punkt środkowy:")));
        if (!centre.is(Reply::Type::Point)) {
            co_return;
        }
        // A copy: the drawing keeps its view until setView, and the old height can be offered as
        // the default.
        View view = d.view();
        const Reply h = co_await ask(
            Prompt::name(QStringLiteral("Podaj współczynnik powiększenia lub wysokość <%1>:")
                             .arg(shownReal(view.height))));
        if (h.is(Reply::Type::Text)) {
            const QString t = h.text.trimmed().toLower();
            // A trailing x makes the number a factor relative to the present view: with height
            // 100, "2x" gives 50, while "2" alone sets the height to 2. Text that is no number
            // above zero keeps the height, and only the centre moves.
            if (t.endsWith(QLatin1Char('x'))) {
                if (const auto f = readReal(t.chopped(1)); f && *f > 0.0) {
                    view.height /= *f;
                }
            } else if (const auto height = readReal(t); height && *height > 0.0) {
                view.height = *height;
            }
        }
        line.rememberView(d);
        view.centre = centre.point;
        d.setView(view);
    } else if (r.isKeyword(QStringLiteral("Scale"))) {
        const Reply s =
            co_await ask(Prompt::name(QStringLiteral("Podaj współczynnik skali (nX lub nXP):")));
        if (s.is(Reply::Type::Text)) {
            QString t = s.text.trimmed().toLower();
            // Dropping the p and then the x makes "2", "2x" and "2xp" the same factor: a height of
            // 100 becomes 50 for all three.
            t.remove(QLatin1Char('p'));
            if (t.endsWith(QLatin1Char('x'))) {
                t.chop(1);
            }
            // The test for a factor above zero guards the division below; anything else leaves
            // both the view and the history untouched.
            if (const auto f = readReal(t); f && *f > 0.0) {
                line.rememberView(d);
                View view = d.view();
                view.height /= *f;
                d.setView(view);
            }
        }
    } else if (r.isKeyword(QStringLiteral("Object"))) {
        ObjectSelection selection(d);
        while (selection.take(co_await ask(selection.prompt()))) {
        }
        // Grows over the bounds of the selected entities. With an empty selection it stays empty,
        // and neither the view nor the history changes.
        BoundingBox box;
        for (const Handle h : selection.handles()) {
            box.add(entityBounds(*d.entity(h), &d));
        }
        if (!box.isEmpty()) {
            line.rememberView(d);
            d.zoomWindow(box.min(), box.max());
        }
    }
}

} // namespace cadhost
