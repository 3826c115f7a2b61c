#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <functional>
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

// Where the CAD's own members give no vertices (another kind, or an automation error), the
// element of the handle is read through the drawing model, which the program installs here
// (the model lies above the bridge). The reader fills the arrays as above and answers the
// count; without a reader nothing is read that way.
using EntityModelVertexReader = std::function<int(
    const QString& handle, std::vector<double>& x, std::vector<double>& y, std::vector<double>& z)>;
void vkSetEntityModelVertexReader(EntityModelVertexReader reader);
