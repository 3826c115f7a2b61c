/*
 * Walks the undo journal backwards, by steps or to the last mark. Each entry is popped before its
 * closure runs, with m_reverting raised meanwhile.
 */
#include "cadhost/drawing/drawing.h"

namespace cadhost {

void Drawing::undoBeginGroup()
{
    // Only the outermost group starts a new step, so nested groups are undone together with it.
    if (m_undoGroupDepth++ == 0) {
        ++m_undoStep;
    }
}

void Drawing::undoEndGroup()
{
    if (m_undoGroupDepth > 0) {
        --m_undoGroupDepth;
    }
}

void Drawing::undoMark()
{
    m_undo.push_back({++m_undoStep, true, {}});
}

bool Drawing::undoBack()
{
    if (m_undo.empty()) {
        return false;
    }
    m_reverting = true;
    while (!m_undo.empty()) {
        UndoRecord last = std::move(m_undo.back());
        m_undo.pop_back();
        if (last.mark) {
            break;
        }
        last.revert();
    }
    m_reverting = false;
    // Ending a group that was open during the undo then does nothing.
    m_undoGroupDepth = 0;
    return true;
}

int Drawing::undo(int steps)
{
    int done = 0;
    m_reverting = true;
    while (done < steps && !m_undo.empty()) {
        const int step = m_undo.back().step;
        while (!m_undo.empty() && m_undo.back().step == step) {
            UndoRecord last = std::move(m_undo.back());
            m_undo.pop_back();
            // A mark has no closure but has its own step, so it counts as one.
            if (last.revert) {
                last.revert();
            }
        }
        ++done;
    }
    m_reverting = false;
    m_undoGroupDepth = 0;
    return done;
}

bool Drawing::canUndo() const
{
    return !m_undo.empty();
}

void Drawing::clearUndo()
{
    m_undo.clear();
    m_undoGroupDepth = 0;
}

} // namespace cadhost
