/*
 * Walks the points of a model through a callback and, on top of that walk, converts a whole model
 * between coordinate systems in two steps: compute every new position, then write them all.
 */
#include "model/modeltransform.h"

#include "model/cadmodel.h"

#include <vector>

void ForEachModelPoint(CmEntity& entity, const TModelPointCallback& callback)
{
    if (auto* group = ExactlyAs<CmEntities>(&entity)) {
        for (const auto& member : group->EntList())
            ForEachModelPoint(*member, callback);
    } else if (CmPolylineEntity* line = PolylineOrPolyarc(&entity)) {
        for (TPointRec& v : line->Vertices)
            callback(v.x, v.y, v.z);
    } else if (auto* symbol = ExactlyAs<CmSymbolEntity>(&entity)) {
        callback(symbol->x, symbol->y, symbol->z);
    }
}

TransformStatus TransformModelPoint(const CoordinateTransform& transform, double& x, double& y,
                                    double& /*z*/)
{
    SurveyPoint to;
    const TransformStatus status = transform.Transform({y, x}, to);
    if (status == TransformStatus::Done) {
        y = double(to.X);
        x = double(to.Y);
    }
    return status;
}

TransformStatus TransformModel(CmEntities& model, const CoordinateTransform& transform)
{
    // The new coordinates are gathered first and written only once every point has them.
    struct Moved
    {
        double* x;
        double* y;
        double newX;
        double newY;
    };
    // Holds addresses inside the entities, so no vertex or member may be added or removed until
    // the writing below is done.
    std::vector<Moved> moved;
    TransformStatus status = TransformStatus::Done;
    ForEachModelPoint(model, [&](double& x, double& y, double& z) {
        // The walk cannot be stopped from here, so after a failure the remaining points are just
        // passed over.
        if (status != TransformStatus::Done)
            return;
        Moved m{&x, &y, x, y};
        // A copy, so the model's z stays out of reach of the point routine.
        double height = z;
        status = TransformModelPoint(transform, m.newX, m.newY, height);
        moved.push_back(m);
    });
    if (status != TransformStatus::Done)
        return status;
    for (const Moved& m : moved) {
        *m.x = m.newX;
        *m.y = m.newY;
    }
    return TransformStatus::Done;
}
