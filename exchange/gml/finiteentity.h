#pragma once

class CmEntity;

// Whether every number that places or sizes the entity is finite: coordinates, radii, angles,
// bulges, rotations, text sizes, a text's leader, a symbol's attribute texts, a group's members.
// A reader that made an entity of values out of range drops it rather than draw it.
bool IsFiniteEntity(const CmEntity& entity);
