#pragma once

// A change of the drawing made whole or not at all: an undo mark is set at the start, Commit
// ends the run, and a step left without Commit is taken back to its mark. Where the CAD set no
// mark nothing can be taken back.
class UndoStep
{
public:
    UndoStep();
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    void Commit();

private:
    bool m_open = false;
};
