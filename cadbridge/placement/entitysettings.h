#pragma once

#include "platform/autovalue.h"

// Gives an entity just made by automation the active layer, line type, line weight and colour
// where the CAD does not do so itself: some IntelliCAD programs leave new entities on layer 0.
// Whether the CAD does is tested once per run with the first entity (vkActiveStyleTest). Only
// the IntelliCAD family; works on the caller's link, errors are ignored.
void vkApplyActiveLayerStyle(const platform::AutoValue& entity);

// Deletes the attributes of an inserted block reference that hold no text. True when the block
// has attributes (it is then updated).
bool vkRemoveEmptyAttributes(const platform::AutoValue& block);

// An offset copy of the entity at the distance: newEntity is the copy. False (newEntity empty)
// when the CAD made none.
bool vkOffsetEntity(const platform::AutoValue& entity, platform::AutoValue& newEntity,
                    double distance);

// The scale of a multiline; through its automation member, else through AutoLISP.
void vkSetMLineScale(const platform::AutoValue& entity, double scale);
