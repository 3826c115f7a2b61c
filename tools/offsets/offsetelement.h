#pragma once

#include "common/planepoint.h"

#include <QString>

#include <span>

class DrawingEngine;
class SpecialDefinitions;
struct ToolContext;

// The parallel copy or move of the element the activation placed (placed now when there is
// none): MicroStation V8 and later by its parallel copy and move commands, the AutoCAD family
// by the entity's offset. A copy stays beside its source, which remains the placed element;
// it takes the target definition's symbology when one is named, and with `linkToSource` the
// extended data "LINK=" + the source's handle. A move on the AutoCAD family replaces the
// source, and its new entity becomes the placed element. A distance of 0 copies in place (as
// into another definition). 1 when something was drawn (the element placed now, or its copy or
// move), 0 when nothing was.
int OffsetElement(const ToolContext& context, DrawingEngine& engine,
                  SpecialDefinitions& definitions, const QString& targetId, bool copy,
                  double distance, bool linkToSource);

// Where the commands point at the element: on it, at the middle of its first segment (its only
// vertex, or the origin for none), and the side, |distance| to the right of that middle as the
// CAD shows it. Plane points.
struct OffsetPoints
{
    PointXY locate;
    PointXY side;
};
OffsetPoints OffsetElementPoints(std::span<const PointXYZ> vertices, double distance);
