#pragma once

#include "platform/autovalue.h"

#include <vector>

// The vertices of an AutoCAD-family entity in interface coordinates (X = CAD y, Y = CAD x):
// all of a polyline or multiline, the two ends of a line, the alignment or insertion point of a
// text, the insertion point of a block reference, a point's position; a closed entity gets its
// first vertex again at the end. The arrays are the caller's: their size less one vertices are
// taken from a vertex list (the last place is kept for the repeated first vertex); y and z are
// at least as long as x. `typeCode` is the entity kind code, computed when the caller gives 0.
// A MicroStation element (V8 and later) gives its vertex list, with the first vertex again when
// closed, or else its origin (a text's, a cell's, a circle's centre), as many as the arrays hold.
// Needs automation; `count` is 0 when nothing could be read. Works on the caller's link.
void vkGetEntityVertices(const platform::AutoValue& entity, std::vector<double>& x,
                         std::vector<double>& y, std::vector<double>& z, int& typeCode, int& count);
