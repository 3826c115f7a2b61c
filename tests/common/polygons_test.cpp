/*
 * Checks centroid, area, point containment and label point against tables of small outlines with
 * results worked out by hand. Outlines come open or closed, in both directions, and also without
 * any area. The label test ties the functions together: it first makes sure that the centroid
 * falls outside, then that the label point does not.
 */
#include "common/polygons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Outline = std::vector<PointXY>;

// Moves a copy far from the origin. A centroid formula multiplies three coordinates, about 1e20
// here, which is beyond the range where a double holds every whole number.
Outline shifted(Outline outline, double dx, double dy)
{
    for (PointXY& p : outline) {
        p.x += dx;
        p.y += dy;
    }
    return outline;
}

} // namespace

TEST(Polygons, CentroidAndArea)
{
    const struct
    {
        const char* what;
        Outline outline;
        // The L is a bar of area 2 centred at x = 1 and a square of area 1 centred at x = 0.5, so
        // x is 2.5 / 3 = 5/6. In "there and back" the closing point is not counted twice: (0 + 4 +
        // 1) / 3.
        PointXY centroid;
        double area;
    } cases[] = {
        {"closed square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {1, 1}, 4},
        {"open square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1, 1}, 4},
        {"clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {1, 1}, 4},
        {"open triangle", {{0, 0}, {3, 0}, {0, 3}}, {1, 1}, 4.5},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {5.0 / 6, 5.0 / 6}, 3},
        {"survey coordinates",
         shifted({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 5500000, 7400000),
         {5500001, 7400001},
         4},
        {"one point", {{3, 4}}, {3, 4}, 0},
        {"two points", {{0, 0}, {2, 4}}, {1, 2}, 0},
        // No area: the mean of the vertices, not a division by zero.
        {"on one line", {{0, 0}, {1, 1}, {2, 2}}, {1, 1}, 0},
        {"there and back", {{0, 0}, {4, 0}, {1, 0}, {0, 0}}, {5.0 / 3, 0}, 0},
    };
    for (const auto& c : cases) {
        const PointXY centroid = PolygonCentroid(c.outline);
        EXPECT_NEAR(centroid.x, c.centroid.x, 1e-9) << c.what;
        EXPECT_NEAR(centroid.y, c.centroid.y, 1e-9) << c.what;
        EXPECT_NEAR(PolygonArea(c.outline), c.area, 1e-9) << c.what;
    }
}

TEST(Polygons, PointInPolygon)
{
    // The notch spans x from 1 to 2 above y = 1. The points (4, 1) and (-1, 1) are level with its
    // floor, so a horizontal ray through them runs along an edge.
    const Outline u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const struct
    {
        PointXY p;
        bool inside;
    } cases[] = {
        {{0.5, 2}, true}, {{2.5, 2}, true}, {{1.5, 0.5}, true},  {{1.5, 2}, false},
        {{4, 1}, false},  {{-1, 1}, false}, {{1.5, 1.5}, false}, {{0.5, 3.5}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointInPolygon(u, c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(PointInPolygon(Outline{}, {0, 0}));
}

TEST(Polygons, LabelPointLiesInsideWhereTheCentroidDoesNot)
{
    const struct
    {
        const char* what;
        Outline outline;
    } cases[] = {
        {"thin L", {{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}},
        {"U", {{0, 0}, {9, 0}, {9, 9}, {8, 9}, {8, 1}, {1, 1}, {1, 9}, {0, 9}}},
        {"C", {{0, 0}, {9, 0}, {9, 1}, {1, 1}, {1, 8}, {9, 8}, {9, 9}, {0, 9}}},
        {"ring cut open",
         {{0, 0},
          {10, 0},
          {10, 10},
          {0, 10},
          {0, 5.1},
          {1, 5.1},
          {1, 9},
          {9, 9},
          {9, 1},
          {1, 1},
          {1, 4.9},
          {0, 4.9}}},
        {"thin L, survey coordinates",
         shifted({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}, 5500000, 7400000)},
        {"closed thin L", {{0, 0}, {10, 0}, {10, 0.2}, {0.2, 0.2}, {0.2, 10}, {0, 10}, {0, 0}}},
    };
    for (const auto& c : cases) {
        // Without this the case would prove nothing, since a label placed at the centroid would
        // pass too. The thin L has its centroid near (2.87, 2.87), while its arms are only 1 wide.
        ASSERT_FALSE(PointInPolygon(c.outline, PolygonCentroid(c.outline))) << c.what;
        const PointXY label = PolygonLabelPoint(c.outline);
        EXPECT_TRUE(PointInPolygon(c.outline, label))
            << c.what << ": " << label.x << "," << label.y;
    }

    const Outline square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // A centroid that lies inside is itself the label point. Two points enclose nothing, and their
    // midpoint is returned.
    EXPECT_EQ(PolygonLabelPoint(square), (PointXY{1, 1}));
    EXPECT_EQ(PolygonLabelPoint(Outline{{0, 0}, {2, 2}}), (PointXY{1, 1}));
}
