/*
 * Routines that work on entities already in the drawing: they gather handles, ask for the amounts
 * and then apply the change. The ObjectSelection loop repeats its prompt until take returns false.
 * MOVE, COPY, ROTATE, SCALE and CHANGE stop there if nothing was selected, and otherwise remember
 * the selection before they ask on. Geometry goes through transformAll, which alters entities in
 * place, or copyAll, which leaves the originals alone. OFFSET picks one object at a time instead
 * and gets the new shape from offsetEntity. Handles rather than pointers are kept across prompts,
 * since the drawing may change while a routine waits.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/acad/entityoffset.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"

#include <cmath>

namespace cadhost {

namespace {

void transformAll(Drawing& d, const std::vector<Handle>& handles, const Transform& t)
{
    for (const Handle h : handles) {
        d.modify(h, [&t](Entity& e) { transformEntity(e, t); });
    }
}

void copyAll(Drawing& d, const std::vector<Handle>& handles, const Transform& t)
{
    for (const Handle h : handles) {
        // Handles without an entity are passed over. The entity is copied before add, so the
        // pointer is not used once the drawing has changed.
        if (const Entity* e = d.entity(h)) {
            Entity copy = *e;
            // Cleared so that the copy does not enter the drawing under the handle of its source.
            copy.handle = 0;
            transformEntity(copy, t);
            d.add(std::move(copy));
        }
    }
}

std::optional<int> readLineweightWord(const QString& text)
{
    QString t = text.trimmed().toLower();
    // A leading "_" asks for the word's global (English) form, as at every keyword prompt.
    const bool global = t.startsWith(QLatin1Char('_'));
    // With the underscore only the English words count: "_bylayer" is read, "_jakwarstwa" is not.
    // Without it both languages work, and other text is tried as a weight in millimetres.
    if (global) {
        t = t.mid(1);
    }
    if (t == QLatin1String("bylayer") || (!global && t == QLatin1String("jakwarstwa"))) {
        return Lineweights::ByLayer;
    }
    if (t == QLatin1String("byblock") || (!global && t == QLatin1String("jakblok"))) {
        return Lineweights::ByBlock;
    }
    if (t == QLatin1String("default") || (!global && t == QStringLiteral("domyślna"))) {
        return Lineweights::Default;
    }
    if (global) {
        return std::nullopt; // a weight is no keyword
    }
    return readLineweightMillimetres(t);
}

} // namespace

CommandRoutine eraseCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    ObjectSelection selection(d);
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    for (const Handle h : selection.handles()) {
        d.erase(h);
    }
}

// SELECT only makes the selection, which later commands take as the previous one.
CommandRoutine selectCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    ObjectSelection selection(d);
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    // Runs for an empty selection too, whereas the commands below return before this call when
    // nothing is selected.
    selection.remember(d);
}

// MOVE moves the selection once; COPY places copies until Enter.
CommandRoutine moveCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const bool copy = c.name() == QLatin1String("COPY");
    ObjectSelection selection(d);
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    if (selection.isEmpty()) {
        co_return;
    }
    selection.remember(d);
    const Keyword displacement{QStringLiteral("Displacement"), QStringLiteral("Przemieszczenie")};
    const Reply base = co_await ask(Prompt::point(
        QStringLiteral("Określ punkt bazowy lub [Przemieszczenie] <Przemieszczenie>:"),
        keywords(displacement)));
    if (!base.is(Reply::Type::Point)) {
        if (!base.is(Reply::Type::Enter) && !base.isKeyword(displacement.global)) {
            co_return;
        }
        const Reply by =
            co_await ask(Prompt::point(QStringLiteral("Określ przemieszczenie <0,0,0>:")));
        if (by.is(Reply::Type::Point)) {
            // The point is read as a vector: 5,0 shifts the selection by 5 along x, whatever its
            // position.
            const Transform t = Transform::translation(by.point);
            copy ? copyAll(d, selection.handles(), t) : transformAll(d, selection.handles(), t);
        }
        co_return;
    }
    while (true) {
        const QString text =
            copy ? QStringLiteral("Określ drugi punkt lub <Zakończ>:")
                 : QStringLiteral(
                       "Określ drugi punkt lub <użyj pierwszego punktu jako przemieszczenia>:");
        const Reply to = co_await ask(Prompt::point(text, {}, base.point));
        if (!to.is(Reply::Type::Point)) {
            // Enter makes the base point itself the displacement: a base of 3,4 moves by 3 in x
            // and 4 in y. For COPY it ends the loop instead.
            if (!copy && to.is(Reply::Type::Enter)) {
                transformAll(d, selection.handles(), Transform::translation(base.point));
            }
            co_return;
        }
        const Transform t = Transform::translation(to.point - base.point);
        if (!copy) {
            transformAll(d, selection.handles(), t);
            co_return;
        }
        // The handles still name the originals and the base stays the same, so shifts do not add
        // up: from base 0,0 the points 5,0 and 8,0 give copies shifted by 5 and by 8, not by 13.
        copyAll(d, selection.handles(), t);
    }
}

// ROTATE and SCALE: the selection turned or scaled about a base point.
CommandRoutine rotateCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const bool rotate = c.name() == QLatin1String("ROTATE");
    ObjectSelection selection(d);
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    if (selection.isEmpty()) {
        co_return;
    }
    selection.remember(d);
    const Reply base = co_await ask(Prompt::point(QStringLiteral("Określ punkt bazowy:")));
    if (!base.is(Reply::Type::Point)) {
        co_return;
    }
    const Prompt amount =
        rotate
            ? Prompt::angle(QStringLiteral("Określ kąt obrotu <0>:"), base.point)
            : Prompt::distance(QStringLiteral("Określ współczynnik skali <1.0000>:"), base.point);
    const Reply a = co_await ask(amount);
    if (!a.is(Reply::Type::Number)) {
        co_return;
    }
    if (!rotate) {
        // A factor of zero would collapse the selection into the base point and a negative one
        // would mirror it through that point; both leave it as it is.
        if (a.number > 0.0) {
            transformAll(d, selection.handles(), Transform::scaling(a.number, base.point));
        }
        co_return;
    }
    // A typed angle is an amount of rotation: the angle base does not count.
    const double angleBase =
        a.text.isEmpty() ? 0.0 : groupReal(*d.variable(QStringLiteral("ANGBASE")));
    // A reply of 120° that came with text turns by 30° if ANGBASE is 90°; without text angleBase
    // is 0 and it turns by the full 120°.
    transformAll(d, selection.handles(), Transform::rotationZ(a.number - angleBase, base.point));
}

CommandRoutine offsetCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Keyword through{QStringLiteral("Through"), QStringLiteral("Przez")};
    const Keyword exit{QStringLiteral("eXit"), QStringLiteral("Zakończ")};
    const Reply r =
        co_await ask(Prompt::distance(QStringLiteral("Określ odległość odsunięcia lub [Przez]:"),
                                      std::nullopt, keywords(through)));
    const bool byPoint = r.isKeyword(through.global);
    // The distance must be positive because the side is found further down by trying it with both
    // signs. Through skips the test, as its distance is taken per object from the point.
    if (!byPoint && (!r.is(Reply::Type::Number) || r.number <= 0.0)) {
        co_return;
    }
    while (true) {
        const Reply picked = co_await ask(
            Prompt::entity(QStringLiteral("Wybierz obiekt do odsunięcia lub [Zakończ] <Zakończ>:"),
                           keywords(exit)));
        if (!picked.is(Reply::Type::Entity)) {
            co_return;
        }
        const Entity* e = d.entity(picked.entity);
        if (!e) {
            c.message(QStringLiteral("Nie wybrano obiektu."));
            continue;
        }
        const QString text =
            byPoint ? QStringLiteral("Określ punkt, przez który ma przechodzić odsunięcie:")
                    : QStringLiteral("Określ punkt po stronie odsunięcia:");
        const Reply side = co_await ask(Prompt::point(text));
        if (!side.is(Reply::Type::Point)) {
            co_return;
        }
        // Looked up again because the pointer from before the prompt may be stale: the drawing can
        // change while the routine waits.
        e = d.entity(picked.entity);
        if (!e) {
            co_return;
        }
        const double distance = byPoint ? distanceToEntity(*e, side.point, &d) : r.number;
        const auto left = offsetEntity(*e, distance);
        const auto right = offsetEntity(*e, -distance);
        // Both sides are made and the one nearer to the picked point wins. Circle of radius 5,
        // distance 2, point 1 from the centre: the radii 7 and 3 lie 6 and 2 away, so 3 is chosen.
        // If one side does not exist, the other is taken wherever the point lies; on a tie the
        // positive side stays.
        std::optional<Entity> chosen = left;
        if (!left || (right && distanceToEntity(*right, side.point, &d) <
                                   distanceToEntity(*left, side.point, &d))) {
            chosen = right;
        }
        if (!chosen) {
            c.message(QStringLiteral("Nie można odsunąć tego obiektu."));
            continue;
        }
        chosen->handle = 0;
        d.add(std::move(*chosen));
    }
}

// CHANGE with its Properties option: colour, elevation, layer, linetype, its scale,
// lineweight and thickness of the selection.
CommandRoutine changeCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    ObjectSelection selection(d);
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    if (selection.isEmpty()) {
        co_return;
    }
    selection.remember(d);
    const Keyword properties{QStringLiteral("Properties"), QStringLiteral("Właściwości")};
    const Reply r = co_await ask(Prompt::point(
        QStringLiteral("Określ punkt zmiany lub [Właściwości]:"), keywords(properties)));
    if (!r.isKeyword(properties.global)) {
        if (r.is(Reply::Type::Point)) {
            c.message(QStringLiteral("Zmiana przez punkt nie jest dostępna."));
        }
        co_return;
    }
    const std::vector<Keyword> which = {
        {QStringLiteral("Color"), QStringLiteral("Kolor")},
        {QStringLiteral("Elev"), QStringLiteral("Poziom")},
        {QStringLiteral("LAyer"), QStringLiteral("Warstwa")},
        {QStringLiteral("LType"), QStringLiteral("Rodzaj linii")},
        {QStringLiteral("ltScale"), QStringLiteral("Skala rodzaju linii")},
        {QStringLiteral("LWeight"), QStringLiteral("Szerokość linii")},
        {QStringLiteral("Thickness"), QStringLiteral("Grubość")},
    };
    // Takes the change as a function so that the branches below need not repeat the loop; their
    // lambdas hold the new value by copy.
    auto each = [&d, &selection](const std::function<void(Entity&)>& change) {
        for (const Handle h : selection.handles()) {
            d.modify(h, change);
        }
    };
    // Repeats until the answer is not a keyword, so several properties can be changed for one
    // selection. A missing or wrong value leads back to this question.
    while (true) {
        const Reply p = co_await ask(Prompt::choice(
            QStringLiteral("Podaj właściwość do zmiany [Kolor/Poziom/Warstwa/Rodzaj linii/Skala "
                           "rodzaju linii/Szerokość linii/Grubość]:"),
            which));
        if (!p.is(Reply::Type::Keyword)) {
            co_return;
        }
        if (p.isKeyword(QStringLiteral("Elev")) || p.isKeyword(QStringLiteral("ltScale")) ||
            p.isKeyword(QStringLiteral("Thickness"))) {
            const QString text = p.isKeyword(QStringLiteral("Elev"))
                                     ? QStringLiteral("Określ nowy poziom:")
                                     : QStringLiteral("Podaj nową wartość:");
            const Reply v = co_await ask(Prompt::distance(text, std::nullopt));
            if (!v.is(Reply::Type::Number)) {
                continue;
            }
            if (p.isKeyword(QStringLiteral("Elev"))) {
                each([&d, z = v.number](Entity& e) {
                    // The lowest z of the bounds is brought to the new level: an entity from z 2
                    // to 4 set to 5 moves by 3 and then spans 5 to 7. An entity with empty bounds
                    // has no lowest z and stays.
                    const BoundingBox box = entityBounds(e, &d);
                    if (!box.isEmpty()) {
                        transformEntity(e, Transform::translation({0.0, 0.0, z - box.min().z}));
                    }
                });
            } else if (p.isKeyword(QStringLiteral("Thickness"))) {
                each([t = v.number](Entity& e) { e.thickness = t; });
            } else if (v.number > 0.0) {
                // Left for ltScale, the one of the three that must be positive; zero or less
                // changes nothing and the question comes again.
                each([s = v.number](Entity& e) { e.linetypeScale = s; });
            }
            continue;
        }
        const Reply v = co_await ask(Prompt::name(QStringLiteral("Podaj nową wartość:"), true));
        if (!v.is(Reply::Type::Text)) {
            continue;
        }
        const QString value = v.text.trimmed();
        if (p.isKeyword(QStringLiteral("Color"))) {
            if (const auto color = readColor(value)) {
                each([color](Entity& e) { e.color = *color; });
            } else {
                c.error(QStringLiteral("Nieprawidłowy kolor „%1”.").arg(value));
            }
        } else if (p.isKeyword(QStringLiteral("LAyer"))) {
            if (const Layer* layer = d.layers().find(value)) {
                each([name = layer->name](Entity& e) { e.layer = name; });
            } else {
                c.error(QStringLiteral("Nie można znaleźć warstwy „%1”.").arg(value));
            }
        } else if (p.isKeyword(QStringLiteral("LType"))) {
            const Linetype* linetype = d.linetypes().find(value);
            // ByLayer and ByBlock count even if the table has no linetype of that name; the word
            // is then stored as typed.
            const bool byWord = value.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0 ||
                                value.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0;
            if (linetype || byWord) {
                each([name = linetype ? linetype->name : value](Entity& e) { e.linetype = name; });
            } else {
                c.error(QStringLiteral("Nie można znaleźć rodzaju linii „%1”.").arg(value));
            }
        } else if (const auto weight = readLineweightWord(value)) {
            // LWeight is the one keyword left for this last branch; a property added to the list
            // needs its own test before it.
            each([w = *weight](Entity& e) { e.lineweight = w; });
        } else {
            c.error(QStringLiteral("Nieprawidłowa szerokość linii „%1”.").arg(value));
        }
    }
}

} // namespace cadhost
