#pragma once

#include <QString>

// Placement switches (defined and reset with the others in bridgestate.cpp); the main window
// keeps them equal to its options.
extern bool vkLockWhileDrawing; // wait for each placement and catch the placed element; false
extern bool vkUse3DPoly;        // AutoCAD-family line strings as 3D polylines; false
extern bool vkSmartText;        // the bridge's own text tool on the AutoCAD family; false
extern QString vkPendingAttributes; // attribute string for the next element caught; empty
