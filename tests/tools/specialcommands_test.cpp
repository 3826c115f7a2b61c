// The geometry and the argument rules of the special drawing commands, without a CAD.

#include "common/polygons.h"
#include "tools/fills/outlinegrid.h"
#include "tools/special/anglesuffix.h"
#include "tools/symbols/railwayswitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

TEST(AngleSuffix, IsCutOffOnlyWhenItIsANumberAfterAName)
{
    const struct
    {
        const char* id;
        const char* name;
        double angle;
    } cases[] = {
        {"S@90", "S", 90.0},     {"S@-45.5", "S", -45.5}, {"S", "S", 0.0},
        {"@90", "@90", 0.0},     // "@" first is part of a name
        {"S@x", "S@x", 0.0},     // no number: the id stays whole and the angle is 0
        {"S@1,5", "S@1,5", 0.0}, // the degrees take a "." point
        {"A@B@5", "A@B@5", 0.0}, // the first "@" decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QString id = QString::fromUtf8(c.id);
        EXPECT_EQ(SplitAngleSuffix(id), c.angle);
        EXPECT_EQ(id, QString::fromUtf8(c.name));
    }
}

const std::vector<PointXY> gridSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const SymbolBox smallBox{-0.1, 0.1, -0.1, 0.1};

std::set<std::pair<double, double>> placesOf(OutlineFillMode mode, double spacing,
                                             const SymbolBox& box = smallBox)
{
    const OutlineGrid grid = OutlineFillPlaces(gridSquare, PolygonLabelPoint(gridSquare), mode, spacing,
                                               spacing, box, {}, OutlineFillPlaceLimit);
    std::set<std::pair<double, double>> places;
    for (const PointXY& p : grid.points)
        places.insert({p.x, p.y});
    return places;
}

// The grid walked the slow way: columns along the northing from the anchored start, rows
// along the easting, eight point-in-polygon tests for every place.
std::vector<PointXY> bruteForcePlaces(const std::vector<PointXY>& outline, PointXY label,
                                      int adjust, double north, double east, const SymbolBox& box)
{
    double minN = 1e300, maxN = -1e300, minE = 1e300, maxE = -1e300;
    for (const PointXY& p : outline) {
        minN = std::min(minN, p.y), maxN = std::max(maxN, p.y);
        minE = std::min(minE, p.x), maxE = std::max(maxE, p.x);
    }
    const auto anchor = [adjust](double n) {
        const long long k = (long long)std::trunc(n);
        return adjust == 2 ? 2 * (k / 2) + 1 : adjust == 4 ? 4 * (k / 4) + 3 : k;
    };
    const double startN = label.y - double(anchor((label.y - minN) / north)) * north;
    const double startE = label.x - double(anchor((label.x - minE) / east)) * east;
    const double d = adjust == 2 ? east / 2 : adjust == 4 ? 3 * east / 4 : 0.0;
    std::vector<PointXY> places;
    for (int k = 0;; ++k) {
        const double cn = startN + k * north;
        if (k > 0 && cn > maxN)
            break;
        const double first = startE - (k + 1) * d;
        for (int r = 0;; ++r) {
            const double ce = first + r * east;
            if (r > 0 && ce > maxE)
                break;
            bool inside = true;
            for (const double dx : {box.minX, 0.0, box.maxX})
                for (const double dy : {box.minY, 0.0, box.maxY})
                    if ((dx != 0.0 || dy != 0.0) && !PointInPolygon(outline, {ce + dx, cn + dy}))
                        inside = false;
            if (inside)
                places.push_back({ce, cn});
        }
    }
    return places;
}

TEST(OutlineFillPlaces, HGridsRunThroughTheLabelPointWithTheirRowShifts)
{
    // "H": every point 2 apart through the centre (5,5), whole boxes inside: 1, 3, 5, 7, 9.
    const auto h = placesOf(OutlineFillMode::Grid, 2.0);
    EXPECT_EQ(h.size(), 25u);
    EXPECT_TRUE(h.count({5, 5}));
    EXPECT_TRUE(h.count({1, 9}));
    // "H2": neighbouring columns (along the northing) offset by 1; the centre stays.
    const auto h2 = placesOf(OutlineFillMode::Grid2, 2.0);
    EXPECT_TRUE(h2.count({5, 5}));
    EXPECT_TRUE(h2.count({6, 7}) || h2.count({4, 7}));
    for (const auto& [east, north] : h2) {
        const double column = std::fmod(north - 5.0 + 100.0, 4.0);
        const double row = std::fmod(east - 5.0 + 100.0, 2.0);
        EXPECT_EQ(row, column == 0.0 ? 0.0 : 1.0) << east << "," << north;
    }
    // "H4": four successive columns offset by 0.5, 1, 1.5 and 0 (modulo 2) from the first.
    const auto h4 = placesOf(OutlineFillMode::Grid4, 2.0);
    EXPECT_TRUE(h4.count({5, 5}));
    std::set<double> shifts;
    for (const auto& [east, north] : h4) {
        const int column = int(std::lround((north - 5.0) / 2.0) % 4 + 4) % 4;
        const double row = std::fmod(east - 5.0 + 100.0, 2.0);
        EXPECT_DOUBLE_EQ(row, std::fmod(0.5 * column, 2.0)) << east << "," << north;
        shifts.insert(row);
    }
    EXPECT_EQ(shifts, (std::set<double>{0.0, 0.5, 1.0, 1.5}));
}

TEST(OutlineFillPlaces, ASymbolLargerThanTheOutlineHasNoPlace)
{
    EXPECT_TRUE(placesOf(OutlineFillMode::Grid, 2.0, {-6, 6, -6, 6}).empty());
}

// A tiny spacing is refused before anything is tested, instead of keeping the program busy.
TEST(OutlineFillPlaces, TooManyPlacesAreCountedAndNotTested)
{
    int asked = 0;
    const OutlineGrid grid = OutlineFillPlaces(gridSquare, {5, 5}, OutlineFillMode::Grid, 1e-6, 1e-6,
                                               smallBox, [&](PointXY, PointXY) { return ++asked, true; },
                                               OutlineFillPlaceLimit);
    EXPECT_TRUE(grid.tooMany);
    EXPECT_TRUE(grid.points.empty());
    EXPECT_EQ(asked, 0);
}

// The room test sees every box the outline lets, and refuses what it says is taken.
TEST(OutlineFillPlaces, TheRoomTestSeesEachBoxInside)
{
    std::vector<std::pair<PointXY, PointXY>> asked;
    const OutlineGrid grid = OutlineFillPlaces(
        gridSquare, {5, 5}, OutlineFillMode::Grid, 2.0, 2.0, smallBox,
        [&](PointXY low, PointXY high) {
            asked.push_back({low, high});
            return !(low.x < 5 && high.x > 5 && low.y < 5 && high.y > 5);
        },
        OutlineFillPlaceLimit);
    EXPECT_EQ(asked.size(), 25u);
    EXPECT_EQ(grid.points.size(), 24u);
    EXPECT_DOUBLE_EQ(asked.front().first.x, 0.9);
}

// The fast test finds the places eight point-in-polygon tests find, on an outline of many
// concave corners with a box that often straddles its sides.
TEST(OutlineFillPlaces, AreThoseOfEightPointInPolygonTestsPerPlace)
{
    std::vector<PointXY> star;
    for (int i = 0; i < 400; ++i) {
        const double a = 2 * std::numbers::pi * i / 400;
        const double r = i % 2 ? 40.0 : 55.0 + 10 * std::sin(7 * a);
        star.push_back({100 + r * std::cos(a), 200 + r * std::sin(a)});
    }
    const SymbolBox box{-0.7, 1.1, -0.4, 0.9};
    const struct
    {
        OutlineFillMode mode;
        int adjust;
    } modes[] = {{OutlineFillMode::Grid, 0}, {OutlineFillMode::Grid2, 2}, {OutlineFillMode::Grid4, 4}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.adjust);
        const PointXY label = PolygonLabelPoint(star);
        const OutlineGrid fast =
            OutlineFillPlaces(star, label, m.mode, 1.3, 1.7, box, {}, OutlineFillPlaceLimit);
        const std::vector<PointXY> slow = bruteForcePlaces(star, label, m.adjust, 1.3, 1.7, box);
        EXPECT_GT(slow.size(), 500u);
        EXPECT_EQ(fast.points, slow);
    }
}

TEST(RailwaySwitch, TheRailRunsParallelToTheMainTrackOnTheOtherTracksSide)
{
    const double a = 20.0 * std::numbers::pi / 180.0;
    const PointXY p2{30 * std::cos(a), 30 * std::sin(a)}; // 20 degrees to the left
    const auto rail = RailwaySwitchRail({0, 0}, {40, 0}, p2);
    ASSERT_TRUE(rail);
    EXPECT_EQ((*rail)[0], p2);
    EXPECT_NEAR((*rail)[1].y, 0.75, 1e-12);
    EXPECT_NEAR((*rail)[2].y, 0.75, 1e-12);
    EXPECT_NEAR((*rail)[2].x, 0.75 / std::tan(a), 1e-9); // on the line P0-P2
    // Mirrored to the right, the rail goes right.
    const auto right = RailwaySwitchRail({0, 0}, {40, 0}, {p2.x, -p2.y});
    ASSERT_TRUE(right);
    EXPECT_NEAR((*right)[1].y, -0.75, 1e-12);
}

// Beyond 60 degrees, on the main track's line, or with the main track of no length there is
// no rail between the two lines.
TEST(RailwaySwitch, PlacementsWithoutARailGiveNone)
{
    const double a = 61.0 * std::numbers::pi / 180.0;
    EXPECT_FALSE(RailwaySwitchRail({0, 0}, {40, 0}, {30 * std::cos(a), 30 * std::sin(a)}));
    EXPECT_FALSE(RailwaySwitchRail({0, 0}, {40, 0}, {30, 0}));
    EXPECT_FALSE(RailwaySwitchRail({0, 0}, {0, 0}, {30, 5}));
    EXPECT_FALSE(RailwaySwitchRail({0, 0}, {40, 0}, {0, 0}));
}

} // namespace
