#pragma once

#include "platform/autovalue.h"

// A point argument for the CAD's automation, in CAD coordinates (no axis swap): a point object
// of the application's Library for IntelliCAD programs that use them, else an array of three
// reals. Raises AutomationError when the CAD cannot make the point object.
platform::AutoValue vkMakePoint(double x, double y, double z);
