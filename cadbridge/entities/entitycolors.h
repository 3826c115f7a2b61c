#pragma once

#include "platform/autovalue.h"

// The colour of an AutoCAD-family entity (or layer) as an AutoCAD colour index. These work on
// the caller's link and never raise.

// -1 is by layer, -2 by block.
void vkSetEntityColor(const platform::AutoValue& entity, int color);

// 256 by layer, 0 by block; -1 when it cannot be determined.
int vkGetEntityColor(const platform::AutoValue& entity);
