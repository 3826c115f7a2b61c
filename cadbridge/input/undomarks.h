#pragma once

// A run of drawing operations undone as one step. Callers pair the calls: vkUndoMark before
// the run and vkUndoEnd after it, or vkUndoMark before an activation and vkUndoBack to take it
// back. The bridge keeps the marks it set (vkUndoMarks) so that a take-back never reaches
// further than its own mark: without one it sends nothing, where the CAD would undo the whole
// drawing.

// MicroStation the key-in "mark"; the AutoCAD family the command "_.UNDO _MARK", and through
// automation (not on ZwCAD+ or the IntelliCAD family) an undo group after it (StartUndoMark).
// Inside a group of the bridge nothing more is set. 1 set, 0 not sent, -100 for kinds other
// than 1, 2, 12 and 21.
int vkUndoMark();

// Ends the run begun by the last vkUndoMark: AutoCAD-family only (EndUndoMark of its group, or
// "_.UNDO _END" without automation); on MicroStation the mark is only forgotten. 1 done, -100
// for kinds other than 12 and 21 or when the automation call failed.
int vkUndoEnd();

// Takes back everything since the last vkUndoMark not ended yet: MicroStation "undo mark",
// AutoCAD "_.UNDO _BACK" (an automation group ended first).
// 1 sent; 0 when the bridge set no mark (or only one inside a group, which cannot be taken back
// alone) or sending failed, nothing sent then; -100 for kinds other than 1, 2, 12 and 21.
int vkUndoBack();
