#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <functional>

// What the drawing primitives share on their routes into the CAD. Points given here are
// interface points (X the northing); they reach the CAD swapped.

// An automation point of the AutoCAD family (vkMakePoint of the CAD's x, y, z).
platform::AutoValue vkAcadPoint(double x, double y, double z);
// A point of MicroStation's early-bound interface.
platform::AutoValue vkUstnPoint(double x, double y, double z);
// The new MicroStation element into the active model.
void vkUstnAddToModel(const platform::AutoValue& element);

// One automation route of a primitive: 1 when the steps ran, 0 when the CAD raised (the
// caller then takes its next route). The error goes to the debug log under the primitive's
// name.
int vkTryAutomation(const char* primitive, const std::function<void()>& steps);
