/*
 * Clips block references to a rectangle that the user picks. The command gathers a selection,
 * keeps the block references in it, asks for an option and applies the change to the references
 * through one shared helper. Switching and removing work on many references at once, while a new
 * boundary needs exactly one, because its corners are converted with that reference's own
 * position, rotation and scale.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"

#include <cmath>

namespace cadhost {

namespace {

// A point of the world in the coordinates of the block a reference places: the boundary
// travels with the reference when it is moved or scaled later.
Point3 toBlock(const InsertData& insert, Point3 blockBase, Point3 world)
{
    // Undoes the placement in reverse order: take off the position, turn back by the rotation,
    // divide by the scale, then add the block's base. With position (10, 0), no rotation, scale 2
    // and base (0, 0), the world point (14, 6) becomes (2, 3). Both scales must be nonzero.
    const double dx = world.x - insert.position.x, dy = world.y - insert.position.y;
    const double c = std::cos(-insert.rotation), s = std::sin(-insert.rotation);
    return {blockBase.x + (c * dx - s * dy) / insert.scaleX,
            blockBase.y + (s * dx + c * dy) / insert.scaleY, blockBase.z};
}

} // namespace

// XCLIP: a block or external reference shown only inside a boundary. Here the new rectangular
// boundary, its removal, and switching it on and off.
CommandRoutine xclipCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    ObjectSelection selection(d);
    // The body is empty because take does the work: it consumes one reply per pass and returns
    // false when the selection is finished.
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    std::vector<Handle> references;
    for (const Handle h : selection.handles()) {
        const Entity* e = d.entity(h);
        // Other kinds of entity are dropped silently, so a mixed selection still works as long as
        // it holds one reference.
        if (e && e->kind() == EntityKind::Insert)
            references.push_back(h);
    }
    if (references.empty()) {
        c.message(QStringLiteral("Nie wybrano żadnego odnośnika ani wstawienia bloku."));
        co_return;
    }
    const Keyword on{QStringLiteral("ON"), QStringLiteral("WŁ")};
    const Keyword off{QStringLiteral("OFF"), QStringLiteral("WYŁ")};
    const Keyword remove{QStringLiteral("Delete"), QStringLiteral("Usuń")};
    const Keyword newBoundary{QStringLiteral("New"), QStringLiteral("Nowa")};
    const Reply option = co_await ask(Prompt::choice(
        QStringLiteral("Podaj opcję przycinania [WŁ/WYŁ/Usuń/Nowa obwiednia] <Nowa>:"),
        keywords(on, off, remove, newBoundary)));
    // Each change goes through the drawing's modify and not through the const entity pointers. The
    // data<InsertData>() access relies on the list having been filtered to references above.
    const auto change = [&](const std::function<void(InsertData&)>& apply) {
        for (const Handle h : references)
            d.modify(h, [&](Entity& e) { apply(e.data<InsertData>()); });
    };
    if (option.isKeyword(on.global) || option.isKeyword(off.global)) {
        const bool shown = option.isKeyword(on.global);
        change([shown](InsertData& insert) { insert.clipOn = shown; });
        co_return;
    }
    if (option.isKeyword(remove.global)) {
        // Only the boundary goes; clipOn keeps its value until a new boundary sets it to true.
        change([](InsertData& insert) { insert.clip.clear(); });
        co_return;
    }
    // Enter means New, the default shown in the prompt. Any other reply that got past the branches
    // above ends the command without a change.
    if (!option.is(Reply::Type::Enter) && !option.isKeyword(newBoundary.global))
        co_return;
    if (references.size() > 1) {
        c.message(QStringLiteral("Nową obwiednię można określić tylko dla jednego odnośnika."));
        co_return;
    }
    const Entity* reference = d.entity(references.front());
    if (!reference->data<InsertData>().clip.empty()) {
        const Keyword yes{QStringLiteral("Yes"), QStringLiteral("Tak")};
        const Keyword no{QStringLiteral("No"), QStringLiteral("Nie")};
        const Reply replace = co_await ask(Prompt::choice(
            QStringLiteral("Usunąć starą obwiednię? [Tak/Nie] <Tak>:"), keywords(yes, no)));
        if (!replace.is(Reply::Type::Enter) && !replace.isKeyword(yes.global))
            co_return;
    }
    const Keyword rectangular{QStringLiteral("Rectangular"), QStringLiteral("Prostokątna")};
    const Reply kind = co_await ask(Prompt::choice(
        QStringLiteral("Określ obwiednię przycinania [Prostokątna] <Prostokątna>:"), keywords(rectangular)));
    if (!kind.is(Reply::Type::Enter) && !kind.isKeyword(rectangular.global)) {
        c.message(QStringLiteral("Ta opcja nie jest dostępna."));
        co_return;
    }
    const Reply first = co_await ask(Prompt::point(QStringLiteral("Określ pierwszy narożnik:")));
    if (!first.is(Reply::Type::Point))
        co_return;
    const Reply second =
        co_await ask(Prompt::corner(QStringLiteral("Określ przeciwległy narożnik:"), first.point));
    if (!second.is(Reply::Type::Point))
        co_return;
    // A rectangle without width or height is refused before anything is stored, so the old
    // boundary survives.
    if (first.point.x == second.point.x || first.point.y == second.point.y) {
        c.message(QStringLiteral("Obwiednia przycinania nie może mieć zerowej powierzchni."));
        co_return;
    }
    const InsertData& insert = reference->data<InsertData>();
    const Block* block = d.block(insert.block);
    const Point3 base = block ? block->base : Point3{};
    const Point3 a = first.point, b = second.point;
    std::vector<Point3> boundary;
    // The corners run round the rectangle in order, as a closed outline needs. All four are
    // converted, not just two, because under a rotated reference the rectangle is no longer
    // parallel to the block's axes.
    for (const Point3 corner : {Point3{a.x, a.y, 0}, Point3{b.x, a.y, 0}, Point3{b.x, b.y, 0}, Point3{a.x, b.y, 0}})
        boundary.push_back(toBlock(insert, base, corner));
    change([&boundary](InsertData& data) {
        data.clip = boundary;
        data.clipOn = true;
    });
}

} // namespace cadhost
