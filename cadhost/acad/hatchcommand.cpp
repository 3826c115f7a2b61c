/*
 * Builds one hatch entity from the outlines of selected closed entities. A single HatchData
 * gathers everything: the properties branch overwrites its pattern, scale and angle, and the
 * selection branch appends loops made by boundaryOf, in whatever order and as often as the options
 * are chosen. Only when the dialogue ends is it moved into a new entity and added to the drawing.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"

#include <cmath>
#include <numbers>

namespace cadhost {

namespace {

// The boundary a closed entity gives a hatch; nothing for other entities.
std::optional<HatchLoop> boundaryOf(const Entity& e)
{
    if (isPolylineKind(e.kind())) {
        const auto& p = e.data<PolylineData>();
        // An open polyline, or one with fewer than three vertices, bounds nothing here.
        if (!p.closed || p.vertices.size() < 3) {
            return std::nullopt;
        }
        HatchLoop loop;
        for (PolylineVertex v : p.vertices) {
            // The copies must not carry the handles of the source polyline's own vertices.
            v.handle = 0;
            loop.vertices.push_back(v);
        }
        return loop;
    }
    if (e.kind() == EntityKind::Circle) {
        const auto& c = e.data<CircleData>();
        HatchLoop loop; // two half circles
        // Bulge 1 is a half circle, since a bulge is the tangent of a quarter of the sweep:
        // tan(180° / 4) = 1. Centre (5, 5) and radius 2 give the vertices (7, 5) and (3, 5), each
        // starting one half.
        loop.vertices.push_back({c.centre + Point3{c.radius, 0.0, 0.0}, 1.0});
        loop.vertices.push_back({c.centre - Point3{c.radius, 0.0, 0.0}, 1.0});
        return loop;
    }
    return std::nullopt;
}

} // namespace

// -HATCH: the pattern (Properties) and the boundaries of selected closed entities (Select);
// Enter makes the hatch.
CommandRoutine hatchCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Keyword properties{QStringLiteral("Properties"), QStringLiteral("Właściwości")};
    const Keyword select{QStringLiteral("Select"), QStringLiteral("Wybierz obiekty")};
    HatchData hatch;
    while (true) {
        const Reply r = co_await ask(Prompt::point(
            QStringLiteral("Określ punkt wewnętrzny lub [Właściwości/Wybierz obiekty]:"),
            keywords(properties, select)));
        if (r.isKeyword(properties.global)) {
            const Reply p = co_await ask(Prompt::name(
                QStringLiteral("Podaj nazwę wzorca lub [?/Pełny] <%1>:").arg(hatch.pattern)));
            if (p.is(Reply::Type::Text)) {
                // Upper case lets the test for SOLID work however the name was typed: " solid "
                // becomes "SOLID".
                hatch.pattern = p.text.trimmed().toUpper();
                hatch.solid = hatch.pattern == QLatin1String("SOLID");
            }
            // A solid fill has no lines to scale or turn, so both questions are left out.
            if (!hatch.solid) {
                const Reply s =
                    co_await ask(Prompt::number(QStringLiteral("Podaj skalę wzorca <1.0000>:")));
                // Enter, zero or a negative number keeps the scale already set.
                if (s.is(Reply::Type::Number) && s.number > 0.0) {
                    hatch.scale = s.number;
                }
                const Reply a =
                    co_await ask(Prompt::number(QStringLiteral("Podaj kąt wzorca <0>:")));
                if (a.is(Reply::Type::Number)) {
                    // Typed in degrees, stored in radians: 45 becomes about 0.785.
                    hatch.angle = a.number * std::numbers::pi / 180.0;
                }
            }
        } else if (r.isKeyword(select.global)) {
            ObjectSelection selection(d);
            while (selection.take(co_await ask(selection.prompt()))) {
            }
            for (const Handle h : selection.handles()) {
                if (const Entity* e = d.entity(h)) {
                    // Entities that give no boundary are passed over without a message.
                    if (auto loop = boundaryOf(*e)) {
                        hatch.loops.push_back(std::move(*loop));
                        // The hatch has one elevation for all its loops, so the last boundary
                        // taken decides it.
                        hatch.elevation = e->kind() == EntityKind::Circle
                                              ? e->data<CircleData>().centre.z
                                              : e->data<PolylineData>().elevation;
                    }
                }
            }
        } else if (r.is(Reply::Type::Point)) {
            c.message(QStringLiteral("Nie można wyznaczyć obwiedni z punktu; wybierz obiekty."));
        } else {
            break;
        }
    }
    // Without a loop nothing is added to the drawing.
    if (hatch.loops.empty()) {
        c.message(QStringLiteral("Nie wybrano obwiedni."));
        co_return;
    }
    Entity e(EntityKind::Hatch);
    e.data<HatchData>() = std::move(hatch);
    addNew(d, std::move(e));
}

} // namespace cadhost
