#pragma once

#include "common/planepoint.h"
#include "platform/autovalue.h"

// The closings of an open outline in the CAD, each whole or not at all: true when every call
// of the bridge succeeded; false with the outline as it was, a vertex already moved put back.
// The corner is in the drawing's coordinates; vertexCount is the outline's number of vertices.
// MicroStation closes a line string by putting a shape in its place: `element` then names the
// shape. They work on the caller's link.

// A segment from the last vertex to the first.
bool CloseBySegment(platform::AutoValue& element);
// Both ends moved onto the crossing of the first and last segments, without the closed flag.
bool CloseAtCrossing(platform::AutoValue& element, int vertexCount, const PointXYZ& corner);
// The last vertex moved onto the corner, then closed: square to the first segment.
bool CloseSquareToFirst(platform::AutoValue& element, int vertexCount, const PointXYZ& corner);
// The first vertex moved onto the corner, then closed: square to the last segment.
bool CloseSquareToLast(platform::AutoValue& element, const PointXYZ& corner);
// The corner added after the last vertex, then closed: square to both end segments.
bool CloseThroughCorner(platform::AutoValue& element, int vertexCount, const PointXYZ& corner);
