#pragma once

#include "cadhost/drawing/entity.h"

#include <optional>

namespace cadhost {

// A parallel copy of a line, polyline, circle or arc at the distance: positive to the left
// of the entity's direction for lines and polylines (closed ones: outward), outward for
// circles and arcs. Polyline corners are mitred and bulges kept. Nothing for other kinds or
// when the copy would vanish (a radius of zero or less).
std::optional<Entity> offsetEntity(const Entity& entity, double distance);

} // namespace cadhost
