/*
 * Closes an open outline through the bridge by setting its closed flag, by moving or adding a
 * vertex, or by both. Each option opens an UndoStep first and commits it only after its last
 * bridge call succeeded, so an early return leaves the step uncommitted and the outline goes back
 * to what it was.
 */
#include "tools/closeline/closingoptions.h"

#include "cadbridge/elements/vertexedits.h"
#include "cadbridge/state/cadkinds.h"
#include "tools/shared/undostep.h"

namespace {

bool moved(const platform::AutoValue& element, int index, const PointXYZ& to)
{
    return vkMoveVertex(element, index, to.x, to.y, to.z) == vkDone;
}

bool closed(platform::AutoValue& element)
{
    return vkSetElementClosed(element) == vkDone;
}

} // namespace

bool CloseBySegment(platform::AutoValue& element)
{
    UndoStep step;
    if (!closed(element))
        return false;
    step.Commit();
    return true;
}

bool CloseAtCrossing(platform::AutoValue& element, int vertexCount, const PointXYZ& corner)
{
    UndoStep step;
    // Vertex numbers start at 1, so vertexCount names the last vertex: of 5 vertices, 1 and 5 land
    // on the same corner.
    if (!moved(element, 1, corner) || !moved(element, vertexCount, corner))
        return false;
    step.Commit();
    return true;
}

bool CloseSquareToFirst(platform::AutoValue& element, int vertexCount, const PointXYZ& corner)
{
    UndoStep step;
    if (!moved(element, vertexCount, corner) || !closed(element))
        return false;
    step.Commit();
    return true;
}

bool CloseSquareToLast(platform::AutoValue& element, const PointXYZ& corner)
{
    UndoStep step;
    if (!moved(element, 1, corner) || !closed(element))
        return false;
    step.Commit();
    return true;
}

bool CloseThroughCorner(platform::AutoValue& element, int vertexCount, const PointXYZ& corner)
{
    UndoStep step;
    if (vkInsertVertex(element, vertexCount + 1, corner.x, corner.y, corner.z) != vkDone ||
        !closed(element))
        return false;
    step.Commit();
    return true;
}
