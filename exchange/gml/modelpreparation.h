#pragma once

#include <QString>

class CmEntities;
class CmEntity;
class GmlContext;

// What the drawing holds only implicitly, made explicit before the GML writer walks the model.

// Line pairs ("->" naming the partner line) become closed outlines: a slope's outline from its
// top line and the part of its bottom line between the ends (the two lines are written on
// their own as well), any other pair (walls) the outline of both lines, which stands for them.
// In model version 2 and later direction lines of the objects that need one are added.
void BuildPairSurfaces(GmlContext& context);
// Height points of the topographic database that no object refers to are attached to the
// objects they lie on: vertices of lines, the inside of closed outlines, symbols at the point.
void LinkHeightPoints(GmlContext& context);
// The point's handle joins the entity's rodzajPunkt references.
void AddPointReference(CmEntity& entity, const QString& handle);
// Manhole symbols get the chamber that contains them as wlazKomora.
void LinkManholeChambers(GmlContext& context);
