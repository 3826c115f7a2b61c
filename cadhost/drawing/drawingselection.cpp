/*
 * Finds model-space entities by window or by point, without changing the drawing. Both searches
 * skip entities whose layer is off or frozen. The window search keeps drawing order and tests
 * outlines, while the point search runs backwards and stops at the first hit.
 */
#include "cadhost/drawing/drawing.h"

#include "cadhost/drawing/entitygeometry.h"

namespace cadhost {

static bool layerShown(const Drawing& drawing, const QString& name)
{
    const Layer* layer = drawing.layers().find(name);
    // A layer name the table lacks counts as shown.
    return !layer || (layer->on && !layer->frozen);
}

std::vector<Handle> Drawing::select(Point3 corner1, Point3 corner2, bool crossing) const
{
    BoundingBox window;
    window.add(corner1);
    window.add(corner2);
    std::vector<Handle> found;
    const Block& space = modelSpace();
    for (int i = 0; i < space.count(); ++i) {
        const Entity& e = space.at(i);
        if (!layerShown(*this, e.layer)) {
            continue;
        }
        const std::vector<Path> outline = entityOutline(e, this);
        BoundingBox bounds;
        for (const Path& path : outline) {
            for (const Point3& p : path) {
                bounds.add(p);
            }
        }
        bool take = window.contains2d(bounds);
        // The bounds may overlap the window while the shape misses it, as a diagonal line passing
        // a corner does, so the segments are tested too.
        if (!take && crossing && window.intersects2d(bounds)) {
            for (const Path& path : outline) {
                for (size_t k = 0; !take && k + 1 < path.size(); ++k) {
                    take = segmentIntersectsBox2d(path[k], path[k + 1], window);
                }
                // A path of one point has no segments, so it is tested as one of zero length.
                if (!take && path.size() == 1) {
                    take = segmentIntersectsBox2d(path[0], path[0], window);
                }
            }
        }
        if (take) {
            found.push_back(e.handle);
        }
    }
    return found;
}

Handle Drawing::entityAt(Point3 point, double tolerance) const
{
    const Block& space = modelSpace();
    for (int i = space.count() - 1; i >= 0; --i) {
        const Entity& e = space.at(i);
        if (!e.visible || !layerShown(*this, e.layer)) {
            continue;
        }
        bool hit = distanceToEntity(e, point, this) <= tolerance;
        // A point between the letters counts too; the tolerance is not added to the text's box.
        if (!hit && (e.textData() || e.kind() == EntityKind::MText)) {
            BoundingBox box;
            for (const Point3& p : textBox(e)) {
                box.add(p);
            }
            BoundingBox at;
            at.add(point);
            hit = box.contains2d(at);
        }
        if (hit) {
            return e.handle;
        }
    }
    return 0;
}

} // namespace cadhost
