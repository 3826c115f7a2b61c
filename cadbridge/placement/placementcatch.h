#pragma once

#include <QString>

// The steps the placements share to start a CAD command and catch what the user placed with
// it. They work on the caller's link.

// MicroStation: the placement key-in, through the input queue on V8 and later over automation.
void vkSendPlacementKeyin(const QString& keyin);
// MicroStation V8 and later over automation: waits while the user places the element and
// records it when one was placed.
void vkCatchPlacedElement();

// The number of entities of the AutoCAD-family model space; 0 when it cannot be read.
int vkModelSpaceCount();
// The first entity added after the model space held `countBefore` entities is recorded as
// the placed one; nothing when the model space has not grown.
void vkCatchFirstNewEntity(int countBefore);
// The AutoCAD-family placement command (vkCancelPrefix, the command, CR), waiting while the user
// works when the lock is on. With `catchByCount`, automation and the lock, the newest entity is
// recorded when the model space grew.
void vkStartAcadPlacement(const QString& command, bool catchByCount);
