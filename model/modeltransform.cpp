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

TransformStatus TransformModel(CmEntities& model, const CoordinateTransform& transform)
{
    // The new coordinates are gathered first and written only once every point has them.
    struct Moved
    {
        double* x;
        double* y;
        SurveyPoint to;
    };
    std::vector<Moved> moved;
    TransformStatus status = TransformStatus::Done;
    ForEachModelPoint(model, [&](double& x, double& y, double&) {
        if (status != TransformStatus::Done)
            return;
        Moved m{&x, &y, {}};
        status = transform.Transform({y, x}, m.to);
        moved.push_back(m);
    });
    if (status != TransformStatus::Done)
        return status;
    for (const Moved& m : moved) {
        *m.y = double(m.to.X);
        *m.x = double(m.to.Y);
    }
    return TransformStatus::Done;
}
