/*
 * Puts the bridge into the same known state on whichever route a test asks for, and takes it down
 * again. attach() starts the CAD of the route, makes level, colour and weight active and, for
 * batch mode, holds a link and a batch open until detach(). The remaining methods read the drawing
 * back, either as entities or as plain points and numbers. Macros are checked on the way out, in
 * detach() and in TearDown(), because their record belongs to the simulated MicroStation and has
 * to be read before it goes.
 */
#include "tests/cadbridge/primitivesfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/weightsetter.h"
#include "cadbridge/windows/vkfrm.h"
#include "cadhost/drawing/drawing.h"

#include <cmath>

const char* routeName(PrimitiveRoute route)
{
    switch (route) {
    case PrimitiveRoute::AcadAutomation: return "AutoCAD automation";
    case PrimitiveRoute::AcadCommandLine: return "AutoCAD command line";
    case PrimitiveRoute::IcadAutomation: return "IntelliCAD automation";
    case PrimitiveRoute::ConnectBatch: return "MicroStation CONNECT object model";
    case PrimitiveRoute::Connect: return "MicroStation CONNECT key-ins";
    case PrimitiveRoute::V8Keyins: return "MicroStation V8 without automation";
    case PrimitiveRoute::V7Keyins: return "MicroStation V7";
    }
    return "";
}

const std::vector<PrimitiveRoute>& allRoutes()
{
    static const std::vector<PrimitiveRoute> routes{
        PrimitiveRoute::AcadAutomation, PrimitiveRoute::AcadCommandLine,
        PrimitiveRoute::IcadAutomation, PrimitiveRoute::ConnectBatch,
        PrimitiveRoute::Connect,        PrimitiveRoute::V8Keyins,
        PrimitiveRoute::V7Keyins};
    return routes;
}

bool isUstnRoute(PrimitiveRoute route)
{
    return route == PrimitiveRoute::ConnectBatch || route == PrimitiveRoute::Connect ||
           route == PrimitiveRoute::V8Keyins || route == PrimitiveRoute::V7Keyins;
}

bool macroRoute(PrimitiveRoute route)
{
    return route == PrimitiveRoute::V8Keyins || route == PrimitiveRoute::V7Keyins;
}

void PrimitivesTest::attach(PrimitiveRoute r)
{
    route = r;
    switch (r) {
    case PrimitiveRoute::AcadAutomation: attachAcad(); break;
    case PrimitiveRoute::AcadCommandLine:
        attachAcadDde();
        break;
    case PrimitiveRoute::IcadAutomation:
        attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad);
        break;
    // Both start the same CAD in the same way; what sets them apart is the link and the batch
    // opened further down.
    case PrimitiveRoute::ConnectBatch:
    case PrimitiveRoute::Connect: attachConnect(); break;
    case PrimitiveRoute::V8Keyins: attachUstnKeyins(CadKind::Ustn); break;
    case PrimitiveRoute::V7Keyins: attachUstnKeyins(CadKind::Ustn7); break;
    }
    if (r == PrimitiveRoute::V7Keyins)
        ustn->createLevel("GRANICE"); // a V7 creates no level: its level table names it
    vkSetActiveLevel("GRANICE");
    vkSetActiveColor(3);
    vkSetActiveWeight(2);
    if (r == PrimitiveRoute::ConnectBatch) {
        // Held in members because the scopes must outlast this method: they cover whatever the
        // test draws until detach() releases them.
        m_link = std::make_unique<CadOperation>();
        m_batch = std::make_unique<BatchScope>();
    }
    // Attaching and setting the symbology leave their own entries; without this a test would find
    // them among the commands of its draw.
    seam.transcript().clear();
}

void PrimitivesTest::expectMacrosRan() const
{
    // Macros exist only on the MicroStation side; on the AutoCAD routes the pointer is null and
    // there is nothing to check.
    if (!ustn)
        return;
    // EXPECT rather than ASSERT, so every macro that stopped is reported with its line, error and
    // text, not just the first.
    for (const auto& macro : ustn->macros()) {
        EXPECT_TRUE(macro.ran) << "the macro stopped in line " << macro.errorLine << ": "
                               << macro.error.toStdString() << "\n"
                               << macro.text.toStdString();
    }
}

void PrimitivesTest::TearDown()
{
    expectMacrosRan();
    SymbologyTest::TearDown();
}

void PrimitivesTest::detach()
{
    expectMacrosRan();
    // Released in the reverse order of attach(): the batch first, while its link is still open.
    m_batch.reset();
    m_link.reset();
    // The cache, the angle and the switches are globals that outlive the CAD. An angle of 30 left
    // by one route would turn the texts of the next.
    vkResetSymbologyCache();
    vkActiveAngle = 0.0;
    vkCadSwitchOverrides = {}; // the command-line route's "/cadddde" must not stay for the next
    forgetCad();
}

const cadhost::Entity& PrimitivesTest::newest() const
{
    // Returned by reference when the drawing is empty, so the test goes on to report its own
    // mismatches instead of following a null pointer.
    static const cadhost::Entity none;
    const cadhost::Entity* e = drawing().newest();
    EXPECT_TRUE(e) << "nothing was drawn";
    return e ? *e : none;
}

int PrimitivesTest::entityCount() const
{
    return drawing().modelSpace().count();
}

void PrimitivesTest::expectActiveSymbology(const cadhost::Entity& entity) const
{
    // The CAD itself fills in a blank entity of the same kind, which gives the values a newly
    // drawn element should have without repeating each family's rules here.
    cadhost::Entity expected(entity.kind());
    if (ustn)
        ustn->applyActiveSettings(expected);
    else
        drawing().applyCurrentProperties(expected);
    // Checked against the literal name too. Were the level never made active, the drawn and the
    // expected entity would agree with each other and the comparison below would pass.
    EXPECT_EQ(entity.layer, "GRANICE");
    EXPECT_EQ(entity.layer, expected.layer);
    EXPECT_EQ(entity.color, expected.color);
    EXPECT_EQ(entity.lineweight, expected.lineweight);
    EXPECT_EQ(entity.linetype, expected.linetype);
}

std::vector<cadhost::Point3> PrimitivesTest::vertices(const cadhost::Entity& e)
{
    using cadhost::EntityKind;
    switch (e.kind()) {
    case EntityKind::Line: return {e.data<cadhost::LineData>().start, e.data<cadhost::LineData>().end};
    case EntityKind::Point: return {e.data<cadhost::PointData>().position};
    // The three polyline kinds share one data type, so one loop serves them; only the points are
    // taken, the bulges have a method of their own.
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        std::vector<cadhost::Point3> points;
        for (const auto& v : e.data<cadhost::PolylineData>().vertices)
            points.push_back(v.point);
        return points;
    }
    case EntityKind::MLine: return e.data<cadhost::MLineData>().vertices;
    default: return {};
    }
}

// One value per vertex in the same order as vertices(), so equal indexes belong together. A kind
// that is no polyline gives an empty list.
std::vector<double> PrimitivesTest::bulges(const cadhost::Entity& e)
{
    std::vector<double> values;
    if (cadhost::isPolylineKind(e.kind()))
        for (const auto& v : e.data<cadhost::PolylineData>().vertices)
            values.push_back(v.bulge);
    return values;
}

// Start point first, then end point, with angles in radians from the x axis. For centre 10,0,
// radius 2 and angles 0 and pi/2 this gives 12,0 and 10,2; z is that of the centre.
std::vector<cadhost::Point3> PrimitivesTest::arcEnds(const cadhost::Entity& arc)
{
    const auto& a = arc.data<cadhost::ArcData>();
    auto at = [&](double angle) {
        return a.centre + cadhost::Point3{std::cos(angle), std::sin(angle), 0.0} * a.radius;
    };
    return {at(a.startAngle), at(a.endAngle)};
}
