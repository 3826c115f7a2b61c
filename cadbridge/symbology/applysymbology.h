#pragma once

#include "platform/autovalue.h"

// Gives a newly created AutoCAD-family entity the active layer, linetype, line weight, colour
// and, for a text, text style of the document. Each on its own; what fails is left. Works on the
// caller's link.
void vkApplyActiveSymbology(const platform::AutoValue& entity);
