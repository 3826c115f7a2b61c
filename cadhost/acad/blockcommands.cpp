/*
 * Three command routines edit the drawing's blocks and unused definitions. Each is a coroutine
 * that suspends at every co_await ask and goes on with the reply, so its locals live across
 * prompts. Block definition and explosion gather entities through an ObjectSelection, add the new
 * entities to the database and then erase the sources. Purging first lists what may go, then
 * removes it item by item.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"

namespace cadhost {

namespace {


} // namespace

// -BLOCK: the selected entities become a block definition and leave the drawing.
CommandRoutine blockCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Reply n = co_await ask(Prompt::name(QStringLiteral("Podaj nazwę bloku lub [?]:"), true));
    if (!n.is(Reply::Type::Text)) {
        co_return;
    }
    const QString name = n.text.trimmed();
    // Names of the space blocks are refused too, so the command cannot redefine a drawing space.
    if (!isValidSymbolName(name) || Block::isSpaceName(name)) {
        c.error(QStringLiteral("Nieprawidłowa nazwa bloku „%1”.").arg(name));
        co_return;
    }
    if (const Block* existing = d.block(name)) {
        const Reply r = co_await ask(Prompt::choice(
            QStringLiteral("Blok „%1” już istnieje. Przedefiniować? [Tak/Nie] <Nie>:").arg(name),
            keywords(yesKeyword, noKeyword)));
        if (!r.isKeyword(yesKeyword.global)) {
            co_return;
        }
        // Handles are collected before anything is erased, because erasing while indexing the same
        // block would shift the entities still to be visited.
        std::vector<Handle> old;
        for (int i = 0; i < existing->count(); ++i) {
            old.push_back(existing->at(i).handle);
        }
        for (const Handle h : old) {
            d.erase(h);
        }
    }
    const Reply base =
        co_await ask(Prompt::point(QStringLiteral("Określ punkt bazowy wstawienia:")));
    if (!base.is(Reply::Type::Point)) {
        co_return;
    }
    ObjectSelection selection(d);
    // The selection takes replies until it reports that it is finished; the loop body is empty
    // because take() does the work.
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    if (selection.isEmpty()) {
        c.message(QStringLiteral("Nie wybrano obiektów."));
        co_return;
    }
    d.addBlock(name, base.point);
    // The base is set separately as well, so a definition that existed before gets the point given
    // now.
    d.modifyBlock(name, [&base](Block& b) { b.base = base.point; });
    for (const Handle h : selection.handles()) {
        if (const Entity* e = d.entity(h)) {
            // The entity is copied by value before the add, and the original is erased only
            // afterwards. The handle is cleared because the original still holds it while the copy
            // is being added.
            Entity copy = *e;
            copy.handle = 0;
            d.add(std::move(copy), name);
            d.erase(h);
        }
    }
    c.message(QStringLiteral("Zdefiniowano blok %1.").arg(name));
}

// EXPLODE: block references, polylines, multiline texts and multilines break into their parts.
CommandRoutine explodeCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    ObjectSelection selection(d);
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    // Remembered before anything is exploded, while the selected handles still name the entities.
    selection.remember(d);
    int refused = 0;
    for (const Handle h : selection.handles()) {
        const Entity* e = d.entity(h);
        const Block* owner = d.ownerOf(h);
        // A handle that no longer leads to an entity in a block is passed over and does not count
        // as refused.
        if (!e || !owner) {
            continue;
        }
        const std::vector<Entity> parts = explodeEntity(*e, d);
        // No parts means the entity cannot be broken up: it stays in the drawing and is only
        // counted for the closing message.
        if (parts.empty()) {
            ++refused;
            continue;
        }
        // The name is copied because adding and erasing below change the database that owner
        // points into.
        const QString block = owner->name;
        for (Entity part : parts) {
            part.handle = 0;
            // Parts go into the block that held the original, so exploding inside a definition
            // stays there; model space is passed as an empty name.
            d.add(std::move(part), block == d.modelSpace().name ? QString() : block);
        }
        d.erase(h);
    }
    if (refused > 0) {
        c.message(QStringLiteral("Nie można rozbić %1 obiektów.").arg(refused));
    }
}

// -PURGE: unused blocks, layers, linetypes and text styles whose names match.
CommandRoutine purgeCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Keyword blocks{QStringLiteral("Blocks"), QStringLiteral("Bloki")};
    const Keyword layers{QStringLiteral("LAyers"), QStringLiteral("Warstwy")};
    const Keyword linetypes{QStringLiteral("LTypes"), QStringLiteral("Rodzaje linii")};
    const Keyword styles{QStringLiteral("STyles"), QStringLiteral("Style tekstu")};
    const Keyword all{QStringLiteral("All"), QStringLiteral("wSZystkie")};
    const Reply kind = co_await ask(
        Prompt::choice(QStringLiteral("Podaj typ nieużywanych obiektów do usunięcia "
                                      "[Bloki/Warstwy/Rodzaje linii/Style tekstu/wSZystkie]:"),
                       keywords(blocks, layers, linetypes, styles, all)));
    if (!kind.is(Reply::Type::Keyword)) {
        co_return;
    }
    const Reply n =
        co_await ask(Prompt::name(QStringLiteral("Podaj nazwy do usunięcia <*>:"), true));
    // Any reply other than text, such as Enter, stands for "*".
    const QString patterns = n.is(Reply::Type::Text) ? n.text : QStringLiteral("*");
    const Reply v = co_await ask(
        Prompt::choice(QStringLiteral("Potwierdzać każdą nazwę do usunięcia? [Tak/Nie] <Tak>:"),
                       keywords(yesKeyword, noKeyword)));
    // Only an explicit No turns the questions off; Enter keeps the default, Yes.
    const bool verify = !v.isKeyword(noKeyword.global);

    // One item that may be purged. The removal is bound in here so that a single loop below can
    // handle all four kinds.
    struct Candidate
    {
        QString what;
        QString name;
        std::function<bool()> remove;
    };
    // The list is complete before the first removal, so the loops over the drawing's tables never
    // run while those tables shrink.
    std::vector<Candidate> candidates;
    const bool any = kind.isKeyword(all.global);
    if (any || kind.isKeyword(blocks.global)) {
        for (int i = 0; i < d.blockCount(); ++i) {
            const Block& b = d.blockAt(i);
            if (!b.isLayout() && !d.isBlockReferenced(b.name) && nameMatches(patterns, b.name)) {
                // The lambda captures a copy of the name, not the table entry, since the entry may
                // move or vanish when earlier candidates are removed or while a question waits for
                // its answer.
                const QString name = b.name;
                candidates.push_back(
                    {QStringLiteral("blok"), name, [&d, name] { return d.removeBlock(name); }});
            }
        }
    }
    if (any || kind.isKeyword(layers.global)) {
        for (const Layer& l : d.layers()) {
            if (!d.isLayerUsed(l.name) && nameMatches(patterns, l.name)) {
                const QString name = l.name;
                candidates.push_back(
                    {QStringLiteral("warstwę"), name, [&d, name] { return d.removeLayer(name); }});
            }
        }
    }
    if (any || kind.isKeyword(linetypes.global)) {
        for (const Linetype& l : d.linetypes()) {
            // Unlike blocks and layers, linetypes and text styles are not tested for use here;
            // whether one goes is left to the result of its removal call.
            if (nameMatches(patterns, l.name)) {
                const QString name = l.name;
                candidates.push_back({QStringLiteral("rodzaj linii"), name,
                                      [&d, name] { return d.removeLinetype(name); }});
            }
        }
    }
    if (any || kind.isKeyword(styles.global)) {
        for (const TextStyle& s : d.textStyles()) {
            if (nameMatches(patterns, s.name)) {
                const QString name = s.name;
                candidates.push_back({QStringLiteral("styl tekstu"), name,
                                      [&d, name] { return d.removeTextStyle(name); }});
            }
        }
    }
    int removed = 0;
    for (const Candidate& candidate : candidates) {
        if (verify) {
            const Reply r =
                co_await ask(Prompt::choice(QStringLiteral("Usunąć %1 „%2”? [Tak/Nie] <Nie>:")
                                                .arg(candidate.what, candidate.name),
                                            keywords(yesKeyword, noKeyword)));
            // Here the default is No: Enter keeps the item and moves on to the next.
            if (!r.isKeyword(yesKeyword.global)) {
                continue;
            }
        }
        // Only removals that report success are counted. With three candidates of which one is
        // declined and one refused by the drawing, the message says 1.
        if (candidate.remove()) {
            ++removed;
        }
    }
    c.message(removed ? QStringLiteral("Usunięto %1.").arg(removed)
                      : QStringLiteral("Nie ma nieużywanych obiektów do usunięcia."));
}

} // namespace cadhost
