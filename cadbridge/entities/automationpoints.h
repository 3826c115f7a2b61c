#pragma once

#include "platform/autovalue.h"

// Points of the CAD's automation, in CAD coordinates (no axis swap): point objects of the
// application's Library for IntelliCAD programs that use them (vkIcadPointObjects), else arrays
// of three reals.

// A point argument. Raises AutomationError when the CAD cannot make the point object.
platform::AutoValue vkMakePoint(double x, double y, double z);

// The coordinates of a point the CAD gave; AutoCAD's are first translated from world to user
// coordinates. A Z below 1e-100 in size reads as 0. What cannot be read leaves the outputs as
// far as they were set. Never raises.
void vkPointFromVariant(const platform::AutoValue& point, double& x, double& y, double& z);

// TurboCAD: a point of its active view (vkActiveView) in world coordinates, through the
// view's ViewToWorld(x, y, z, worldX, worldY, worldZ). Raises AutomationError.
platform::Point3 vkViewToWorld(double x, double y, double z);
