#pragma once

#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/entity.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

// The routes a drawing primitive takes into the embedded CAD.
enum class PrimitiveRoute {
    AcadAutomation,  // AutoCAD, the object model
    AcadCommandLine, // AutoCAD over DDE: command lines only
    IcadAutomation,  // IntelliCAD, the object model
    ConnectBatch,    // MicroStation CONNECT in batch mode: the early-bound object model
    Connect,         // MicroStation CONNECT outside batch mode: key-ins through automation
    V8Keyins,        // MicroStation V8 without automation: key-ins over DDE, BASIC macros
    V7Keyins,        // MicroStation V7: key-ins over DDE, BASIC macros
};

const char* routeName(PrimitiveRoute route);
const std::vector<PrimitiveRoute>& allRoutes();
bool isUstnRoute(PrimitiveRoute route);
// MicroStation without automation: what is not one key-in is a BASIC macro.
bool macroRoute(PrimitiveRoute route);
// A macro run that waited for its end marker answers 2.
constexpr int kMacroDone = 2;

constexpr double kDegree = std::numbers::pi / 180.0;
// An angle brought into 0 .. 2 pi.
inline double turn(double radians)
{
    return std::fmod(radians + 4 * std::numbers::pi, 2 * std::numbers::pi);
}

// The bridge attached by one route, with a link and batch mode held while the route needs
// them, the layer or level "GRANICE", colour 3 and weight 2 active.
class PrimitivesTest : public SymbologyTest
{
protected:
    void TearDown() override;
    void attach(PrimitiveRoute route);
    // The CAD goes, the next route starts afresh.
    void detach();
    // Every BASIC macro the bridge sent ran to its end.
    void expectMacrosRan() const;

    const cadhost::Entity& newest() const;
    int entityCount() const;
    // Layer, colour, weight and line type as the CAD gives a new element of that kind.
    void expectActiveSymbology(const cadhost::Entity& entity) const;
    // Vertices in CAD coordinates of lines, points and polylines (a point is one vertex, a
    // MicroStation point two equal ones).
    static std::vector<cadhost::Point3> vertices(const cadhost::Entity& entity);
    static std::vector<double> bulges(const cadhost::Entity& entity);
    static std::vector<cadhost::Point3> arcEnds(const cadhost::Entity& arc);

    PrimitiveRoute route = PrimitiveRoute::AcadAutomation;

private:
    std::unique_ptr<CadOperation> m_link;
    std::unique_ptr<BatchScope> m_batch;
};

// "<route>" for SCOPED_TRACE.
#define ROUTE_TRACE(route) SCOPED_TRACE(routeName(route))
