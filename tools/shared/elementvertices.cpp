/*
 * Reads an element's vertices through the bridge into oversized arrays and turns them into plane
 * points. A failed read and a refused element both come back as an empty list.
 */
#include "tools/shared/elementvertices.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/entityvertices.h"
#include "platform/automationerror.h"
#include "tools/shared/toolline.h"
#include "tools/shared/toolwarning.h"

std::vector<PointXYZ> ReadToolElementVertices(const QString& handle)
{
    vkDetectModelSpaceIndexBase();
    // One place beyond the limit shows a longer element by its count.
    std::vector<double> X(ToolLineVertexLimit + 2), Y(X.size()), Z(X.size());
    int typeCode = 0;
    int count = 0;
    try {
        vkGetEntityVertices(vkElementFromHandle(handle), X, Y, Z, typeCode, count);
    } catch (const platform::AutomationError&) {
        // Drops any count set before the failure, so no half-read element is returned.
        count = 0;
    }
    // One above the limit is allowed for the repeated first vertex of a closed element: 100,001
    // passes, 100,002 is refused.
    if (count > ToolLineVertexLimit + 1) {
        ToolWarning(QStringLiteral("Element ma więcej niż %1 wierzchołków.").arg(ToolLineVertexLimit));
        return {};
    }
    std::vector<PointXYZ> points;
    points.reserve(std::size_t(std::max(count, 0)));
    // The bridge's X is the northing, so X and Y change places here.
    for (int i = 0; i < count; ++i)
        points.push_back({Y[std::size_t(i)], X[std::size_t(i)], Z[std::size_t(i)]});
    return points;
}
