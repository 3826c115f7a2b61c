/*
 * Draws a multiline in two stages. The first loop shows the current settings and accepts options
 * until a start point is given; the options are written to drawing variables at once, so they hold
 * even if no multiline follows. The second loop collects vertices with undo and closing, and an
 * entity is added only if at least two points remain.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/drawing/drawing.h"

namespace cadhost {

namespace {

const Keyword justificationKeyword{QStringLiteral("Justification"), QStringLiteral("Justowanie")};
const Keyword styleKeyword{QStringLiteral("STyle"), QStringLiteral("STyl")};

QString justificationName(qint64 j)
{
    // Any value other than 1 and 2 is shown as Góra, the name that belongs to 0.
    return j == 1   ? QStringLiteral("Zero")
           : j == 2 ? QStringLiteral("Dół")
                    : QStringLiteral("Góra");
}

} // namespace

// MLINE: the options set CMLJUST, CMLSCALE and CMLSTYLE, then the vertices.
CommandRoutine mlineCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    // Dereferences without a check, so it may only be used for variables the drawing is sure to
    // have.
    auto variable = [&d](const char* name) { return *d.variable(QString::fromLatin1(name)); };
    std::optional<Point3> first;
    while (!first) {
        // Stands inside the loop so that the line is shown again with the new values after each
        // option.
        c.message(QStringLiteral("Bieżące ustawienia: Justowanie = %1, Skala = %2, Styl = %3")
                      .arg(justificationName(groupInteger(variable("CMLJUST"))),
                           shownReal(groupReal(variable("CMLSCALE")), 2),
                           groupText(variable("CMLSTYLE")).toUpper()));
        const Reply r = co_await ask(
            Prompt::point(QStringLiteral("Określ punkt początkowy lub [Justowanie/Skala/STyl]:"),
                          keywords(justificationKeyword, scaleKeyword, styleKeyword)));
        if (r.is(Reply::Type::Point)) {
            first = r.point;
        } else if (r.isKeyword(justificationKeyword.global)) {
            const Reply j = co_await ask(Prompt::choice(
                QStringLiteral("Podaj typ justowania [Góra/Zero/Dół] <%1>:")
                    .arg(justificationName(groupInteger(variable("CMLJUST"))).toLower()),
                keywords(Keyword{QStringLiteral("Top"), QStringLiteral("Góra")},
                         Keyword{QStringLiteral("Zero"), QStringLiteral("Zero")},
                         Keyword{QStringLiteral("Bottom"), QStringLiteral("Dół")})));
            // Enter keeps the present justification.
            if (j.is(Reply::Type::Keyword)) {
                // These numbers must agree with justificationName: Top is 0, Zero is 1, Bottom is
                // 2.
                const qint64 value = j.isKeyword(QStringLiteral("Top"))    ? 0
                                     : j.isKeyword(QStringLiteral("Zero")) ? 1
                                                                           : 2;
                d.setVariable(QStringLiteral("CMLJUST"), value);
            }
        } else if (r.isKeyword(scaleKeyword.global)) {
            const Reply s = co_await ask(
                Prompt::number(QStringLiteral("Podaj skalę multilinii <%1>:")
                                   .arg(shownReal(groupReal(variable("CMLSCALE")), 2))));
            if (s.is(Reply::Type::Number)) {
                d.setVariable(QStringLiteral("CMLSCALE"), s.number);
            }
        } else if (r.isKeyword(styleKeyword.global)) {
            const Reply s =
                co_await ask(Prompt::name(QStringLiteral("Podaj nazwę stylu multilinii:"), true));
            // The lookup of the style is left to setVariable; a refused name is reported and the
            // loop asks again.
            if (s.is(Reply::Type::Text) &&
                d.setVariable(QStringLiteral("CMLSTYLE"), s.text) != SetVariableResult::Done) {
                c.error(QStringLiteral("Nie można znaleźć stylu multilinii „%1”.").arg(s.text));
            }
        } else {
            // Enter, or another reply not handled above, ends the command before anything is
            // drawn.
            co_return;
        }
    }
    std::vector<Point3> points{*first};
    bool closed = false;
    while (true) {
        // Closing takes three points, as with two the closing segment would run back over the only
        // one. Undo after the third point withdraws the option again.
        const bool closable = points.size() >= 3;
        const QString text = points.size() == 1 ? QStringLiteral("Określ następny punkt:")
                             : closable
                                 ? QStringLiteral("Określ następny punkt lub [Zamknij/Cofnij]:")
                                 : QStringLiteral("Określ następny punkt lub [Cofnij]:");
        const std::vector<Keyword> options =
            closable ? keywords(closeKeyword, undoKeyword) : keywords(undoKeyword);
        // The last point is passed along as the base for the next one.
        const Reply r = co_await ask(Prompt::point(text, options, points.back()));
        if (r.is(Reply::Type::Point)) {
            points.push_back(r.point);
        } else if (r.isKeyword(undoKeyword.global)) {
            // The start point cannot be undone, so points is never empty and back() stays valid.
            if (points.size() > 1) {
                points.pop_back();
            }
        } else {
            // Reached by Enter, Close and any other reply; only Close with enough points closes
            // the multiline.
            closed = r.isKeyword(closeKeyword.global) && closable;
            break;
        }
    }
    if (points.size() < 2) {
        co_return;
    }
    Entity e(EntityKind::MLine);
    // Justification, scale and style went into the variables above, so only the geometry is set
    // here.
    e.data<MLineData>().vertices = points;
    e.data<MLineData>().closed = closed;
    addNew(d, std::move(e));
}

} // namespace cadhost
