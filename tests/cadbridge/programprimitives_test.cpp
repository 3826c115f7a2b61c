/*
 * Draws with the bridge's primitive calls in each simulated CAD and compares the return code and
 * the new entity with a table. expectOnEach carries the tables: it attaches a fresh host for each
 * program in the map, runs the operation, reads the newest entity through placing and forgets the
 * CAD again. The calls take interface coordinates while the expected points are the CAD's, so 100,
 * 200 in a call shows up as (200, 100). Two tests on blocks and the active angle attach their
 * programs themselves.
 */
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/ellipses.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/rectangles.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/programkindsfixture.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>

using cadhost::EntityKind;
using cadhost::Point3;

namespace {

// The points that place an entity, in CAD coordinates.
std::vector<Point3> placing(const cadhost::Entity& e)
{
    // A kind that is not listed gives no points, so a row that expects some fails instead of
    // passing unnoticed. An ellipse gives its centre only; its axes are left to the extra check of
    // the test.
    switch (e.kind()) {
    case EntityKind::Line:
        return {e.data<cadhost::LineData>().start, e.data<cadhost::LineData>().end};
    case EntityKind::Point: return {e.data<cadhost::PointData>().position};
    case EntityKind::LwPolyline: {
        std::vector<Point3> points;
        for (const auto& v : e.data<cadhost::PolylineData>().vertices)
            points.push_back(v.point);
        return points;
    }
    case EntityKind::Text: return {e.data<cadhost::TextData>().position};
    case EntityKind::Insert: return {e.data<cadhost::InsertData>().position};
    case EntityKind::Ellipse: return {e.data<cadhost::EllipseData>().centre};
    default: return {};
    }
}

// What an operation should leave: its result, and the entity it drew (none: nothing drawn).
struct Drawn
{
    // The code for success depends on the call: lines, points and texts answer 0 after drawing,
    // rectangles, ellipses and circles answer 1.
    int result;
    std::optional<EntityKind> kind;
    std::vector<Point3> points;
};

class ProgramPrimitives : public ProgramKindsTest
{
protected:
    // Runs the operation on each program, attached afresh, and compares with what it should
    // leave there.
    void expectOnEach(const std::function<int()>& operation,
                      const std::map<Program, Drawn>& expected,
                      const std::function<void(Program, const cadhost::Entity&)>& more = {})
    {
        // Only programs named in the map are run; the table for points, for example, leaves
        // CorelDRAW 12 out.
        for (const auto& [program, drawn] : expected) {
            PROGRAM_TRACE(program);
            attach(program);
            // Counted after attach, because each attach brings a new host with its own drawing.
            const int before = entityCount();
            EXPECT_EQ(operation(), drawn.result);
            if (!drawn.kind) {
                EXPECT_EQ(entityCount(), before) << "nothing is drawn";
            } else {
                // ASSERT leaves the function here, before newest() could hand back an older entity
                // or none.
                ASSERT_EQ(entityCount(), before + 1);
                EXPECT_EQ(newest()->kind(), *drawn.kind);
                EXPECT_EQ(placing(*newest()), drawn.points) << "the CAD's x is the easting Y";
                // An empty std::function tests as false, so tables without an extra check simply
                // skip it.
                if (more)
                    more(program, *newest());
            }
            // designCad and corel are set only while a program of that kind runs, so the null
            // checks pick the checks that apply to this host.
            if (designCad)
                EXPECT_FALSE(designCad->silentMode()) << "silent only while the command draws";
            if (corel)
                EXPECT_TRUE(corel->selection().empty()) << "the new shape is not left selected";
            forgetCad();
        }
    }
};

} // namespace

TEST_F(ProgramPrimitives, LinesTakeYBeforeXAndAnswerZeroAfterDrawing)
{
    // TurboCAD and DesignCAD Express keep the heights 1 and 5; the other three programs draw the
    // same line flat, at z 0.
    expectOnEach(
        [] { return vkDrawLine(100, 200, 1, 110, 220, 5); },
        {{Program::TurboCad, {0, EntityKind::Line, {{200, 100, 1}, {220, 110, 5}}}},
         {Program::DesignCadExpress, {0, EntityKind::Line, {{200, 100, 1}, {220, 110, 5}}}},
         {Program::DesignCadMax, {0, EntityKind::Line, {{200, 100, 0}, {220, 110, 0}}}},
         {Program::CorelDraw, {0, EntityKind::Line, {{200, 100, 0}, {220, 110, 0}}}},
         {Program::CorelDraw12, {0, EntityKind::Line, {{200, 100, 0}, {220, 110, 0}}}}});
}

TEST_F(ProgramPrimitives, PointsAreDotsOrPointMarksAndCorelHasNone)
{
    expectOnEach([] { return vkDrawPoint(100, 200, 3); },
                 {{Program::TurboCad, {0, EntityKind::Point, {{200, 100, 3}}}},
                  {Program::DesignCadExpress, {0, EntityKind::Point, {{200, 100, 3}}}},
                  {Program::DesignCadMax, {0, EntityKind::Point, {{200, 100, 0}}}},
                  {Program::CorelDraw, {vkNotSupported, {}, {}}}});
}

TEST_F(ProgramPrimitives, RectanglesAndEllipsesAreTurboCadsAlone)
{
    // The corners (100, 200) and (110, 230) span CAD x 200 to 230 and y 100 to 110, and the
    // vertices go round from (200, 100).
    const std::map<Program, Drawn> rectangle = {
        {Program::TurboCad,
         {1, EntityKind::LwPolyline, {{200, 100, 0}, {230, 100, 0}, {230, 110, 0}, {200, 110, 0}}}},
        {Program::DesignCadExpress, {vkNotSupported, {}, {}}},
        {Program::CorelDraw, {vkNotSupported, {}, {}}}};
    expectOnEach([] { return vkDrawRectangle(100, 200, 110, 230); }, rectangle,
                 [](Program, const cadhost::Entity& e) {
                     // The list holds four corners without repeating the first, so the fourth side
                     // depends on the closed flag.
                     EXPECT_TRUE(e.data<cadhost::PolylineData>().closed);
                 });

    // A along the interface X (the CAD's y), B along Y.
    const std::map<Program, Drawn> ellipse = {
        {Program::TurboCad, {1, EntityKind::Ellipse, {{200, 100, 0}}}},
        {Program::DesignCadMax, {vkNotSupported, {}, {}}},
        {Program::CorelDraw12, {vkNotSupported, {}, {}}}};
    expectOnEach([] { return vkDrawEllipse(100, 200, 0, 6, 2, 0, 0, 0); }, ellipse,
                 [](Program, const cadhost::Entity& e) {
                     const auto& data = e.data<cadhost::EllipseData>();
                     // The 6 lies along the interface X, so the major axis is (0, 6, 0) in the
                     // CAD; the ratio is the minor length over the major, 2 / 6.
                     EXPECT_EQ(data.majorAxis, (Point3{0, 6, 0}));
                     EXPECT_DOUBLE_EQ(data.ratio, 2.0 / 6.0);
                 });
    expectOnEach([] { return vkDrawCircle(100, 200, 0, 4); },
                 {{Program::TurboCad, {1, EntityKind::Ellipse, {{200, 100, 0}}}},
                  {Program::DesignCadExpress, {vkNotSupported, {}, {}}}},
                 [](Program, const cadhost::Entity& e) {
                     // TurboCAD's circle is an ellipse entity with equal axes: the axis vector is
                     // as long as the 4 passed in, and the ratio is 1.
                     const auto& data = e.data<cadhost::EllipseData>();
                     EXPECT_DOUBLE_EQ(data.majorAxis.length(), 4.0);
                     EXPECT_DOUBLE_EQ(data.ratio, 1.0);
                 });
}

TEST_F(ProgramPrimitives, TextsAreWrittenAtTheirPointAndAnswerZero)
{
    struct Height
    {
        const char* what;
        double set;   // given to vkSetTextSize
        double turbo; // what TurboCAD writes
    };
    // DesignCAD and Corel write in their own current size (3); TurboCAD takes the size set,
    // or its drawing's default text height when none is.
    for (const Height& h : {Height{"a size set", 2.5, 2.5}, Height{"no size", 0.0, 3.0}}) {
        SCOPED_TRACE(h.what);
        const Drawn text{0, EntityKind::Text, {{200, 100, 0}}};
        expectOnEach(
            [&] {
                // Both settings are made inside the operation because expectOnEach brings a new
                // drawing for each program. Set any earlier, TEXTSIZE would not be in the drawing
                // that the text goes to.
                drawing().setVariable("TEXTSIZE", cadhost::GroupValue(3.0));
                vkSetTextSize(h.set, -1, -1);
                return vkDrawText("Ul. Polna", 100, 200, 0);
            },
            {{Program::TurboCad, text},
             {Program::DesignCadExpress, text},
             {Program::DesignCadMax, text},
             {Program::CorelDraw, text}},
            [&h](Program program, const cadhost::Entity& e) {
                const auto& data = e.data<cadhost::TextData>();
                EXPECT_EQ(data.text, "Ul. Polna");
                EXPECT_DOUBLE_EQ(data.height, program == Program::TurboCad ? h.turbo : 3.0);
            });
    }
}

TEST_F(ProgramPrimitives, TurboCadTurnsItsTextsAndBlocksByTheActiveAngle)
{
    attach(Program::TurboCad);
    vkSetTextSize(2.0, -1, -1);
    EXPECT_EQ(vkSetActiveAngle(30), vkDone);
    // The block has to be defined in the drawing before it can be inserted; HYDRANT below is left
    // undefined on purpose.
    drawing().addBlock("STUDNIA");
    drawing().add(cadhost::Entity::circle({0, 0, 0}, 1), "STUDNIA");

    // The code answered does not mean that nothing was drawn: the next check reads the rotation of
    // the text this call has just added.
    EXPECT_EQ(vkDrawText("Ul. Polna", 100, 200, 0), vkFailed);
    EXPECT_NEAR(newest()->data<cadhost::TextData>().rotation, -30 * std::numbers::pi / 180, 1e-12)
        << "the active angle is clockwise";

    EXPECT_EQ(vkInsertBlock("STUDNIA", 100, 200, 0, 2), vkDone);
    const auto& insert = newest()->data<cadhost::InsertData>();
    EXPECT_EQ(insert.block, "STUDNIA");
    EXPECT_EQ(insert.position, (Point3{200, 100, 0}));
    EXPECT_EQ(insert.scaleX, 2.0);
    EXPECT_EQ(insert.scaleY, 2.0);
    EXPECT_EQ(insert.scaleZ, 2.0);
    // The same clockwise 30 degrees as for the text, but written as a positive angle: 360 - 30 =
    // 330.
    EXPECT_NEAR(insert.rotation, 330 * std::numbers::pi / 180, 1e-12);

    const int count = entityCount();
    EXPECT_EQ(vkInsertBlock("HYDRANT", 100, 200, 0, 1), vkFailed) << "no such block";
    // A failed insertion must add nothing to the drawing.
    EXPECT_EQ(entityCount(), count);
}

TEST_F(ProgramPrimitives, BlocksAreInsertedInTurboCadAlone)
{
    for (const Program program : {Program::DesignCadExpress, Program::CorelDraw}) {
        PROGRAM_TRACE(program);
        attach(program);
        // The block exists in each drawing, so the refusal comes from the program and not from a
        // missing definition.
        drawing().addBlock("STUDNIA");
        EXPECT_EQ(vkInsertBlock("STUDNIA", 100, 200, 0, 1), vkNotSupported);
        EXPECT_EQ(entityCount(), 0);
        forgetCad();
    }
}
