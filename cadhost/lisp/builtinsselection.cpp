/*
 * Gives LISP programs selection sets: ssget gathers entity handles, and the other functions read
 * and change the sets. The first argument of ssget decides where the handles come from: a mode
 * word, a point or, failing both, the user. What is found is filtered, remembered in the drawing
 * as the previous selection and put into a new pick set. An empty result is nil, never an empty
 * set, while ssadd without arguments does make an empty one.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/entitylists.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/lisphost.h"
#include "cadhost/lisp/selectionfilter.h"

#include "cadhost/drawing/drawing.h"

#include <algorithm>

namespace cadhost::lisp {

namespace {

const QString selectPrompt = QStringLiteral("Wybierz obiekty:");

// Every entity of the layouts that the filter (when there is one) takes, in order; all = false
// leaves out layers that are frozen. Each is tested where it stands, not looked up by handle.
std::vector<Handle> layoutEntities(const Drawing& drawing, bool all,
                                   const std::optional<SelectionFilter>& filter)
{
    std::vector<Handle> out;
    for (int b = 0; b < drawing.blockCount(); ++b) {
        const Block& block = drawing.blockAt(b);
        if (!block.isLayout()) {
            continue;
        }
        for (int i = 0; i < block.count(); ++i) {
            const Entity& e = block.at(i);
            if (!all) {
                // An entity whose layer is not found is kept; only a layer that exists and is
                // frozen leaves it out.
                const Layer* layer = drawing.layers().find(e.layer);
                if (layer && layer->frozen) {
                    continue;
                }
            }
            if (!filter || filter->matches(e, drawing)) {
                out.push_back(e.handle);
            }
        }
    }
    return out;
}

std::vector<Handle> filtered(const Drawing& drawing, const std::vector<Handle>& handles,
                             const std::optional<SelectionFilter>& filter)
{
    if (!filter) {
        return handles;
    }
    std::vector<Handle> out;
    for (Handle h : handles) {
        // With a filter, a handle that yields no groups is dropped. Without one the list above
        // returns unchanged, so the caller still has to remove erased entities.
        const std::optional<GroupList> groups = groupsOfHandle(drawing, h);
        if (groups && filter->matches(*groups, xdataOfHandle(drawing, h))) {
            out.push_back(h);
        }
    }
    return out;
}

QString modeWord(const QString& mode)
{
    QString m = mode.trimmed().toUpper();
    // Strips any mix of leading underscores and dots, so "_.x" becomes "X".
    while (m.startsWith(QLatin1Char('_')) || m.startsWith(QLatin1Char('.'))) {
        m.remove(0, 1);
    }
    return m;
}

Value ssgetSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 4);
    Drawing& drawing = in.drawing();
    std::optional<SelectionFilter> filter;
    // The filter stands at a different position in each mode, so the index is passed in. A missing
    // argument leaves the filter unset, which lets everything through; one that cannot be parsed
    // stops the call with the parser's message.
    auto takeFilter = [&](int i) {
        if (!a.has(i)) {
            return;
        }
        QString error;
        filter = SelectionFilter::parse(a.list(i), &error);
        if (!filter) {
            throw LispError(error);
        }
    };

    std::vector<Handle> chosen;
    bool fromTheBlocks = false; // filtered already, and nothing in it erased
    if (a.has(0) && a[0].isString()) {
        const QString mode = modeWord(a.string(0));
        if (mode == QLatin1String("X") || mode == QLatin1String("A") ||
            mode == QLatin1String("ALL")) {
            takeFilter(1);
            // Only X includes entities on frozen layers; A and ALL leave them out.
            chosen = layoutEntities(drawing, mode == QLatin1String("X"), filter);
            fromTheBlocks = true;
        } else if (mode == QLatin1String("W") || mode == QLatin1String("C")) {
            // Both corner points are required here, so the count is checked again more strictly,
            // and the filter moves to the fourth place.
            a.expect(3, 4);
            takeFilter(3);
            chosen = drawing.select(a.point(1), a.point(2), mode == QLatin1String("C"));
        } else if (mode == QLatin1String("L")) {
            takeFilter(1);
            if (const Entity* e = drawing.newest()) {
                chosen.push_back(e->handle);
            }
        } else if (mode == QLatin1String("P")) {
            takeFilter(1);
            chosen = drawing.selectionSets().previous;
        } else if (mode == QLatin1String("I")) {
            takeFilter(1);
            chosen = drawing.selectionSets().current;
        } else {
            throw LispError(QStringLiteral("błędny tryb ssget: %1").arg(a.string(0)));
        }
    } else if (a.has(0) && pointOf(a[0])) {
        // A point selects at most one entity, looked up with a hundredth of the view height as in
        // entsel.
        takeFilter(1);
        if (const Handle h = drawing.entityAt(a.point(0), drawing.view().height / 100.0)) {
            chosen.push_back(h);
        }
    } else {
        // With neither mode nor point, the first argument can only be the filter. It is parsed
        // before the user is asked, so a bad one fails before any picking.
        takeFilter(0);
        in.flushOutput();
        const std::optional<std::vector<Handle>> picked =
            in.host().selectObjects(drawing, selectPrompt);
        if (!picked) {
            throw LispError(QStringLiteral("Funkcja anulowana"), LispError::Kind::Cancel);
        }
        chosen = *picked;
    }
    if (!fromTheBlocks) {
        chosen = filtered(drawing, chosen, filter);
        // Erased entities that a previous selection still names go.
        std::erase_if(chosen, [&](Handle h) { return !drawing.locate(h); });
    }
    // Returning here leaves the previous selection of the drawing as it was.
    if (chosen.empty()) {
        return Value();
    }
    // This copy must be made before chosen is moved into the new set, or the previous selection
    // would be lost.
    drawing.selectionSets().previous = chosen;
    auto set = in.newPickSet();
    set->items = std::move(chosen);
    return Value::selectionSet(std::move(set));
}

Value ssnameSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 2);
    const auto& set = a.selectionSet(0);
    // A real index is accepted and truncated, so 2.7 means item 2. An index outside the set gives
    // nil below.
    const qint64 i =
        a[1].type() == Value::Type::Real ? static_cast<qint64>(a[1].realValue()) : a.integer(1);
    if (i < 0 || i >= static_cast<qint64>(set->items.size())) {
        return Value();
    }
    return Value::entity(set->items[static_cast<size_t>(i)]);
}

Value sslengthSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    return Value::integer(static_cast<qint64>(a.selectionSet(0)->items.size()));
}

Value ssaddSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 2);
    if (!a.has(0)) {
        return Value::selectionSet(in.newPickSet());
    }
    const Handle h = a.entity(0);
    // An entity that is no longer in the drawing is not added, and the answer is nil.
    if (!in.drawing().locate(h)) {
        return Value();
    }
    if (!a.has(1)) {
        auto set = in.newPickSet();
        set->items.push_back(h);
        return Value::selectionSet(std::move(set));
    }
    const auto& set = a.selectionSet(1);
    // Keeps each handle in the set once; adding it again changes neither the set nor its order.
    if (std::find(set->items.begin(), set->items.end(), h) == set->items.end()) {
        set->items.push_back(h);
    }
    // The set was changed in place, so the caller gets back the same value it passed in.
    return a[1];
}

Value ssdelSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 2);
    const Handle h = a.entity(0);
    const auto& set = a.selectionSet(1);
    const auto it = std::find(set->items.begin(), set->items.end(), h);
    // Deleting an entity that is not a member gives nil and leaves the set alone. Otherwise the
    // remaining items keep their order, so those after it move down one index for ssname.
    if (it == set->items.end()) {
        return Value();
    }
    set->items.erase(it);
    return a[1];
}

Value ssmembSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 2);
    const Handle h = a.entity(0);
    const auto& set = a.selectionSet(1);
    // A member is answered with the entity name itself, which serves as true.
    return std::find(set->items.begin(), set->items.end(), h) == set->items.end() ? Value() : a[0];
}

const Builtin selectionTable[] = {
    {"SSGET", ssgetSubr}, {"SSNAME", ssnameSubr}, {"SSLENGTH", sslengthSubr},
    {"SSADD", ssaddSubr}, {"SSDEL", ssdelSubr},   {"SSMEMB", ssmembSubr},
};

} // namespace

std::span<const Builtin> selectionBuiltins()
{
    return selectionTable;
}

} // namespace cadhost::lisp
