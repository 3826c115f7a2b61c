#pragma once

#include "cadhost/drawing/entity.h"

#include <vector>

namespace cadhost {

class Drawing;

using Path = std::vector<Point3>;

// The entity as paths in world coordinates: curves as short segments, texts as their box
// (an estimate: 0.9 x height per character), block references expanded through the drawing's
// block definitions. Used for extents, selection, picking and drawing.
std::vector<Path> entityOutline(const Entity& entity, const Drawing* drawing);
BoundingBox entityBounds(const Entity& entity, const Drawing* drawing);
double distanceToEntity(const Entity& entity, Point3 point, const Drawing* drawing);

// The four corners of a text's or multiline text's box, counter-clockwise from bottom left.
std::vector<Point3> textBox(const Entity& entity);
double estimatedTextWidth(const QString& text, double height, double widthFactor);

// Moves, rotates, scales or mirrors the entity in place. Circles, arcs and texts follow the
// uniform part of a non-uniform scaling.
void transformEntity(Entity& entity, const Transform& transform);

// The placement of a block definition's entities by a block reference.
Transform insertTransform(const InsertData& insert, Point3 blockBase);

// The entities an entity breaks into, with its properties: a block reference into its
// block's entities, a polyline into lines and arcs, a multiline text into texts, a multiline
// into lines. Empty when the entity cannot be exploded (or its block is missing).
std::vector<Entity> explodeEntity(const Entity& entity, const Drawing& drawing);

} // namespace cadhost
