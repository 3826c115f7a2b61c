/*
 * Creates, extends, shrinks, lists or dissolves groups of entities through a dialogue that waits
 * at each ask for a reply. The first reply picks the branch: creation collects a name, a
 * description and a selection before it writes anything, while adding, removing and exploding
 * first look up an existing group. Changes reach the drawing only through addGroup, modifyGroup or
 * removeGroup as the last step of a branch, so a dialogue left earlier changes nothing.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"

#include <algorithm>

namespace cadhost {

// -GROUP: Create (a name, "*" for an unnamed group, a description and the members), Add,
// Remove and Explode (ungroup).
CommandRoutine groupCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Keyword create{QStringLiteral("Create"), QStringLiteral("Utwórz")};
    const Keyword add{QStringLiteral("Add"), QStringLiteral("Dodaj")};
    const Keyword remove{QStringLiteral("Remove"), QStringLiteral("Usuń")};
    const Keyword explode{QStringLiteral("Explode"), QStringLiteral("Rozgrupuj")};
    const Reply option = co_await ask(Prompt::choice(
        QStringLiteral("Podaj opcję grupy [Dodaj/Usuń/Rozgrupuj/Utwórz] <Utwórz>:"),
        keywords(Keyword{QStringLiteral("?"), QStringLiteral("?")}, add, remove, explode, create)));
    if (option.is(Reply::Type::Enter) || option.isKeyword(create.global)) {
        const Reply n = co_await ask(Prompt::name(QStringLiteral("Podaj nazwę grupy lub [?]:")));
        if (!n.is(Reply::Type::Text)) {
            co_return;
        }
        const QString name = n.text.trimmed();
        // "*" skips the duplicate check, so it can be given again and again; another name must not
        // be in use yet.
        if (name != QLatin1String("*") && d.groups().find(name)) {
            c.message(QStringLiteral("Grupa „%1” już istnieje.").arg(name));
            co_return;
        }
        const Reply description = co_await ask(Prompt::line(QStringLiteral("Podaj opis grupy:")));
        ObjectSelection selection(d);
        while (selection.take(co_await ask(selection.prompt()))) {
        }
        if (selection.isEmpty()) {
            c.message(QStringLiteral("Nie wybrano obiektów."));
            co_return;
        }
        EntityGroup group;
        group.name = name;
        // A reply other than text, such as Enter, gives an empty description.
        group.description = description.is(Reply::Type::Text) ? description.text : QString();
        group.members = selection.handles();
        d.addGroup(group);
        co_return;
    }
    // A reply that is not a keyword lists the groups, just as "?" does.
    if (!option.is(Reply::Type::Keyword) || option.isKeyword(QStringLiteral("?"))) {
        for (const EntityGroup& g : d.groups()) {
            c.message(QStringLiteral("%1 %2").arg(g.name, g.description));
        }
        co_return;
    }
    const Reply n = co_await ask(Prompt::name(QStringLiteral("Podaj nazwę grupy:")));
    if (!n.is(Reply::Type::Text) || !d.groups().find(n.text.trimmed())) {
        c.message(QStringLiteral("Nie ma grupy „%1”.").arg(n.text));
        co_return;
    }
    // From here on the name is the one stored in the group, not the text as typed.
    const QString name = d.groups().find(n.text.trimmed())->name;
    if (option.isKeyword(explode.global)) {
        d.removeGroup(name);
        co_return;
    }
    ObjectSelection selection(d);
    while (selection.take(co_await ask(selection.prompt()))) {
    }
    const bool adding = option.isKeyword(add.global);
    d.modifyGroup(name, [&](EntityGroup& g) {
        for (const Handle h : selection.handles()) {
            // Keeps members unique: with A and B in the group and B and C selected, Add gives A,
            // B, C and Remove leaves A.
            const bool member = std::find(g.members.begin(), g.members.end(), h) != g.members.end();
            if (adding && !member) {
                g.members.push_back(h);
            } else if (!adding) {
                std::erase(g.members, h);
            }
        }
    });
}

} // namespace cadhost
