#pragma once

#include "cadhost/acad/prompt.h"

#include <vector>

namespace cadhost {

class Drawing;
class UserInput;

// The "Wybierz obiekty:" dialogue of the editing commands: picks, a window from a pick in
// empty space (crossing when dragged to the left), the options Last, Previous, ALL, Window
// and Crossing, and selection sets given by LISP, until Enter. Used inside a command as
//     ObjectSelection selection(c.drawing());
//     while (selection.take(co_await ask(selection.prompt()))) {}
class ObjectSelection
{
public:
    explicit ObjectSelection(const Drawing& drawing,
                             const QString& text = QStringLiteral("Wybierz obiekty:"));

    Prompt prompt() const;
    // Takes one answer; false when the selection is complete.
    bool take(const Reply& reply);
    const std::vector<Handle>& handles() const { return m_handles; }
    bool isEmpty() const { return m_handles.empty(); }
    // Makes the selection the drawing's previous one.
    void remember(Drawing& drawing) const;

    // The same dialogue with the person directly (SelectOnScreen); false when cancelled.
    bool askPerson(UserInput& input);

private:
    enum class State { Objects, FirstCorner, SecondCorner };

    void add(Handle handle);

    const Drawing& m_drawing;
    QString m_text;
    State m_state = State::Objects;
    bool m_crossing = false;
    bool m_byDirection = false; // a window begun by a pick in empty space
    Point3 m_first;
    std::vector<Handle> m_handles;
};

} // namespace cadhost
