#pragma once

#include <memory>

class CmEntity;

// One entity built out of the pieces of a complex element; null when the pieces do not form one.
// Classes are tested exactly.
// - A polyarc whose bulges are all 0: a new polyline with its vertices and fields. Any other
//   polyarc, and any other entity that is not a group: null.
// - A group of one member: that member, taken out of the group.
// - Two arcs on one centre (1e-5) that close a circle, each ending where the other starts or
//   both starting together and sweeping opposite ways: a new circle with the first arc's centre,
//   height and radius. Any other pair of arcs: null.
// - Polylines only: a new polyline through every member. Polylines, polyarcs and arcs: a new
//   polyarc carrying the bulges (an arc becomes its chord with its bulge).
//   The chain starts as member 0 and grows at either end by members whose first or last vertex
//   equals that end exactly (x, y and z); members are tried in passes over the member order,
//   the chain's ends as they stand after each join. A member that no end reaches, as a third
//   piece at a branch, leaves the whole group unjoined: null. The new entity has no layer,
//   colour, handle or attribute string; Closed stays clear also when the chain closes.
// - Any other group (texts, symbols, circles, groups among the members): null.
// The group keeps its members, except in the one-member case.
std::unique_ptr<CmEntity> JoinEntities(CmEntity& entity);
