/*
 * Turns survey vertices into the forms the CAD's automation calls accept. vkTakeVertices copies
 * and trims the caller's input, and vkVertexList then chooses between a collection of point
 * objects and a flat array. The collection is tried only for IntelliCAD programs with point
 * objects, and a failure there falls back to the array.
 */
#include "cadbridge/primitives/vertexlists.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

#include <algorithm>

using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

namespace {

void fillPoint(const AutoValue& point, const SurveyVertices& v, int i)
{
    // The axes change places here: the interface's Y becomes the CAD's x and its X the CAD's y.
    point.put(QStringLiteral("x"), v.Y[std::size_t(i)]);
    point.put(QStringLiteral("y"), v.X[std::size_t(i)]);
    point.put(QStringLiteral("z"), 0.0);
}

} // namespace

SurveyVertices vkTakeVertices(std::span<const double> x, std::span<const double> y, int count)
{
    // A negative count becomes 0 before the cast to unsigned, which would otherwise make it huge.
    // A count of 5 with arrays of 4 and 3 values gives 3.
    const std::size_t n = std::min({std::size_t(std::max(count, 0)), x.size(), y.size()});
    return {{x.begin(), x.begin() + std::ptrdiff_t(n)}, {y.begin(), y.begin() + std::ptrdiff_t(n)}};
}

AutoValue vkVertexArray(const SurveyVertices& vertices)
{
    AutoArray values;
    values.reserve(std::size_t(vertices.count()) * 3);
    for (int i = 0; i < vertices.count(); ++i) {
        values.emplace_back(vertices.Y[std::size_t(i)]);
        values.emplace_back(vertices.X[std::size_t(i)]);
        values.emplace_back(0.0);
    }
    return AutoValue(std::move(values));
}

AutoValue vkVertexPoints(const SurveyVertices& vertices)
{
    const AutoValue points =
        vkApp.get(QStringLiteral("Library")).call(QStringLiteral("CreatePoints"));
    const int n = vertices.count();
    try {
        for (int i = 0; i < n; ++i) {
            points.call(QStringLiteral("Add"));
            fillPoint(points.call(QStringLiteral("Item"), {i + vkIndexBase}), vertices, i);
        }
    } catch (const AutomationError&) {
        // Programs whose Add puts the new point first: the last vertex's point is there already.
        for (int i = n - 1; i >= 0; --i) {
            // With three vertices, vertex 2 takes the point already there; each Add then puts a
            // new item 0 in front, for vertex 1 and then vertex 0.
            if (i < n - 1)
                points.call(QStringLiteral("Add"));
            fillPoint(points.call(QStringLiteral("Item"), {0}), vertices, i);
        }
    }
    return points;
}

AutoValue vkVertexList(const SurveyVertices& vertices)
{
    if (vkCadKind == CadKind::Icad && vkIcadPointObjects) {
        try {
            return vkVertexPoints(vertices);
        } catch (const AutomationError&) {
        }
    }
    return vkVertexArray(vertices);
}
