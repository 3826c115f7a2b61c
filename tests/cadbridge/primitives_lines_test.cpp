/*
 * Draws lines, points, polylines, multilines and rectangles over the different routes and reads
 * back the newest entity. The same call is made on each route, and the vertices must be the same
 * with the coordinates swapped, while the result code and the kind of entity may depend on the
 * route. A round attaches a route, draws, checks and detaches, so that entities and commands of
 * one route do not mix with those of the next. Some tests compare the exact command text, where
 * one more separator would already change what the CAD does.
 */
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/primitives/rectangles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/primitivesfixture.h"
#include "tests/support/qtprinters.h"

#include <algorithm>
#include <cmath>

using cadhost::EntityKind;
using cadhost::Point3;

namespace {

// Interface coordinates of the tests: X the northing. In the CAD the pairs are swapped.
const std::vector<double> kX{100, 110, 110};
const std::vector<double> kY{200, 220, 240};
// Built from the two lists above by taking kY as x and kX as y: the first pair, X 100 and Y 200,
// becomes (200, 100, 0). Change the three lists together.
const std::vector<Point3> kCadVertices{{200, 100, 0}, {220, 110, 0}, {240, 110, 0}};

} // namespace

class PrimitiveLines : public PrimitivesTest
{
};

TEST_F(PrimitiveLines, ALineStandsAtItsSwappedPointsWithTheActiveSymbologyOnEveryRoute)
{
    for (const PrimitiveRoute r : allRoutes()) {
        ROUTE_TRACE(r);
        attach(r);
        EXPECT_EQ(vkDrawLine(100, 200, 0, 110, 220, 5), vkDone);
        const cadhost::Entity& line = newest();
        EXPECT_EQ(line.kind(), EntityKind::Line);
        // Only the end has a height, so a route that drops or copies the Z of one point shows up
        // here.
        EXPECT_EQ(vertices(line), (std::vector<Point3>{{200, 100, 0}, {220, 110, 5}}));
        expectActiveSymbology(line);
        detach();
    }
}

TEST_F(PrimitiveLines, TheTextRoutesSendTheLineAsTheCadTypesIt)
{
    attach(PrimitiveRoute::V7Keyins);
    vkDrawLine(100, 200, 0, 110, 220, 0);
    vkDrawLine(100, 200, 0, 110, 220, 5);
    // The key-in leaves the heights out when both are 0. As soon as one of them is not, both
    // points get three numbers, so the start then carries 0.0000.
    EXPECT_EQ(commands(),
              QStringList({"place line;xy=200.0000,100.0000;xy=220.0000,110.0000;nocommand",
                           "place line;xy=200.0000,100.0000,0.0000;xy=220.0000,110.0000,5.0000;"
                           "nocommand"}));
    // Ends the first route before the second is attached, as the next comparison expects a command
    // list with a single entry.
    detach();

    attach(PrimitiveRoute::AcadCommandLine);
    vkDrawLine(100, 200, 0, 110, 220, 0);
    EXPECT_EQ(commands(), QStringList({"_LINE 200.0000,100.0000,0.0000 220.0000,110.0000,0.0000\r\r"}))
        << "no cancel prefix, and no Enter that would repeat the command";
    EXPECT_TRUE(user.asked().empty()) << "the command asked for nothing more";
}

TEST_F(PrimitiveLines, APointIsAPointEntityOrMicroStationsLineOfLengthZero)
{
    for (const PrimitiveRoute r : allRoutes()) {
        ROUTE_TRACE(r);
        attach(r);
        EXPECT_EQ(vkDrawPoint(100, 200, 3), vkDone);
        const cadhost::Entity& point = newest();
        if (isUstnRoute(r)) {
            EXPECT_EQ(point.kind(), EntityKind::Line);
            // Both ends are the same point, height included; a reader of such drawings has to take
            // this line for a point.
            EXPECT_EQ(vertices(point), (std::vector<Point3>{{200, 100, 3}, {200, 100, 3}}));
        } else {
            EXPECT_EQ(point.kind(), EntityKind::Point);
            EXPECT_EQ(vertices(point), (std::vector<Point3>{{200, 100, 3}}));
        }
        expectActiveSymbology(point);
        detach();
    }
}

TEST_F(PrimitiveLines, APolylineRunsThroughTheFirstCountVertices)
{
    for (const PrimitiveRoute r : allRoutes()) {
        ROUTE_TRACE(r);
        attach(r);
        // The list is longer than the count and than kY. The 999 must not turn up as a vertex, and
        // nothing may be read from kY at that index.
        const std::vector<double> longerX{100, 110, 110, 999};
        EXPECT_EQ(vkDrawPolyline(longerX, kY, 3), macroRoute(r) ? kMacroDone : vkDone);
        const cadhost::Entity& pline = newest();
        EXPECT_TRUE(cadhost::isPolylineKind(pline.kind()));
        EXPECT_EQ(vertices(pline), kCadVertices);
        expectActiveSymbology(pline);
        detach();
    }
}

TEST_F(PrimitiveLines, FewerThanTwoVerticesDrawNothing)
{
    attach(PrimitiveRoute::AcadAutomation);
    // The result 2 stands for too few vertices, apart from the codes of a drawing that was tried.
    EXPECT_EQ(vkDrawPolyline(kX, kY, 1), 2);
    EXPECT_EQ(vkDrawBulgePolyline(kX, kY, {}, {}, 1, false), 2);
    // The count is not taken on trust: with empty lists a count of 5 is treated like no vertices
    // at all.
    EXPECT_EQ(vkDrawPolyline({}, {}, 5), 2) << "the arrays hold fewer than asked";
    EXPECT_EQ(entityCount(), 0);
    // The refusal comes before the first call to the CAD, so the transcript is empty too.
    EXPECT_TRUE(seam.transcript().lines().isEmpty());
}

TEST_F(PrimitiveLines, TheMultilineNotationDrawsAMultilineOfThatStyle)
{
    for (const PrimitiveRoute r : {PrimitiveRoute::AcadAutomation, PrimitiveRoute::AcadCommandLine}) {
        ROUTE_TRACE(r);
        // The digit after the # is the justification and the rest is the style: "#1Standard" asks
        // for justification 1 in the style Standard.
        for (const auto& [digit, justification] : {std::pair{'0', 0}, {'1', 1}, {'2', 2}}) {
            attach(r);
            vkSymbologyCache.LineStyle = QStringLiteral("#") + QChar(digit) + "Standard";
            EXPECT_EQ(vkDrawPolyline(kX, kY, 3), vkDone);
            const cadhost::Entity& mline = newest();
            // Has to stop the test for another kind, since the multiline data below exists in an
            // MLine only.
            ASSERT_EQ(mline.kind(), EntityKind::MLine);
            EXPECT_EQ(mline.data<cadhost::MLineData>().justification, justification);
            EXPECT_EQ(mline.data<cadhost::MLineData>().style.toUpper(), "STANDARD");
            EXPECT_EQ(mline.data<cadhost::MLineData>().scale, 1.0);
            EXPECT_EQ(vertices(mline), kCadVertices);
            detach();
        }
    }
    attach(PrimitiveRoute::AcadAutomation);
    vkSymbologyCache.LineStyle = "#xStandard";
    vkDrawPolyline(kX, kY, 3);
    EXPECT_EQ(newest().kind(), EntityKind::Polyline2d) << "no digit: an ordinary polyline";
}

TEST_F(PrimitiveLines, ArcsOfABulgePolylineAreArcsWhereTheRouteCanDrawThem)
{
    // A bulge belongs to the segment that starts at its vertex and is the tangent of a quarter of
    // the arc's angle. So 0.5 is an arc of about 106 degrees counter-clockwise and -1 a half
    // circle clockwise; the last value has no segment, as the polyline is open.
    const std::vector<double> bulge{0.5, -1.0, 0.0};
    for (const PrimitiveRoute r : allRoutes()) {
        ROUTE_TRACE(r);
        attach(r);
        EXPECT_EQ(vkDrawBulgePolyline(kX, kY, {}, bulge, 3, false),
                  macroRoute(r) ? kMacroDone : vkDone);
        if (macroRoute(r)) {
            // Without automation each arc is an arc element through its ends.
            ASSERT_EQ(entityCount(), 2);
            // Arc i joins vertex i to vertex i + 1, so the three vertices give two arcs, drawn in
            // the order of the polyline.
            for (int i = 0; i < 2; ++i) {
                const cadhost::Entity& arc = drawing().modelSpace().at(i);
                ASSERT_EQ(arc.kind(), EntityKind::Arc);
                std::vector<Point3> ends = arcEnds(arc);
                // The negative bulge runs clockwise from its first vertex, so its stored ends come
                // in the opposite order. Swapping them when the first does not fit lets one check
                // serve both directions.
                if (distance(ends[0], kCadVertices[std::size_t(i)]) > 1e-3)
                    std::swap(ends[0], ends[1]); // the arc runs counter-clockwise
                EXPECT_NEAR(distance(ends[0], kCadVertices[std::size_t(i)]), 0.0, 1e-3);
                EXPECT_NEAR(distance(ends[1], kCadVertices[std::size_t(i) + 1]), 0.0, 1e-3);
                expectActiveSymbology(arc);
            }
            detach();
            // The checks after this need a polyline, which a macro route does not make here.
            continue;
        }
        const cadhost::Entity& pline = newest();
        ASSERT_TRUE(cadhost::isPolylineKind(pline.kind()));
        EXPECT_EQ(vertices(pline), kCadVertices);
        if (r == PrimitiveRoute::AcadCommandLine) {
            // The vertices are kept but all segments are straight, and the call still reports
            // vkDone.
            EXPECT_EQ(bulges(pline), (std::vector<double>{0, 0, 0})) << "the command line drops them";
        } else {
            const std::vector<double> b = bulges(pline);
            ASSERT_EQ(b.size(), 3u);
            EXPECT_NEAR(b[0], 0.5, 1e-9);
            EXPECT_NEAR(b[1], -1.0, 1e-9);
        }
        expectActiveSymbology(pline);
        detach();
    }
}

TEST_F(PrimitiveLines, ARectangleIsClosedThroughItsFourCorners)
{
    // The corners of X 100 to 110 and Y 200 to 220 in the CAD's order. There are four and no
    // repeated first one, because the closing is a property of the polyline.
    const std::vector<Point3> corners{{200, 100, 0}, {200, 110, 0}, {220, 110, 0}, {220, 100, 0}};
    for (const PrimitiveRoute r : allRoutes()) {
        ROUTE_TRACE(r);
        attach(r);
        EXPECT_EQ(vkDrawRectangle(100, 200, 110, 220), vkDone);
        const cadhost::Entity& rectangle = newest();
        ASSERT_TRUE(cadhost::isPolylineKind(rectangle.kind()));
        EXPECT_TRUE(rectangle.data<cadhost::PolylineData>().closed);
        std::vector<Point3> got = vertices(rectangle);
        // Routes may start at another corner or go round the other way, so both lists are sorted
        // by x and then y before they are compared. This checks the set of corners, not their
        // sequence.
        auto less = [](const Point3& a, const Point3& b) {
            return std::tie(a.x, a.y) < std::tie(b.x, b.y);
        };
        std::sort(got.begin(), got.end(), less);
        std::vector<Point3> want = corners;
        std::sort(want.begin(), want.end(), less);
        EXPECT_EQ(got, want);
        expectActiveSymbology(rectangle);
        detach();
    }
}

TEST_F(PrimitiveLines, ProgramsMarkedForCommandsGetTheRectangleCommand)
{
    attach(PrimitiveRoute::IcadAutomation);
    // The flag moves the drawing from automation to a command although the route stays an
    // automation one. It is set after the attach, which chooses the kind of CAD.
    vkIcadSendCommand = true;
    EXPECT_EQ(vkDrawRectangle(100, 200, 110, 220), vkDone);
    // This command has three decimals and no height, unlike the four decimals of the line command,
    // and each corner is ended by a carriage return.
    EXPECT_EQ(commands(), QStringList({"_Rectangle 200.000,100.000\r220.000,110.000\r"}));
    EXPECT_TRUE(newest().data<cadhost::PolylineData>().closed);
}
