#pragma once

#include <QString>

// The CAD's own placement commands for an element whose points the user gives in the CAD. A
// start command returns once the command runs; with vkLockWhileDrawing the bridge waits until
// the user has placed the element and catches it (vkPlacedHandle, with the pending attributes).
// MicroStation V8 and later over automation waits and catches after the curve, circle, point,
// ellipse, shape and arc commands also without the lock. Results: 0 started, -100 for kinds
// other than 1, 2, 11, 12 and 21 (nothing sent).

int vkStartPlaceSmartLine(); // AutoCAD family: _3DPOLY with vkUse3DPoly, else _PLINE
int vkStartPlaceCurve();
int vkStartPlaceCircle();
// These four work on the caller's link.
int vkStartPlacePoint();
int vkStartPlaceEllipse();
int vkStartPlaceShape(); // other kinds than MicroStation: vkStartPlaceSmartLine
int vkStartPlaceArc();

// A rectangle: mode 0 axis-parallel, 1 by an edge and a point of the opposite edge, 2 by the
// direction of an edge and the opposite corner. MicroStation places modes 0 and 1 and the
// AutoCAD family mode 0 with its own command (result 1); the other cases ask three points with
// vkGetPoint and draw the closed polyline, 0 when an answer is no point. Caught with
// automation and the lock as the other placements.
int vkStartPlaceBlock(int mode);

// A multiline of the style: justification 0 top, 2 bottom, any other the centre line. AutoCAD
// family only (-100 elsewhere); 0 also when the style's name cannot stand in a command line
// (nothing sent then).
int vkStartPlaceMLine(int justification, const QString& style, double scale);
