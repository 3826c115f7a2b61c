#include "tools/shared/toolline.h"

#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/readback/picklinevertices.h"
#include "tools/shared/toolwarning.h"

std::optional<std::vector<PointXYZ>> PickToolLine(const QString& prompt)
{
    // Room for one vertex more than the limit, beside the place a closed entity repeats its first
    // vertex in: a longer line then shows itself by its count.
    std::vector<double> X(ToolLineVertexLimit + 2), Y(X.size()), Z(X.size());
    int count = 0;
    if (vkPickLineVertices(prompt, X, Y, Z, count) != 1 || count < 2)
        return std::nullopt;
    if (count > ToolLineVertexLimit) {
        ToolWarning(QStringLiteral("Wskazana linia ma więcej niż %1 wierzchołków.")
                           .arg(ToolLineVertexLimit));
        return std::nullopt;
    }
    std::vector<PointXYZ> points(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {Y[i], X[i], Z[i]};
    return points;
}

int DrawToolLine(const PointXYZ& from, const PointXYZ& to)
{
    return vkDrawLine(from.y, from.x, from.z, to.y, to.x, to.z);
}

int DrawToolPolyline(const std::vector<PointXYZ>& points)
{
    std::vector<double> X, Y;
    X.reserve(points.size());
    Y.reserve(points.size());
    for (const PointXYZ& point : points) {
        X.push_back(point.y);
        Y.push_back(point.x);
    }
    // Drawn by a macro, the polyline answers 2 once the macro's end marker came back.
    const int result = vkDrawPolyline(X, Y, int(points.size()));
    return points.size() >= 2 && result == 2 ? 1 : result;
}
