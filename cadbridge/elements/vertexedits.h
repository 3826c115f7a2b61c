#pragma once

#include "platform/autovalue.h"

// Edits of the vertices of an element object (a MicroStation element with a vertex list, an
// AutoCAD-family polyline or line). Index counts vertices from 1; the point is in CAD
// coordinates (no axis swap). They work on the caller's link. 1 done, 0 failed, -100 for other
// kinds.

// Moves vertex Index to the point; every other vertex stays where it was.
int vkMoveVertex(const platform::AutoValue& element, int index, double x, double y, double z);

// Inserts the point so that it becomes vertex Index (the vertex count + 1 appends it).
int vkInsertVertex(const platform::AutoValue& element, int index, double x, double y, double z);

// Closes an open linear element. MicroStation V8 replaces it by a closed shape with the same
// vertices and puts the new element into `element`; the AutoCAD family sets Closed (a multiline
// through AutoLISP). 1 done, 0 failed or another kind.
int vkSetElementClosed(platform::AutoValue& element);
