#pragma once

#include "cadhost/drawing/handle.h"

#include <QString>

#include <memory>
#include <vector>

namespace cadhost {

struct SelectionSet
{
    QString name;
    std::vector<Handle> items; // in the order they were added, no duplicates

    bool contains(Handle handle) const;
    bool add(Handle handle); // false when it was there
    bool remove(Handle handle);
};

// The named selection sets of a drawing (SelectionSets of the automation model, the sets of
// LISP), the previous selection and the one the person holds in the window.
class SelectionSets
{
public:
    int count() const { return static_cast<int>(m_sets.size()); }
    SelectionSet& at(int index) { return *m_sets[static_cast<size_t>(index)]; }
    const SelectionSet& at(int index) const { return *m_sets[static_cast<size_t>(index)]; }
    SelectionSet* find(const QString& name); // case-insensitive
    // A new empty set; nullptr when the name is taken.
    SelectionSet* add(const QString& name);
    bool remove(const QString& name);

    std::vector<Handle> previous; // the last selection made
    std::vector<Handle> current;  // the person's selection in the window
    void forget(Handle handle);   // an erased entity leaves every set

private:
    std::vector<std::unique_ptr<SelectionSet>> m_sets;
};

} // namespace cadhost
