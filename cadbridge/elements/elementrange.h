#pragma once

#include "platform/autovalue.h"

// Whole-element actions on an element object, on the caller's link. 1 done, 0 failed, -100 for
// other kinds.

// The element's range in CAD coordinates (x east, y north), lowest and highest corner.
struct ElementRange
{
    double MinX = 0.0, MinY = 0.0, MinZ = 0.0;
    double MaxX = 0.0, MaxY = 0.0, MaxZ = 0.0;
};
int vkGetElementRange(const platform::AutoValue& element, ElementRange& range);

// Shows the element highlighted.
int vkHighlightElement(const platform::AutoValue& element);

// Removes the element from the drawing (also AutoCAD R14).
int vkDeleteElement(const platform::AutoValue& element);
