/*
 * Feeds loose boundary segments to BuildPolygonsFromSegments and checks the faces it finds, their
 * direction and their holes. Helpers turn a corner list into segments, and the tests then reorder,
 * reverse or disturb these or add lines to them. Results are mostly compared by area, so the order
 * in which the faces are returned does not matter. Direction needs the local signedArea, because
 * PolygonArea gives the same positive value both ways round.
 */
#include "common/polygonassembly.h"
#include "common/polygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Segments = std::vector<BoundarySegment>;
using Outline = std::vector<PointXY>;

// The closed outline as one segment per side.
Segments ring(const Outline& points)
{
    Segments segments;
    // The modulo closes the outline: with four corners the last side runs from corner 3 back to
    // corner 0. The first corner must therefore not be repeated at the end of the list, or a side
    // without length would be added.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointXY a = points[i], b = points[(i + 1) % points.size()];
        segments.push_back({a.x, a.y, b.x, b.y});
    }
    return segments;
}

// The corners run counter-clockwise with y upwards, starting at the lower left. The faces built
// from them are expected clockwise, so the direction of the input is not simply passed on.
Outline square(double x, double y, double size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// The left operand is taken by value and extended, so the caller's list stays as it was and
// several additions can be chained.
Segments operator+(Segments a, const Segments& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sums the cross products of neighbouring corners and keeps the sign: positive is
// counter-clockwise. The unit square gives 0 + 1 + 1 + 0 = 2, halved to 1; walked the other way it
// gives -1.
double signedArea(const Outline& outline)
{
    double twice = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const PointXY a = outline[i], b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// Measures the outlines alone, without subtracting holes, and sorts the results so that they can
// be compared with a sorted list of expected values.
std::vector<double> areas(const std::vector<AssembledPolygon>& polygons)
{
    std::vector<double> result;
    for (const auto& p : polygons)
        result.push_back(PolygonArea(p.outline));
    std::sort(result.begin(), result.end());
    return result;
}

void expectAreas(const std::vector<AssembledPolygon>& polygons, std::vector<double> expected,
                 const char* what)
{
    std::sort(expected.begin(), expected.end());
    const std::vector<double> found = areas(polygons);
    // The sizes must agree before both lists are indexed together. A failure here leaves only this
    // helper, so the calling loop still goes on to its next case.
    ASSERT_EQ(found.size(), expected.size()) << what;
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], expected[i], 1e-3) << what; // snapped corners move a little
}

} // namespace

TEST(PolygonAssembly, SquareInAnyOrderAndDirection)
{
    const Segments sides = ring(square(0, 0, 1));
    // The order has to start sorted, because next_permutation stops after the last arrangement in
    // sorted sequence. That gives 24 orders with 16 flip patterns each, 384 builds in all.
    std::vector<int> order{0, 1, 2, 3};
    do {
        for (int flips = 0; flips < 16; ++flips) {
            Segments segments;
            for (int k = 0; k < 4; ++k) {
                BoundarySegment s = sides[std::size_t(order[std::size_t(k)])];
                // Bit k of flips swaps the ends of the side at position k: flips 5 reverses the
                // first and the third.
                if (flips & (1 << k))
                    s = {s.x2, s.y2, s.x1, s.y1};
                segments.push_back(s);
            }
            const auto polygons = BuildPolygonsFromSegments(segments);
            ASSERT_EQ(polygons.size(), 1u) << "flips " << flips;
            EXPECT_EQ(polygons[0].outline.size(), 4u);
            EXPECT_TRUE(polygons[0].holes.empty());
            EXPECT_DOUBLE_EQ(signedArea(polygons[0].outline), -1.0); // clockwise
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(PolygonAssembly, RingStartsAtTheEndOfTheFirstSegment)
{
    const auto polygons = BuildPolygonsFromSegments(ring(square(0, 0, 1)));
    ASSERT_EQ(polygons.size(), 1u);
    // The first segment runs from (0, 0) to (1, 0), so the ring starts at (1, 0). Being clockwise,
    // it goes back along that segment to (0, 0) and then up the left side.
    EXPECT_EQ(polygons[0].outline, (Outline{{1, 0}, {0, 0}, {0, 1}, {1, 1}}));
}

TEST(PolygonAssembly, UntidyOutlinesStillGiveTheirFaces)
{
    Segments reversed = ring(square(0, 0, 2));
    for (BoundarySegment& s : reversed)
        s = {s.x2, s.y2, s.x1, s.y1};
    // Corners that miss each other by less than the snap distance, and by more.
    const Segments nearMiss{
        {0, 0, 2, 0.00005}, {2, 0, 2, 2}, {2.00004, 2, 0, 2}, {0, 2, 0, 0.00003}};
    // The corners here miss by 0.0002 or 0.0003, against at most 0.00005 above; only (0, 2) is met
    // exactly. The snap distance has to lie between the two sets for both cases to hold.
    const Segments gaps{{0, 0, 2, 0.0003}, {2, 0, 2, 2}, {2.0002, 2, 0, 2}, {0, 2, 0, 0.0003}};

    const struct
    {
        const char* what;
        Segments segments;
        // One area for each face expected, in any order; an empty list means that nothing closes.
        // Two diagonals cut the square of area 4 into four triangles of 1. The line nearly on the
        // lower side forms a triangle with base 1 and height 1, so 0.5 is split off and 3.5
        // remains.
        std::vector<double> areas;
    } cases[] = {
        {"drawn twice, once reversed", ring(square(0, 0, 2)) + reversed, {4}},
        {"dangling line", ring(square(0, 0, 2)) + Segments{{2, 1, 3, 1}, {3, 1, 3, 4}}, {4}},
        {"line inside touching one side", ring(square(0, 0, 2)) + Segments{{0, 1, 1, 1}}, {4}},
        {"T-junction", ring(square(0, 0, 2)) + Segments{{1, 0, 1, 2}}, {2, 2}},
        {"T-junction beyond the side", ring(square(0, 0, 2)) + Segments{{1, -1, 1, 2}}, {2, 2}},
        {"crossing diagonals",
         ring(square(0, 0, 2)) + Segments{{0, 0, 2, 2}, {0, 2, 2, 0}},
         {1, 1, 1, 1}},
        {"near-coincident ends", nearMiss, {4}},
        {"gaps wider than the snap distance", gaps, {}},
        {"collinear overlap",
         Segments{{0, 0, 1.5, 0}, {0.5, 0, 2, 0}, {2, 0, 2, 2}, {2, 2, 0, 2}, {0, 2, 0, 0}},
         {4}},
        {"side in pieces",
         Segments{{0, 0, 0.5, 0},
                  {2, 0, 0.5, 0},
                  {2, 0, 2, 2},
                  {2, 2, 0, 2},
                  {0, 2, 0, 0},
                  {1, 0, 1.5, 0}},
         {4}},
        {"side nearly on another",
         ring(square(0, 0, 2)) +
             Segments{{0.5, 0.00006, 1.5, 0.00006}, {0.5, 0.00006, 1, 1}, {1.5, 0.00006, 1, 1}},
         {3.5, 0.5}},
        {"very short side dropped",
         Segments{{0, 0, 2, 0}, {2, 0, 2, 2}, {2, 2, 0, 2}, {0, 2, 0, 0}, {1, 1, 1, 1.00001}},
         {4}},
        {"two segments", Segments{{0, 0, 1, 0}, {1, 0, 0, 0}}, {}},
        {"open line", Segments{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}}, {}},
    };
    for (const auto& c : cases)
        expectAreas(BuildPolygonsFromSegments(c.segments), c.areas, c.what);
}

TEST(PolygonAssembly, HolesAreTheFacesDirectlyInside)
{
    // Three squares, one in the other.
    const auto polygons = BuildPolygonsFromSegments(ring(square(0, 0, 10)) + ring(square(2, 2, 6)) +
                                                    ring(square(4, 4, 2)));
    ASSERT_EQ(polygons.size(), 3u);
    // Looks a face up by the area of its outline, holes included, so the outer square is found as
    // 100 and not as 64. The three areas differ, so each picks out one face.
    const auto find = [&](double area) {
        return *std::find_if(polygons.begin(), polygons.end(), [&](const AssembledPolygon& p) {
            return std::abs(PolygonArea(p.outline) - area) < 1e-9;
        });
    };
    const AssembledPolygon outer = find(100), middle = find(36), inner = find(4);
    // Only the middle square is a hole of the outer one. The innermost lies inside both but
    // belongs to the middle one alone.
    ASSERT_EQ(outer.holes.size(), 1u);
    EXPECT_DOUBLE_EQ(PolygonArea(outer.holes[0]), 36);
    ASSERT_EQ(middle.holes.size(), 1u);
    EXPECT_DOUBLE_EQ(PolygonArea(middle.holes[0]), 4);
    EXPECT_TRUE(inner.holes.empty());

    // The flag decides whether holes count as outside: (3, 3) lies within the outer outline but in
    // its hole, so it is rejected with true and accepted with false.
    EXPECT_TRUE(PointInPolygonWithHoles(outer, true, {1, 1}));
    EXPECT_FALSE(PointInPolygonWithHoles(outer, true, {3, 3}));
    EXPECT_TRUE(PointInPolygonWithHoles(outer, false, {3, 3}));
    EXPECT_TRUE(PointInPolygonWithHoles(middle, true, {3, 3}));
    EXPECT_FALSE(PointInPolygonWithHoles(outer, true, {11, 1}));
    EXPECT_TRUE(PolygonInsidePolygon(inner, outer));
    EXPECT_FALSE(PolygonInsidePolygon(outer, inner));

    // An island of two faces: both are holes of the face round them.
    const auto split = BuildPolygonsFromSegments(ring(square(0, 0, 10)) + ring(square(2, 2, 6)) +
                                                 Segments{{5, 2, 5, 8}});
    // The line at x = 5 cuts the inner square into two halves of 3 by 6, which with the face round
    // them makes three.
    ASSERT_EQ(split.size(), 3u);
    std::size_t holes = 0;
    for (const auto& p : split)
        holes += p.holes.size();
    EXPECT_EQ(holes, 2u);
}

TEST(PolygonAssembly, NeighbourInANotchIsNoHole)
{
    // Every corner of the square in the notch lies on the U's outline.
    const Outline u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // The added segment closes the notch into a face of 1 by 2 beside the U, whose own area is 7.
    // The two only share edges, so neither may be listed as a hole of the other.
    const auto polygons = BuildPolygonsFromSegments(ring(u) + Segments{{1, 3, 2, 3}});
    ASSERT_EQ(polygons.size(), 2u);
    for (const auto& p : polygons)
        EXPECT_TRUE(p.holes.empty()) << PolygonArea(p.outline);
}

TEST(PolygonAssembly, RandomChordsTileTheirBox)
{
    // A fixed seed repeats the same chords on every run with the same standard library.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> along(0, 100);
    for (int round = 0; round < 5; ++round) {
        Segments segments = ring(square(0, 0, 100));
        // Odd k runs from the left side to the right, even k from bottom to top, giving 12 and 13
        // chords.
        for (int k = 0; k < 25; ++k)
            segments.push_back(k % 2 ? BoundarySegment{0, along(random), 100, along(random)}
                                     : BoundarySegment{along(random), 0, along(random), 100});
        std::shuffle(segments.begin(), segments.end(), random);
        const auto polygons = BuildPolygonsFromSegments(segments);
        double total = 0;
        for (const auto& p : polygons) {
            EXPECT_LT(signedArea(p.outline), 0) << "round " << round;
            // Each chord ends on the sides of the box, so no group of faces can float free inside
            // another.
            EXPECT_TRUE(p.holes.empty());
            total += PolygonArea(p.outline);
        }
        EXPECT_NEAR(total, 10000, 1e-6) << "round " << round;
        // Each of the 12 chords across meets each of the 13 upright ones, which makes at least 156
        // crossings and well over 100 faces.
        EXPECT_GT(polygons.size(), 100u);
    }
}
