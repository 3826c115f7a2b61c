#pragma once

#include "model/cadmodel.h"

// Shape tests on single entities of the drawing model; classes are tested exactly.

// A circle; a polyline or polyarc with Closed set, or of 3 vertices or more whose first and last
// lie less than 1e-4 apart in space. Nothing else (arcs, texts, symbols, groups).
bool IsClosedEntity(const CmEntity* entity);

// A polyline; a polyarc whose bulges are all exactly 0 (also when it has none).
bool IsStraightPolyline(const CmEntity* entity);

// Carries LineStyle and Weight: anything but a text or a group.
bool IsGraphicEntity(const CmEntity* entity);

// A circle: (x, y) no farther from the centre than the radius. A polyline or polyarc: the
// even-odd crossing test over its vertices taken as a closed ring, bulges ignored. Else false.
bool PointInEntity(const CmEntity* entity, double x, double y);

// A polyline or polyarc with a vertex of exactly this x and y (z ignored).
bool PointIsVertex(const CmEntity* entity, double x, double y);

// Same class and exactly equal geometry: polylines and polyarcs Closed and every vertex in x, y
// and z (bulges not compared); circles x, y and radius; arcs also the angles; texts and symbols
// x and y. Heights of points are not compared; any other class gives false.
bool SameGeometry(const CmEntity* a, const CmEntity* b);
