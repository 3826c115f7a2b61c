#pragma once

#include <QString>

#include <vector>

// Unit globals of the point input, undo marks and placements (defined and reset with the
// others in bridgestate.cpp).

// Placement: the main window keeps the switches equal to its options; the placements record
// the element they caught.
extern bool vkLockWhileDrawing;      // wait for each placement and catch the placed element; false
extern bool vkUse3DPoly;             // AutoCAD-family line strings as 3D polylines; false
extern bool vkSmartText;             // the bridge's own text tool on the AutoCAD family; false
extern QString vkPendingAttributes;  // attribute string for the next element caught; empty
extern bool vkLeaderTextSymbology;   // a leader takes the symbology of its text; false
// vkPlacedHandle, vkBlockFolder, vkCellLibrary, vkTextStyleHeight and vkActiveStyleTest are
// declared with the drawing primitives' globals in bridgestate.h.

// The undo marks the bridge has set and not yet ended or taken back, the innermost last:
// UndoMarkKind values. Empty.
enum class UndoMarkKind {
    Mark,   // a mark in the CAD's undo history
    Group,  // a mark, then an undo group begun through automation
    Nested, // set inside such a group, where the group already makes one step: nothing sent
};
extern std::vector<UndoMarkKind> vkUndoMarks;

