#pragma once

#include "platform/autovalue.h"

// Gives an entity just made by automation the active layer, line type, line weight and colour
// where the CAD does not do so itself: some IntelliCAD programs leave new entities on layer 0.
// Whether the CAD does is tested once per run with the first entity (vkActiveStyleTest). Only
// the IntelliCAD family; works on the caller's link, errors are ignored.
void vkApplyActiveLayerStyle(const platform::AutoValue& entity);
