#pragma once

// The CAD's registration with the bridge server, for a CAD that detection did not reach.

// When no preferred kind answered: the main window of an AutoCAD- or IntelliCAD-family CAD is
// sought and the CAD is made to register itself (a LISP file loaded through copy data, which
// creates the connector or runs the bridge's VBA loader). When the server then lists one CAD
// more, the new entry becomes the link and the CAD is attached. True when a CAD was taken.
bool vkRegisterCadWindowWithServer();

// An AutoCAD reached over DDE in Auto mode registers itself by LISP; when the server lists it,
// its entry becomes the link and the CAD is attached again, by automation.
void vkMoveDdeAcadToServer();
