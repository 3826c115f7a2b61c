/*
 * Checks a list of 3D points through its indexed access and through the free functions that
 * compare points, drop repeated neighbours and split coordinates into arrays. The cases build
 * their lists by hand, make the call and compare the resulting list or arrays. Two rules run
 * through them: an index outside the list throws std::out_of_range, and points are equal by exact
 * comparison of all three coordinates, which also decides what counts as a repeat.
 */
#include "model/pointlist.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(PointList, IndexedAccessAndItsError)
{
    TPointList list;
    EXPECT_THROW(list.x0(), std::out_of_range);
    EXPECT_THROW(list.GetZ(0), std::out_of_range);

    list.AddPoint(1, 2, 3);
    list.AddPoint(4, 5, 6);
    list.Insert(0, {7, 8, 9});
    EXPECT_EQ(list.Count(), 3);
    // The insert at 0 put 7, 8, 9 in front, so the two added points moved up to indexes 1 and 2
    // and GetX(2) finds 4.
    EXPECT_EQ(list.x0(), 7);
    EXPECT_EQ(list.y0(), 8);
    EXPECT_EQ(list.z0(), 9);
    EXPECT_EQ(list.GetX(2), 4);
    EXPECT_EQ(list.Gety(2), 5);
    EXPECT_THROW(list.GetX(3), std::out_of_range);
    EXPECT_THROW(list.Gety(-1), std::out_of_range);
    EXPECT_THROW(list.Insert(4, {}), std::out_of_range);

    list.Delete(0);
    EXPECT_EQ(list, (TPointList{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_THROW(list.Delete(2), std::out_of_range);
}

TEST(PointList, SamePointHasNoTolerance)
{
    EXPECT_TRUE(SamePoint({1, 1, 0}, {1, 1, 0}));
    // Negative zero equals zero as a double, so a comparison by bytes would fail here.
    EXPECT_TRUE(SamePoint({0.0, 0, 0}, {-0.0, 0, 0}));
    EXPECT_FALSE(SamePoint({1, 1, 0}, {1, 1, 1e-7}));
    EXPECT_FALSE(SamePoint({1, 1, 0}, {1 + 1e-15, 1, 0}));
}

TEST(PointList, RemoveDuplicatePoints)
{
    const struct
    {
        const char* what;
        TPointList points, kept;
        bool removed;
    } cases[] = {
        {"a run shrinks to its first",
         {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {2, 2, 0}},
         {{1, 1, 0}, {2, 2, 0}},
         true},
        {"equal points apart stay",
         {{1, 1, 0}, {2, 2, 0}, {1, 1, 0}},
         {{1, 1, 0}, {2, 2, 0}, {1, 1, 0}},
         false},
        {"heights count", {{1, 1, 0}, {1, 1, 1e-7}}, {{1, 1, 0}, {1, 1, 1e-7}}, false},
        {"runs at both ends",
         {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {9, 9, 9}, {9, 9, 9}},
         {{0, 0, 0}, {5, 0, 0}, {9, 9, 9}},
         true},
        {"empty", {}, {}, false},
        {"one point", {{3, 3, 3}}, {{3, 3, 3}}, false},
    };
    for (const auto& c : cases) {
        TPointList list = c.points;
        EXPECT_EQ(RemoveDuplicatePoints(list), c.removed) << c.what;
        EXPECT_EQ(list, c.kept) << c.what;
    }
}

TEST(PointList, PointListToXYLeavesHeightsOut)
{
    const TPointList list{{1, 2, 3}, {4, 5, 6}};
    // No point fills the third slot, so its -1 shows that PointListToXY leaves surplus elements
    // untouched.
    std::vector<double> x(3, -1), y(3, -1);
    PointListToXY(list, x, y);
    EXPECT_EQ(x, (std::vector<double>{1, 4, -1}));
    EXPECT_EQ(y, (std::vector<double>{2, 5, -1}));

    std::vector<double> shortX(1), shortY(1); // too short arrays are filled as far as they go
    PointListToXY(list, shortX, shortY);
    EXPECT_EQ(shortX[0], 1);
    EXPECT_EQ(shortY[0], 2);
}
