/*
 * Keeps ordered, duplicate-free handle lists and a collection of such lists found by name without
 * regard to case. Adding and removing report through their results whether anything changed.
 */
#include "cadhost/drawing/selection.h"

#include <algorithm>

namespace cadhost {

bool SelectionSet::contains(Handle handle) const
{
    return std::find(items.begin(), items.end(), handle) != items.end();
}

bool SelectionSet::add(Handle handle)
{
    if (contains(handle)) {
        return false;
    }
    items.push_back(handle);
    return true;
}

bool SelectionSet::remove(Handle handle)
{
    const auto it = std::find(items.begin(), items.end(), handle);
    if (it == items.end()) {
        return false;
    }
    items.erase(it);
    return true;
}

SelectionSet* SelectionSets::find(const QString& name)
{
    for (const auto& set : m_sets) {
        if (set->name.compare(name, Qt::CaseInsensitive) == 0) {
            return set.get();
        }
    }
    return nullptr;
}

SelectionSet* SelectionSets::add(const QString& name)
{
    if (find(name)) {
        return nullptr;
    }
    // Each set is allocated on its own, so pointers given out by find() and add() survive growth
    // of the vector; remove() ends the life of that set.
    m_sets.push_back(std::make_unique<SelectionSet>(SelectionSet{name, {}}));
    return m_sets.back().get();
}

bool SelectionSets::remove(const QString& name)
{
    const auto it = std::find_if(m_sets.begin(), m_sets.end(), [&](const auto& set) {
        return set->name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_sets.end()) {
        return false;
    }
    m_sets.erase(it);
    return true;
}

void SelectionSets::forget(Handle handle)
{
    for (const auto& set : m_sets) {
        set->remove(handle);
    }
    // These two are plain lists without a duplicate check, so every occurrence is erased.
    std::erase(previous, handle);
    std::erase(current, handle);
}

} // namespace cadhost
