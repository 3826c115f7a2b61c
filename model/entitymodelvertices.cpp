#include "model/entitymodelvertices.h"

#include "cadbridge/entities/entityvertices.h"
#include "model/cadmodel.h"
#include "model/readelements.h"

#include <vector>

namespace {

// The element of a handle, without its attributes.
constexpr int kHandleWithoutAttributes = 14;

struct Columns
{
    std::vector<double>& x;
    std::vector<double>& y;
    std::vector<double>& z;
    int count = 0;

    // Survey order: X the northing.
    void add(double px, double py, double pz)
    {
        if (count >= int(x.size()))
            return;
        x[std::size_t(count)] = py;
        y[std::size_t(count)] = px;
        z[std::size_t(count)] = pz;
        ++count;
    }
};

int readVertices(const QString& handle, std::vector<double>& x, std::vector<double>& y,
                 std::vector<double>& z)
{
    double px = 0.0, py = 0.0, pz = 0.0;
    const std::unique_ptr<CmEntities> model =
        ReadElements(kHandleWithoutAttributes, handle, px, py, pz, QString());
    const CmEntity* first = model ? model->GetEntity(0) : nullptr;
    if (!first)
        return 0;
    Columns columns{x, y, z};
    if (const CmPolylineEntity* line = PolylineOrPolyarc(first)) {
        for (int i = 0; i < line->Vertices.Count(); ++i) {
            const TPointRec& p = line->Vertices.at(i);
            columns.add(p.x, p.y, p.z);
        }
        if (line->Closed && line->Vertices.Count() > 0) {
            const TPointRec& p = line->Vertices.first();
            columns.add(p.x, p.y, p.z);
        }
    } else if (const auto* symbol = ExactlyAs<CmSymbolEntity>(first)) {
        columns.add(symbol->x, symbol->y, symbol->z);
    } else if (const auto* text = ExactlyAs<CmTextEntity>(first)) {
        columns.add(text->x, text->y, text->z);
    } else if (const auto* circle = dynamic_cast<const CmCircleEntity*>(first)) {
        columns.add(circle->x, circle->y, circle->z); // also an arc's centre
    }
    return columns.count;
}

} // namespace

void InstallEntityModelVertexReader()
{
    vkSetEntityModelVertexReader(readVertices);
}
