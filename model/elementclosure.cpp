#include "model/elementclosure.h"

#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"

#include <vector>

namespace {

// MicroStation element type numbers the closure depends on.
constexpr int kLine = 3;
constexpr int kLineString = 4;
constexpr int kShape = 6;
constexpr int kComplexShape = 14;

constexpr int kCircleCode = 7;
constexpr int kMultilineCode = 40;

int ustnClosure(const platform::AutoValue& element)
{
    const int type = int(element.get(QStringLiteral("Type")).toInt());
    const bool closedKind = element.get(QStringLiteral("IsClosed")).toBool();
    const bool vertexList = type == kLine || type == kLineString || type == kShape;
    if (closedKind)
        return vertexList || type == kComplexShape ? 1 : 3;
    if (vertexList && element.get(QStringLiteral("IsOpen")).toBool() &&
        element.get(QStringLiteral("IsLinear")).toBool())
        return -1;
    return 0;
}

int vertexClosure(const platform::AutoValue& element)
{
    // One place more than the vertices read, for the repeated first vertex of a closed entity.
    std::vector<double> x(400), y(400), z(400);
    int typeCode = 0;
    int count = 0;
    vkGetEntityVertices(element, x, y, z, typeCode, count);
    int closure = 0;
    if ((vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) && count >= 3) {
        try {
            closure = element.get(QStringLiteral("Closed")).toBool() ? 2 : -1;
        } catch (const platform::AutomationError&) {
            if (typeCode == kMultilineCode)
                closure = 2;
        }
    }
    // Where the CAD has a closed flag, the flag decides: coinciding ends of an open polyline
    // leave it open.
    if (closure == 0 && count >= 4 && x[0] == x[count - 1] && y[0] == y[count - 1] &&
        z[0] == z[count - 1])
        closure = 1;
    if (closure == 0 && typeCode == kCircleCode)
        closure = 3;
    return closure;
}

} // namespace

int GetElementClosure(const platform::AutoValue& element)
{
    return vkCadKind == CadKind::Ustn ? ustnClosure(element) : vertexClosure(element);
}
