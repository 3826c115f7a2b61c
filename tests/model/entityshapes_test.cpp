/*
 * Checks the geometric questions asked about entities: whether one is closed, straight or graphic,
 * whether a point lies in it or on a vertex, and whether two have the same geometry. The tests are
 * tables of small shapes with the expected answers, many of them just inside or outside a
 * tolerance or an edge. They also fix what is ignored, such as bulges, and what null or empty
 * input gives.
 */
#include "model/entityshapes.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

using namespace modeltest;

// An entity is closed by its Closed flag or by ends that meet, but two coinciding vertices without
// the flag are not enough. The tolerance for the ends lies between 5e-5, which closes, and 1e-4,
// which does not, and height counts. An arc stays open even with a sweep of 6.3, more than a full
// turn.
TEST(EntityShapes, ClosedStraightAndGraphic)
{
    auto flagged = polyline({{0, 0}, {1, 0}});
    flagged->Closed = true;
    // The table is a plain array because its rows own their entities: a std::vector filled from a
    // braced list would have to copy the unique_ptrs.
    const struct
    {
        const char* what;
        std::unique_ptr<CmEntity> entity;
        bool closed, straight, graphic;
    } cases[] = {
        {"two vertices whose ends coincide", polyline({{0, 0}, {0, 0}}), false, true, true},
        {"a triangle whose last vertex repeats the first within 5e-5",
         polyline({{0, 0}, {1, 0}, {1, 1}, {5e-5, 0}}), true, true, true},
        {"ends 1e-4 apart", polyline({{0, 0}, {1, 0}, {1, 1}, {1e-4, 0}}), false, true, true},
        {"ends apart in height", polyline({{0, 0, 0}, {1, 0}, {1, 1}, {0, 0, 1e-3}}), false, true,
         true},
        {"Closed set", std::move(flagged), true, true, true},
        {"a curved polyarc closed by its ends",
         polyarc({{{0, 0}, 0.5}, {{1, 0}, 0}, {{1, 1}, 0}, {{0, 0}, 0}}), true, false, true},
        {"a polyarc of straight segments", polyarc({{{0, 0}, 0}, {{1, 0}, 0}}), false, true, true},
        {"a polyarc without bulges", std::make_unique<CmPolyarcEntity>(), false, true, true},
        {"a circle", circle(0, 0, 1), true, false, true},
        {"an arc", arc(0, 0, 1, 0, 6.3), false, false, true},
        {"a symbol", symbol("drzewo", 0, 0), false, false, true},
        {"a text", text("t", 0, 0), false, false, false},
        {"a group", groupOf(circle(0, 0, 1)), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsClosedEntity(c.entity.get()), c.closed) << c.what;
        EXPECT_EQ(IsStraightPolyline(c.entity.get()), c.straight) << c.what;
        EXPECT_EQ(IsGraphicEntity(c.entity.get()), c.graphic) << c.what;
    }
    EXPECT_FALSE(IsClosedEntity(nullptr));
    EXPECT_FALSE(IsGraphicEntity(nullptr));
}

// A polygon is tested by its chords and takes in its lower-x side but not its upper-x one, so two
// squares sharing such a side do not both claim a point on it. A circle takes in its rim: (10, 11)
// is exactly 1 from the centre, while (10.8, 10.8) is about 1.13 away.
TEST(EntityShapes, PointInEntity)
{
    const auto square = polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const auto curved = polyarc({{{0, 0}, 1}, {{4, 0}, 1}, {{4, 4}, 1}, {{0, 4}, 1}});
    const auto unit = circle(10, 10, 1);
    const struct
    {
        const CmEntity* entity;
        double x, y;
        bool inside;
    } cases[] = {
        {square.get(), 2, 2, true},     {square.get(), 5, 2, false},
        {square.get(), -1, 2, false},   {square.get(), 2, 4.5, false},
        {square.get(), 0, 2, true},     // on the lower-x side
        {square.get(), 4, 2, false},    // on the upper-x side
        {curved.get(), 2, -0.5, false}, // inside the arc, outside the chords: bulges ignored
        {unit.get(), 10, 11, true},     {unit.get(), 10.8, 10.8, false},
        {unit.get(), 10, 10, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointInEntity(c.entity, c.x, c.y), c.inside) << c.x << "," << c.y;

    // An arc encloses nothing, even one that sweeps past a full turn round the point asked for.
    EXPECT_FALSE(PointInEntity(arc(0, 0, 5, 0, 6.3).get(), 0, 0));
    EXPECT_FALSE(PointInEntity(text("t", 0, 0).get(), 0, 0));
    EXPECT_FALSE(PointInEntity(std::make_unique<CmPolylineEntity>().get(), 0, 0));
}

// Coordinates are compared exactly, without a tolerance: 1e-12 off is already no vertex. A
// circle's centre is not a vertex either.
TEST(EntityShapes, PointIsVertex)
{
    const auto line = polyline({{1, 2, 3}, {4, 5, 6}});
    EXPECT_TRUE(PointIsVertex(line.get(), 4, 5));
    EXPECT_TRUE(PointIsVertex(polyarc({{{1, 2, 9}, 0.5}}).get(), 1, 2)); // height ignored
    EXPECT_FALSE(PointIsVertex(line.get(), 4, 5 + 1e-12));
    EXPECT_FALSE(PointIsVertex(circle(4, 5, 1).get(), 4, 5));
}

// Vertices are compared with their heights, but texts only by x and y, and symbols without regard
// to their names. Groups are never the same, even with equal members, and neither are two nulls.
TEST(EntityShapes, SameGeometry)
{
    const auto textAt = [](double x, double y, double z) {
        auto t = text("a", x, y);
        t->z = z;
        return t;
    };
    auto closedLine = polyline({{0, 0}, {1, 0}});
    closedLine->Closed = true;
    const struct
    {
        const char* what;
        std::unique_ptr<CmEntity> a, b;
        bool same;
    } cases[] = {
        {"equal polylines", polyline({{0, 0}, {1, 0}}), polyline({{0, 0}, {1, 0}}), true},
        {"one vertex higher", polyline({{0, 0}, {1, 0}}), polyline({{0, 0}, {1, 0, 1}}), false},
        {"Closed differs", polyline({{0, 0}, {1, 0}}), std::move(closedLine), false},
        {"a vertex more", polyline({{0, 0}, {1, 0}}), polyline({{0, 0}, {1, 0}, {1, 0}}), false},
        {"polyarcs, bulges not compared", polyarc({{{0, 0}, 0.5}, {{1, 0}, 0}}),
         polyarc({{{0, 0}, -1}, {{1, 0}, 0}}), true},
        {"a polyline and a polyarc", polyline({{0, 0}, {1, 0}}),
         polyarc({{{0, 0}, 0}, {{1, 0}, 0}}), false},
        {"circles", circle(1, 2, 3), circle(1, 2, 3), true},
        {"circles of two radii", circle(1, 2, 3), circle(1, 2, 3.5), false},
        {"a circle and an arc", circle(1, 2, 3), arc(1, 2, 3, 0, 0), false},
        {"arcs", arc(1, 2, 3, 0.5, 1), arc(1, 2, 3, 0.5, 1), true},
        {"arcs of two sweeps", arc(1, 2, 3, 0.5, 1), arc(1, 2, 3, 0.5, -1), false},
        {"texts at two heights", textAt(1, 2, 0), textAt(1, 2, 9), true},
        {"texts apart", textAt(1, 2, 0), textAt(1, 3, 0), false},
        {"symbols of two names", symbol("a", 1, 2), symbol("b", 1, 2), true},
        {"groups", groupOf(circle(0, 0, 1)), groupOf(circle(0, 0, 1)), false},
    };
    for (const auto& c : cases) {
        // Each pair is asked both ways round, as the answer must not depend on which entity comes
        // first.
        EXPECT_EQ(SameGeometry(c.a.get(), c.b.get()), c.same) << c.what;
        EXPECT_EQ(SameGeometry(c.b.get(), c.a.get()), c.same) << c.what;
    }
    EXPECT_FALSE(SameGeometry(nullptr, nullptr));
}
