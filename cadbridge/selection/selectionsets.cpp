/*
 * Gets the entities the user has selected in an AutoCAD-family drawing. vkGetSelectionSet finds or
 * creates a set and fills it, vkGetSelectedEntities copies its items into an array and releases
 * the set. A caller that uses vkGetSelectionSet directly has to release the set itself.
 */
#include "cadbridge/selection/selectionsets.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kSelectPrevious = 3;

bool asksUserToSelect()
{
    return vkCadName == QLatin1String("Bricscad") || vkCadKind == CadKind::Icad;
}

// Ares keeps the user's selection as the document's active set.
bool takeAresSelection(AutoValue& selectionSet, int& count)
{
    if (vkCadName != QLatin1String("Ares"))
        return false;
    try {
        selectionSet = vkDocument.get(QStringLiteral("ActiveSelectionSet"));
        count = selectionSet.get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
        // The set and count are emptied again, so the caller goes on to the general way as if
        // nothing had been tried.
        selectionSet = AutoValue();
        count = 0;
    }
    return count > 0;
}

// The drawing's last selection set, or a new one of the program's name.
AutoValue programSelectionSet()
{
    // The base must be known before the last item is addressed: with 3 sets it is item 2 at base 0
    // and item 3 at base 1.
    vkDetectModelSpaceIndexBase();
    const AutoValue sets = vkDocument.get(QStringLiteral("SelectionSets"));
    const int n = sets.get(QStringLiteral("Count")).toInt();
    if (n >= 1) {
        try {
            return sets.item(n + vkIndexBase - 1);
        } catch (const AutomationError&) {
        }
    }
    return sets.call(QStringLiteral("Add"), {kSelectionSetName});
}

} // namespace

bool vkGetSelectionSet(AutoValue& selectionSet, int& count)
{
    count = 0;
    if (takeAresSelection(selectionSet, count))
        return true;
    try {
        // Stored before the selection is made, so that after an error the caller still holds the
        // set and can release it.
        selectionSet = programSelectionSet();
        if (asksUserToSelect())
            selectionSet.call(QStringLiteral("SelectOnScreen"));
        else
            selectionSet.call(QStringLiteral("Select"), {kSelectPrevious});
        count = selectionSet.get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
    }
    return count > 0;
}

void vkReleaseSelectionSet(const AutoValue& selectionSet)
{
    if (vkCadKind != CadKind::Acad) {
        // Clear and Delete are guarded separately; a refused Clear does not prevent the Delete.
        try {
            selectionSet.call(QStringLiteral("Clear"));
        } catch (const AutomationError&) {
        }
    }
    try {
        selectionSet.call(QStringLiteral("Delete"));
    } catch (const AutomationError&) {
    }
}

AutoValue vkGetSelectedEntities()
{
    AutoValue selectionSet;
    int count = 0;
    if (!vkGetSelectionSet(selectionSet, count)) {
        // A set can exist even though nothing was selected and must not stay in the drawing.
        if (!selectionSet.isEmpty())
            vkReleaseSelectionSet(selectionSet);
        return AutoValue(0);
    }
    AutoValue entities(0);
    try {
        AutoArray items;
        items.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            items.push_back(selectionSet.item(i + vkIndexBase));
        entities = AutoValue(std::move(items));
    } catch (const AutomationError&) {
        // One unreadable item drops the whole array, so callers do not get part of a selection.
        entities = AutoValue(0);
    }
    vkReleaseSelectionSet(selectionSet);
    return entities;
}
