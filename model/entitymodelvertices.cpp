/*
 * Reads the vertices of one element by loading it into a temporary model and gathering points from
 * the first entity there. Polylines and polyarcs give their vertices, while symbols, texts and
 * circles give one point. The points then go to the caller's three coordinate arrays.
 */
#include "model/entitymodelvertices.h"

#include "cadbridge/entities/entityvertices.h"
#include "model/cadmodel.h"
#include "model/pointlist.h"
#include "model/readelements.h"

#include <vector>

namespace {

// The element of a handle, without its attributes.
constexpr int kHandleWithoutAttributes = 14;

int readVertices(const QString& handle, std::vector<double>& x, std::vector<double>& y,
                 std::vector<double>& z)
{
    double px = 0.0, py = 0.0, pz = 0.0;
    const std::unique_ptr<CmEntities> model =
        ReadElements(kHandleWithoutAttributes, handle, px, py, pz, QString());
    const CmEntity* first = model ? model->GetEntity(0) : nullptr;
    // Returns before the arrays are touched, so they keep what the caller had in them.
    if (!first)
        return 0;
    TPointList points;
    if (const CmPolylineEntity* line = PolylineOrPolyarc(first)) {
        points = line->Vertices;
        // The first vertex is repeated at the end, so a closed outline of four vertices yields
        // five points.
        if (line->Closed && !points.empty())
            points.Add(TPointRec(points.first()));
    } else if (const auto* symbol = ExactlyAs<CmSymbolEntity>(first)) {
        points.AddPoint(symbol->x, symbol->y, symbol->z);
    } else if (const auto* text = ExactlyAs<CmTextEntity>(first)) {
        points.AddPoint(text->x, text->y, text->z);
    } else if (const auto* circle = dynamic_cast<const CmCircleEntity*>(first)) {
        points.AddPoint(circle->x, circle->y, circle->z); // also an arc's centre
    }
    return PointListToSurvey(points, x, y, z);
}

} // namespace

void InstallEntityModelVertexReader()
{
    vkSetEntityModelVertexReader(readVertices);
}
