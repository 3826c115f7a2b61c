/*
 * Checks a grid that numbers points from 0 in the order they are added and hands those near a
 * place to a visitor. The visitor returns true to end the search and false to go on. A search may
 * also report points beyond the reach, so the random test demands completeness and no repeats, not
 * an exact set.
 */
#include "common/pointgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<int> visitedWithin(const PointGrid& grid, PointXY p, double reach)
{
    std::vector<int> ids;
    grid.visitWithin(p, reach, [&](int id) {
        ids.push_back(id);
        return false;
    });
    // Sorted because the callers search the ids by bisection, look for equal neighbours or compare
    // them with a fixed list.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST(PointGrid, EveryPointWithinReachIsVisited)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> place(-50, 50);
    for (const double cell : {0.5, 3.0, 40.0}) {
        PointGrid grid(cell);
        std::vector<PointXY> points;
        for (int i = 0; i < 2000; ++i) {
            points.push_back({place(random), place(random)});
            EXPECT_EQ(grid.add(points.back()), i);
        }
        for (int q = 0; q < 300; ++q) {
            const PointXY p{place(random), place(random)};
            // Every third reach is 0 and the others go up to 5: ten cells of 0.5, but a fraction
            // of one cell of 40.
            const double reach = q % 3 == 0 ? 0.0 : std::abs(place(random)) / 10;
            const std::vector<int> visited = visitedWithin(grid, p, reach);
            // The plain scan is the reference. Reach is measured along x and y separately, so it
            // describes a square, not a circle.
            for (std::size_t i = 0; i < points.size(); ++i)
                if (std::abs(points[i].x - p.x) <= reach && std::abs(points[i].y - p.y) <= reach) {
                    ASSERT_TRUE(std::binary_search(visited.begin(), visited.end(), int(i)))
                        << "cell " << cell << " query " << q << " point " << i;
                }
            ASSERT_TRUE(std::adjacent_find(visited.begin(), visited.end()) == visited.end());
        }
    }
}

TEST(PointGrid, CellsInOrderNewestFirst)
{
    PointGrid grid(1.0);
    grid.add({0.5, 0.5});  // 0: the home cell
    grid.add({-0.5, 0.5}); // 1: the cell to the left
    grid.add({0.6, 0.6});  // 2: home again, newer
    grid.add({0.5, 3.5});  // 3: two cells up, out of one ring
    std::vector<int> order;
    grid.visitCells({0.5, 0.5}, 1, [&](int id) {
        order.push_back(id);
        return false;
    });
    // The left cell comes before the home cell, where 2 was added after 0 and so precedes it.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));

    order.clear();
    EXPECT_TRUE(grid.visitCells({0.5, 0.5}, 1, [&](int id) {
        order.push_back(id);
        return id == 2;
    }));
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "stops when told";
}

TEST(PointGrid, FarAndNonFinitePoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With this cell size 1e20 would lie in cell 1e24, more than a 64-bit integer can hold.
    PointGrid grid(1e-4);
    grid.add({1, 1});       // 0
    grid.add({1e20, 1e20}); // 1: no cell number: looked at by every search
    grid.add({nan, 0});     // 2: near nothing
    grid.add({std::numeric_limits<double>::infinity(), 0}); // 3
    EXPECT_EQ(visitedWithin(grid, {1, 1}, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(visitedWithin(grid, {50, 50}, 1e-4), (std::vector<int>{1}));
    // A search from where no cell reaches looks at everything.
    EXPECT_EQ(visitedWithin(grid, {1e20, 1e20}, 0), (std::vector<int>{0, 1, 2, 3}));
    // A size of zero or NaN cannot divide the plane, so 1.0 takes its place.
    EXPECT_EQ(PointGrid(0).cellSize(), 1.0);
    EXPECT_EQ(PointGrid(nan).cellSize(), 1.0);
}
