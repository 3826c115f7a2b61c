// System names into projection parameters.

#include "coordsys/systemparams.h"

#include <gtest/gtest.h>

namespace {

// GetSystemParams is tested from both sides: names it must accept, with the parameters they stand
// for, and near misses it must refuse. In an accepted name the parts carry the numbers: the 6 of
// "2000/6" gives both meridian 18 and false easting 6500000, the ending ETRF89 changes the datum,
// and N or S in a UTM name decides the false northing.
TEST(SystemParams, NamesSelectTheirPlaneAndDatum)
{
    const struct
    {
        const char* name;
        bool stereographic;
        // Degrees and metres. Minutes and seconds are divided as long doubles, since 5 / 60 in
        // integers would be 0 and lose the 5 minutes of "1965/1".
        Extended centralMeridian, scaleFactor, falseNorthing, falseEasting;
        DatumIndex datum;
    } cases[] = {
        {"1992", false, 19, 0.9993L, -5300000, 500000, DatumETRF2000},
        {"1992 ETRF89", false, 19, 0.9993L, -5300000, 500000, DatumETRF89},
        {"2000/5", false, 15, 0.999923L, 0, 5500000, DatumETRF2000},
        {"2000/6 ETRF89", false, 18, 0.999923L, 0, 6500000, DatumETRF89},
        {"2000/8", false, 24, 0.999923L, 0, 8500000, DatumETRF2000},
        {"1965/1", true, 21 + 5 / 60.0L, 0.9998L, 5467000, 4637000, DatumKrasowski},
        {"1965/2", true, 21 + 30 / 60.0L + 10 / 3600.0L, 0.9998L, 5806000, 4603000, DatumKrasowski},
        {"1965/5", false, 18 + 57 / 60.0L + 30 / 3600.0L, 0.999983L, -4700000, 237000, DatumKrasowski},
        {"GUGiK-80", true, 19 + 10 / 60.0L, 0.9997142857L, 500000, 500000, DatumKrasowski},
        {"1942/21", false, 21, 1, 0, 7500000, DatumKrasowski},
        {"1942/21(6)", false, 21, 1, 0, 4500000, DatumKrasowski},
        {"WGS 84 / UTM zone 34N", false, 21, 0.9996L, 0, 500000, DatumETRF2000},
        {"WGS 84 / UTM zone 34S", false, 21, 0.9996L, 10000000, 500000, DatumETRF2000},
        {"WGS 84 / UTM zone 1N", false, -177, 0.9996L, 0, 500000, DatumETRF2000},
        {"UTM 33N", false, 15, 0.9996L, 0, 500000, DatumETRF2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectionParams p;
        ASSERT_TRUE(GetSystemParams(QString::fromUtf8(c.name), p));
        EXPECT_EQ(p.Stereographic, c.stereographic);
        // A sum of degrees, minutes and seconds may differ in its last bits with the order of the
        // arithmetic, so the meridian alone gets a tolerance.
        EXPECT_NEAR(double(p.CentralMeridian), double(c.centralMeridian), 1e-12);
        // Exact equality works because the table's literals carry the L suffix; 0.9993 as a double
        // is a different number from 0.9993L.
        EXPECT_EQ(p.ScaleFactor, c.scaleFactor);
        EXPECT_EQ(p.FalseNorthing, c.falseNorthing);
        EXPECT_EQ(p.FalseEasting, c.falseEasting);
        EXPECT_EQ(p.Datum, c.datum);
        EXPECT_EQ(p.SemiMajorAxis, c.datum == DatumKrasowski ? 6378245.0L : 6378137.0L);
        // Ties the flag to the radius both ways: a stereographic system must have a sphere of the
        // Earth's size, and a Gauss–Krüger one must not.
        EXPECT_EQ(p.Stereographic, p.SphereRadius > 6e6);
    }
}

TEST(SystemParams, OtherNamesAreRejectedAndLeaveTheParametersAlone)
{
    // Near misses of accepted names: zones just outside the range (2000/4 and 2000/9, UTM 0 and
    // 61), a datum suffix where none is allowed or without its blank, wrong case, a leading blank.
    const char* names[] = {"", "2000", "2000/4", "2000/9", "1992/1", "1965", "1965/6",
                           "1965/1 ETRF89", "1942/18(6)", "gugik-80", " 1992", "2000/6ETRF89",
                           "UTM", "WGS 84 / UTM zone 61N", "WGS 84 / UTM zone 0N",
                           "WGS 84 / UTM zone 33,5N", "Google Projection"};
    for (const char* name : names) {
        ProjectionParams p;
        // A marker value that shows whether a refused name still wrote to the parameters.
        p.FalseEasting = 123;
        EXPECT_FALSE(GetSystemParams(QString::fromUtf8(name), p)) << name;
        EXPECT_EQ(p.FalseEasting, 123) << name;
    }
}

} // namespace
