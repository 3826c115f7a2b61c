/*
 * Draws circles, ellipses and arcs of ellipses through the primitives and compares the geometry of
 * the newest entity with the expected one. Input is in map terms, with angles in degrees clockwise
 * from north, while the CAD's entities are read with x to the east and angles counter-clockwise.
 * ellipsePoint() turns the stored axes and parameters back into points, so the tests compare
 * places and not the way an ellipse is stored. The routes differ in what they can draw, and each
 * test picks the ones that fit.
 */
#include "cadbridge/primitives/ellipses.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/primitivesfixture.h"
#include "tests/support/qtprinters.h"

#include <cmath>

using cadhost::EntityKind;
using cadhost::Point3;

namespace {

// The minor axis is the major one turned a quarter counter-clockwise and shortened by the ratio: a
// major axis (10, 0) with ratio 0.4 gives (0, 4). The parameter is no true angle except on a
// circle, so it has to go through this formula and not through a direction.
Point3 ellipsePoint(const cadhost::EllipseData& e, double parameter)
{
    const Point3 minor{-e.majorAxis.y * e.ratio, e.majorAxis.x * e.ratio, 0.0};
    return e.centre + e.majorAxis * std::cos(parameter) + minor * std::sin(parameter);
}

void expectNear(const Point3& got, const Point3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
    EXPECT_NEAR(got.z, want.z, 1e-6);
}

} // namespace

class PrimitiveCurves : public PrimitivesTest
{
};

TEST_F(PrimitiveCurves, ACircleIsACircle)
{
    for (const PrimitiveRoute r : allRoutes()) {
        ROUTE_TRACE(r);
        attach(r);
        // Routes that draw by macro report their success with a code of their own.
        EXPECT_EQ(vkDrawCircle(100, 200, 0, 7.5), macroRoute(r) ? kMacroDone : vkDone);
        const cadhost::Entity& circle = newest();
        ASSERT_EQ(circle.kind(), EntityKind::Circle);
        EXPECT_EQ(circle.data<cadhost::CircleData>().centre, Point3(200, 100, 0));
        EXPECT_EQ(circle.data<cadhost::CircleData>().radius, 7.5);
        expectActiveSymbology(circle);
        detach();
    }
}

TEST_F(PrimitiveCurves, TheCircleCommandCarriesCentreAndRadius)
{
    attach(PrimitiveRoute::AcadCommandLine);
    vkDrawCircle(100, 200, 0, 7.5);
    // The whole list is compared, so a second command or an additional Enter would fail the test
    // as well. Numbers carry four decimals, and the centre is written in the CAD's order.
    EXPECT_EQ(commands(),
              QStringList({vkCancelPrefix + "_CIRCLE 200.0000,100.0000,0.0000 7.5000\r"}));
}

TEST_F(PrimitiveCurves, AnEllipseLiesWithItsLongerAxisAsTheMajorOne)
{
    struct Case
    {
        double a, b;
    };
    for (const PrimitiveRoute r : {PrimitiveRoute::AcadAutomation, PrimitiveRoute::ConnectBatch,
                                   PrimitiveRoute::Connect}) {
        ROUTE_TRACE(r);
        // Both orders must give the same shape: the longer axis 10 becomes the major one and the
        // ratio is 4 / 10 = 0.4, never 10 / 4.
        for (const Case c : {Case{10, 4}, Case{4, 10}}) {
            SCOPED_TRACE(c.a);
            attach(r);
            EXPECT_EQ(vkDrawEllipse(100, 200, 0, c.a, c.b, 0, 0, 0), vkDone);
            const cadhost::Entity& e = newest();
            ASSERT_EQ(e.kind(), EntityKind::Ellipse);
            const auto& el = e.data<cadhost::EllipseData>();
            EXPECT_TRUE(el.isFull());
            EXPECT_NEAR(el.ratio, 0.4, 1e-12);
            // The length does not tell which way the axis points, so the point at parameter 0 is
            // checked too: it is an end of the major axis, on the CAD's x for 10 by 4 and on its y
            // for 4 by 10.
            EXPECT_NEAR(el.majorAxis.length(), 10, 1e-9);
            // The first axis runs along the CAD's x (the map's Y), the second along its y.
            expectNear(ellipsePoint(el, 0) - el.centre, c.a > c.b ? Point3(10, 0, 0) : Point3(0, 10, 0));
            expectActiveSymbology(e);
            detach();
        }
    }
}

TEST_F(PrimitiveCurves, AnArcOfAnEllipseRunsClockwiseFromItsStartAngle)
{
    struct Case
    {
        double a, b, start, sweep;
        Point3 from, to; // CAD offsets from the centre, counter-clockwise from `from`
    };
    // A clockwise sweep swaps the ends, because the CAD runs the other way. North to east is
    // stored from east (10, 0) to north (0, 4), whereas the sweep of -90 already runs
    // counter-clockwise and keeps its order, from north (0, 4) to west (-10, 0).
    const Case cases[] = {
        // From the map's X (north) a quarter clockwise to its Y (east).
        {10, 4, 0, 90, {10, 0, 0}, {0, 4, 0}},
        {4, 10, 0, 90, {4, 0, 0}, {0, 10, 0}},
        // The other way round: north to west.
        {10, 4, 0, -90, {0, 4, 0}, {-10, 0, 0}},
    };
    for (const PrimitiveRoute r : {PrimitiveRoute::AcadAutomation, PrimitiveRoute::ConnectBatch}) {
        ROUTE_TRACE(r);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.sweep);
            attach(r);
            EXPECT_EQ(vkDrawEllipse(100, 200, 0, c.a, c.b, 0, c.start, c.sweep), vkDone);
            const auto& el = newest().data<cadhost::EllipseData>();
            EXPECT_FALSE(el.isFull());
            expectNear(ellipsePoint(el, el.startParameter) - el.centre, c.from);
            expectNear(ellipsePoint(el, el.endParameter) - el.centre, c.to);
            detach();
        }
    }
}

TEST_F(PrimitiveCurves, ACircularArcStaysAnArcWhereOnlyMacrosDraw)
{
    struct Case
    {
        double start, sweep;
        double from, to; // CAD angles in degrees, counter-clockwise
    };
    // A map angle m is the CAD angle 90 - m. Start 300 with sweep 120 ends at 420, that is 60, so
    // the ends lie at 90 - 300 = -210, or 150, and at 90 - 60 = 30. Run counter-clockwise, this is
    // the arc from 30 to 150.
    const Case cases[] = {
        {0, 90, 0, 90},   // the map's X (north) a quarter clockwise to its Y (east)
        {0, -90, 90, 180}, // north to west
        {300, 120, 30, 150}, // across north
    };
    for (const PrimitiveRoute r : {PrimitiveRoute::V7Keyins, PrimitiveRoute::V8Keyins}) {
        ROUTE_TRACE(r);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sweep);
            attach(r);
            // Two equal half axes make the ellipse a circle, which is why an arc entity can stand
            // for it.
            EXPECT_EQ(vkDrawEllipse(100, 200, 0, 5, 5, 0, c.start, c.sweep), kMacroDone);
            const cadhost::Entity& e = newest();
            ASSERT_EQ(e.kind(), EntityKind::Arc);
            const auto& arc = e.data<cadhost::ArcData>();
            expectNear(arc.centre, Point3(200, 100, 0));
            EXPECT_NEAR(arc.radius, 5, 1e-4);
            // Angles are compared as unit vectors, so that 0 and a full turn count as the same
            // direction.
            auto direction = [](double angle) {
                return Point3(std::cos(angle), std::sin(angle), 0);
            };
            expectNear(direction(arc.startAngle), direction(c.from * std::numbers::pi / 180));
            expectNear(direction(arc.endAngle), direction(c.to * std::numbers::pi / 180));
            expectActiveSymbology(e);
            detach();
        }
    }
}

TEST_F(PrimitiveCurves, ASweepOfAWholeTurnIsTheWholeEllipse)
{
    // No sweep, one turn and two turns backwards all mean the closed ellipse; the start angle of
    // 30 must not open it.
    for (const double sweep : {0.0, 360.0, -720.0}) {
        SCOPED_TRACE(sweep);
        attach(PrimitiveRoute::AcadAutomation);
        vkDrawEllipse(100, 200, 0, 10, 4, 0, 30, sweep);
        EXPECT_TRUE(newest().data<cadhost::EllipseData>().isFull());
        detach();
    }
}

TEST_F(PrimitiveCurves, TheAutoCadCommandLineHasNoEllipse)
{
    attach(PrimitiveRoute::AcadCommandLine);
    // The failure is decided before anything is sent, as the empty command list below shows.
    EXPECT_EQ(vkDrawEllipse(100, 200, 0, 10, 4, 0, 0, 0), vkFailed);
    EXPECT_EQ(entityCount(), 0);
    EXPECT_TRUE(commands().isEmpty());
}
