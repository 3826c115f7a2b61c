/*
 * Hands a special command its element, reusing the handle in vkPlacedHandle or having the user
 * draw one first.
 */
#include "tools/special/placedelement.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "definitions/drawingengine.h"
#include "tools/shared/elementvertices.h"

std::optional<PlacedElement> TakePlacedElement(DrawingEngine& engine)
{
    if (!vkUseOle)
        return std::nullopt;
    // Noted before the drawing, which is expected to fill the handle.
    const bool placedNow = vkPlacedHandle.isEmpty();
    if (placedNow) {
        const bool locked = vkLockWhileDrawing;
        vkLockWhileDrawing = true;
        engine.DrawByType(QString(), false);
        vkLockWhileDrawing = locked;
    }
    // Still empty here means the drawing left no element.
    if (vkPlacedHandle.isEmpty())
        return std::nullopt;
    PlacedElement placed{vkPlacedHandle, {}, placedNow};
    placed.vertices = ReadToolElementVertices(placed.handle);
    return placed;
}
