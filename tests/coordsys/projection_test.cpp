// Projections of the national systems: the worked examples, round trips over each system's box
// and the edges of their domains.

#include "coordsys/projection.h"

#include "tests/coordsys/coordsystestsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every test here gets its parameters by system name through this helper, which fails the calling
// test on an unknown name but lets it run on. The tests send points through ProjectForward and
// ProjectInverse and compare the results with fixed numbers or with the point they started from,
// in metres. Statuses on the way are held by ASSERT, because a refused projection leaves its
// output as it was and the distances measured afterwards would mean nothing.
ProjectionParams paramsOf(const QString& name)
{
    ProjectionParams p;
    EXPECT_TRUE(GetSystemParams(name, p)) << name.toStdString();
    return p;
}

TEST(Projection, WorkedExamplesHoldToTheMillimetre)
{
    const struct
    {
        const char* system;
        GeodeticPoint geodetic;
        // X is the northing and Y the easting. Longitude 19 is the central meridian of "1992", so
        // that row's Y is exactly the false easting, 500000.
        SurveyPoint plane;
    } cases[] = {
        {"2000/6", {52, 19}, {5763372.029, 6568671.888}},
        {"1992", {52, 19}, {459309.209, 500000.000}},
        {"2000/6", {52, 18.5}, {5763017.834, 6534336.259}},
        {"1992", {52, 18.5}, {459427.197, 465685.134}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(double(c.geodetic.Lambda)));
        const ProjectionParams p = paramsOf(c.system);
        SurveyPoint plane;
        ASSERT_EQ(ProjectForward(p, c.geodetic, plane), ProjectionStatus::Done);
        // The expected coordinates have three decimals, so rounding alone can put them up to
        // 0.0005 m off.
        EXPECT_NEAR(double(plane.X), double(c.plane.X), 0.0005);
        EXPECT_NEAR(double(plane.Y), double(c.plane.Y), 0.0005);
        GeodeticPoint geodetic;
        // The inverse starts from the tabulated plane, not the one just computed, so an error
        // shared by both directions cannot cancel out. Rounding moves that plane by at most 0.7 mm
        // (0.5 mm on both axes), which still fits under the 1 mm limit.
        ASSERT_EQ(ProjectInverse(p, c.plane, geodetic), ProjectionStatus::Done);
        EXPECT_LT(GroundDistance(geodetic, c.geodetic), 0.001);
    }
}

// Both ways round, from the plane and from the ground, over every box of the shipped table.
TEST(Projection, RoundTripsStayWithinATenthOfAMillimetreOverEverySystem)
{
    const std::vector<ProjLine> systems = ShippedSystems();
    // Without a lower limit, an empty or truncated table would let the loop pass with little or
    // nothing compared.
    ASSERT_GE(systems.size(), 20u);
    for (const ProjLine& system : systems) {
        SCOPED_TRACE(system.name.toStdString());
        const ProjectionParams p = paramsOf(system.name);
        BoxSampler sampler(system, 7);
        double worstPlane = 0, worstGround = 0;
        for (int i = 0; i < 2000; ++i) {
            const SurveyPoint start = sampler.next();
            GeodeticPoint geodetic, again;
            SurveyPoint plane;
            // Three projections give two round trips: start to plane closes the one from the
            // plane, and geodetic to again closes the one from the ground, so no separate ground
            // points are needed.
            ASSERT_EQ(ProjectInverse(p, start, geodetic), ProjectionStatus::Done);
            ASSERT_EQ(ProjectForward(p, geodetic, plane), ProjectionStatus::Done);
            ASSERT_EQ(ProjectInverse(p, plane, again), ProjectionStatus::Done);
            // Only the worst gaps are kept, so a bad system reports once instead of up to 2000
            // times.
            worstPlane = std::max(worstPlane, PlaneDistance(plane, start));
            worstGround = std::max(worstGround, GroundDistance(again, geodetic));
        }
        EXPECT_LT(worstPlane, 1e-4);
        EXPECT_LT(worstGround, 1e-4);
    }
}

TEST(Projection, StereographicInverseMeetsTheForwardFarFromTheCentre)
{
    // 200 km and more from the centre, where the third-order series alone is a centimetre off.
    for (const char* name : {"1965/1", "1965/2", "1965/3", "1965/4", "GUGiK-80"}) {
        const ProjectionParams p = paramsOf(name);
        // Offsets from the false origin, northing first; they reach 200, 200, 283, 461 and 849 km.
        // The first one spells out std::pair because the type of the list cannot be deduced from
        // bare braces.
        for (const auto& [dx, dy] : {std::pair{200000, 0}, {0, -200000}, {200000, 200000},
                                     {-300000, 350000}, {-600000, -600000}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(dx) + " " + std::to_string(dy));
            const SurveyPoint start{p.FalseNorthing + dx, p.FalseEasting + dy};
            GeodeticPoint geodetic;
            SurveyPoint plane;
            ASSERT_EQ(ProjectInverse(p, start, geodetic), ProjectionStatus::Done);
            ASSERT_EQ(ProjectForward(p, geodetic, plane), ProjectionStatus::Done);
            // A centimetre of error, as the series alone would leave, is a thousand times this
            // limit.
            EXPECT_LT(PlaneDistance(plane, start), 1e-5);
        }
    }
}

TEST(Projection, PointsBeyondTheFormulasAreOutsideTheDomain)
{
    // One system of each kind: "2000/6" is a Gauss–Krüger plane on meridian 18, "1965/1" a
    // stereographic one.
    const ProjectionParams gk = paramsOf("2000/6"), stereo = paramsOf("1965/1");
    const double inf = INFINITY, nan = NAN;
    // The first five rows spoil one coordinate and keep the other plausible for "2000/6", so each
    // coordinate has to be checked by itself.
    const SurveyPoint planes[] = {{1e20, 6500000}, {5700000, 1e20}, {nan, 6500000},
                                  {5700000, inf},  {-1e8, 6500000}, {1e20, 1e20}};
    for (const SurveyPoint& plane : planes) {
        // Both inverses share this marked point; a latitude still 1 after them shows that neither
        // wrote to it on refusal.
        GeodeticPoint geodetic{1, 2};
        EXPECT_EQ(ProjectInverse(gk, plane, geodetic), ProjectionStatus::OutsideDomain)
            << double(plane.X) << " " << double(plane.Y);
        EXPECT_EQ(ProjectInverse(stereo, plane, geodetic), ProjectionStatus::OutsideDomain)
            << double(plane.X) << " " << double(plane.Y);
        EXPECT_EQ(geodetic.Phi, 1);
    }
    // A stereographic plane shows one hemisphere around its centre.
    GeodeticPoint geodetic;
    // On a stereographic plane the edge of the hemisphere lies two sphere radii from the centre,
    // about 1.28e7 m, so 1.3e7 falls just past it.
    EXPECT_EQ(ProjectInverse(stereo, {stereo.FalseNorthing + 1.3e7, stereo.FalseEasting}, geodetic),
              ProjectionStatus::OutsideDomain);

    // Longitudes are measured from meridian 18: exactly 90° away is already refused, and so is 95°
    // on the other side. The pole is refused even on the central meridian itself.
    const GeodeticPoint grounds[] = {{52, 18 + 90}, {52, 18 - 95}, {90, 18}, {-91, 18},
                                     {nan, 18},     {52, inf}};
    for (const GeodeticPoint& ground : grounds) {
        SurveyPoint plane{1, 2};
        EXPECT_EQ(ProjectForward(gk, ground, plane), ProjectionStatus::OutsideDomain)
            << double(ground.Phi) << " " << double(ground.Lambda);
        EXPECT_EQ(plane.X, 1);
    }
    // Far from the centre the stereographic plane ends before the Gauss–Krüger one does.
    SurveyPoint plane;
    // From a centre in Poland, north of latitude 49, latitude -45 is at least 94° away and so past
    // the hemisphere, while for "2000/6" the point is a mere 3° from its central meridian.
    EXPECT_EQ(ProjectForward(stereo, {-45, 21}, plane), ProjectionStatus::OutsideDomain);
    EXPECT_EQ(ProjectForward(gk, {-45, 21}, plane), ProjectionStatus::Done);
}

} // namespace
