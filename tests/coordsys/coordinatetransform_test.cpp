// Transformations between systems: the worked example, datum changes and every way one fails.

#include "coordsys/coordinatetransform.h"

#include "tests/coordsys/coordsystestsupport.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A rejected name
// therefore marks the test as failed, which is why the failure cases below set up their
// transformation themselves.
CoordinateTransform between(const QString& source, const QString& target, bool correction = false)
{
    CoordinateTransform t;
    EXPECT_TRUE(t.SetSourceSystem(source, correction)) << source.toStdString();
    EXPECT_TRUE(t.SetTargetSystem(target, correction)) << target.toStdString();
    return t;
}

TEST(CoordinateTransform, WorkedExampleFrom2000To1992AndBack)
{
    // X is the northing and Y the easting. The leading 6 in 6568671.888 is the zone number, and
    // 500000.000 in 1992 puts the first point on that system's central meridian, 19 degrees east.
    const struct
    {
        SurveyPoint zone6, cs92;
    } cases[] = {
        {{5763372.029, 6568671.888}, {459309.209, 500000.000}},
        {{5763017.834, 6534336.259}, {459427.197, 465685.134}},
    };
    // One transformation serves all points; TransformPoint is called on a const object, so no
    // point can depend on the one before.
    const CoordinateTransform there = between("2000/6", "1992");
    const CoordinateTransform back = between("1992", "2000/6");
    for (const auto& c : cases) {
        double x = 0, y = 0;
        // The outputs come first and the inputs last, and all four are plain doubles, so the
        // compiler would not notice a swap.
        ASSERT_TRUE(there.TransformPoint(x, y, double(c.zone6.X), double(c.zone6.Y)));
        EXPECT_NEAR(x, double(c.cs92.X), 0.001);
        EXPECT_NEAR(y, double(c.cs92.Y), 0.001);
        ASSERT_TRUE(back.TransformPoint(x, y, double(c.cs92.X), double(c.cs92.Y)));
        EXPECT_NEAR(x, double(c.zone6.X), 0.001);
        EXPECT_NEAR(y, double(c.zone6.Y), 0.001);
    }
}

TEST(CoordinateTransform, SameSystemGivesThePointBack)
{
    const std::vector<ProjLine> systems = ShippedSystems();
    // ShippedSystems returns an empty list when the table cannot be read, and the loop would then
    // pass without testing anything.
    ASSERT_GE(systems.size(), 20u);
    for (const ProjLine& system : systems) {
        const CoordinateTransform same = between(system.name, system.name);
        // The fixed seed draws the same 50 points from the system's box on each run, so a failure
        // can be repeated.
        BoxSampler sampler(system, 3);
        for (int i = 0; i < 50; ++i) {
            const SurveyPoint p = sampler.next();
            SurveyPoint out;
            ASSERT_EQ(same.Transform(p, out), TransformStatus::Done) << system.name.toStdString();
            // The limit is a tenth of a millimetre, with room for the rounding of projecting back
            // and forth.
            EXPECT_LT(PlaneDistance(out, p), 1e-4) << system.name.toStdString();
        }
    }
}

TEST(CoordinateTransform, DatumChangesMoveAsFarAsTheDatumsDiffer)
{
    // Pairs of one plane on two datums: the move is the datums' difference alone.
    const SurveyPoint zone6{5763372.029, 6568671.888}, cs92{459309.209, 500000};
    const struct
    {
        const char *source, *target;
        SurveyPoint start;
        // The lower bound matters as much as the upper: if the datum change were skipped, the
        // point would move by about 0 m, which is less than the 0.01 or 400 required.
        double least, most; // metres
    } cases[] = {
        {"2000/6", "2000/6 ETRF89", zone6, 0.01, 0.2}, // a few centimetres
        {"1992 ETRF89", "1992", cs92, 0.01, 0.2},
        {"2000/6", "1942/18", zone6, 400, 800},        // Krasowski against GRS80
        {"1942/18", "2000/6 ETRF89", zone6, 400, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        SurveyPoint out;
        // Both systems of a pair share the same plane projection, so the start can be compared
        // directly with the result although they belong to different systems.
        ASSERT_EQ(between(c.source, c.target).Transform(c.start, out), TransformStatus::Done);
        EXPECT_GE(PlaneDistance(out, c.start), c.least);
        EXPECT_LE(PlaneDistance(out, c.start), c.most);
    }
    // There and back. A datum change keeps no height: the point leaves at height 0 and comes
    // back from height 0 on the other ellipsoid, whose normal leans a little away, so a round
    // trip through another datum returns within a millimetre rather than a tenth.
    const struct
    {
        const char *there;
        double within;
    } trips[] = {
        {"1992", 1e-4},         {"2000/6", 1e-4},        {"2000/6 ETRF89", 1e-3},
        {"1965/1", 1e-3},       {"1965/5", 1e-3},        {"GUGiK-80", 1e-3},
        {"1942/18", 1e-3},      {"1992 ETRF89", 1e-3},   {"WGS 84 / UTM zone 34N", 1e-4},
    };
    for (const auto& trip : trips) {
        SurveyPoint there, back;
        // Each trip starts from the same zone 6 point, and the way back is a second transformation
        // with the names swapped, not an inverse of the first.
        ASSERT_EQ(between("2000/6", trip.there).Transform(zone6, there), TransformStatus::Done);
        ASSERT_EQ(between(trip.there, "2000/6").Transform(there, back), TransformStatus::Done);
        EXPECT_LT(PlaneDistance(back, zone6), trip.within) << trip.there;
    }
}

TEST(CoordinateTransform, FailuresAnswerFalseAndLeaveTheOutputAlone)
{
    // The two UTM rows lie on the central meridian of zone 60, at 60 * 6 - 183 = 177 degrees east.
    // That is 159 degrees from the 18 degrees of 2000/6, far outside what the projection can
    // represent.
    const struct
    {
        const char *source, *target;
        double x, y;
        TransformStatus status;
    } cases[] = {
        {"", "1992", 459309.209, 500000, TransformStatus::UnknownSystem},
        {"1992", "2000/9", 459309.209, 500000, TransformStatus::UnknownSystem},
        {"1992", "2000/6", 1e20, 500000, TransformStatus::OutsideDomain},
        {"1992", "2000/6", 459309.209, 1e20, TransformStatus::OutsideDomain},
        {"1992", "1965/1", NAN, 500000, TransformStatus::OutsideDomain},
        {"1965/3", "1992", 5999000, INFINITY, TransformStatus::OutsideDomain},
        // Across the globe from the target's central meridian.
        {"WGS 84 / UTM zone 60N", "2000/6", 5763372, 500000, TransformStatus::OutsideDomain},
        {"WGS 84 / UTM zone 60N", "1965/1", 5763372, 500000, TransformStatus::OutsideDomain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        CoordinateTransform t;
        // The setters' results are ignored on purpose: a bad name has to come back later as the
        // status of Transform.
        t.SetSourceSystem(c.source, false);
        t.SetTargetSystem(c.target, false);
        // The values 7 and 8 are markers; finding them afterwards shows that a failed call wrote
        // nothing.
        SurveyPoint out{7, 8};
        EXPECT_EQ(t.Transform({c.x, c.y}, out), c.status);
        EXPECT_EQ(out.X, 7);
        double x = 7, y = 8;
        // The same failure is asked for through the second interface, which reports only true or
        // false.
        EXPECT_FALSE(t.TransformPoint(x, y, c.x, c.y));
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_FALSE(TransformStatusMessage(c.status).isEmpty());
    }
    // A transformation never set up transforms nothing.
    double x = 0, y = 0;
    EXPECT_FALSE(CoordinateTransform().TransformPoint(x, y, 459309.209, 500000));
    // A rejected name replaces the side that was good before.
    CoordinateTransform t = between("2000/6", "1992");
    // The transformation does not fall back on 1992: the same point that worked in the first test
    // is now refused.
    EXPECT_FALSE(t.SetTargetSystem("1993", false));
    EXPECT_FALSE(t.TransformPoint(x, y, 5763372.029, 6568671.888));
}

TEST(CoordinateTransform, The1965CorrectionIsRefusedWhileItsTablesAreMissing)
{
    // The false origin of 1965 zone 1, so the point lies in the middle of that zone.
    const SurveyPoint zone1{5467000, 4637000};
    const struct
    {
        const char *source, *target;
        // The flag goes to both sides. It takes effect where a side is a 1965 zone, whether source
        // or target, and even when both sides are the same system.
        bool correction;
        TransformStatus status;
    } cases[] = {
        {"1965/1", "1992", true, TransformStatus::CorrectionTablesMissing},
        {"1992", "1965/1", true, TransformStatus::CorrectionTablesMissing},
        {"1965/5", "1965/5", true, TransformStatus::CorrectionTablesMissing},
        {"1965/1", "1992", false, TransformStatus::Done},
        {"1992", "1965/5", false, TransformStatus::Done},
        // Asked for on a side that is no 1965 zone, it stays off.
        {"1992", "2000/7", true, TransformStatus::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        // Asking for the correction does not make the setters fail, as between() checks; the
        // refusal comes only from Transform.
        const CoordinateTransform t = between(c.source, c.target, c.correction);
        SurveyPoint start = zone1;
        // The start has to be given in the source system, so the zone 1 point is first carried
        // over to it without the correction.
        if (QString(c.source) != "1965/1") {
            ASSERT_EQ(between("1965/1", c.source).Transform(zone1, start), TransformStatus::Done);
        }
        SurveyPoint out;
        EXPECT_EQ(t.Transform(start, out), c.status);
    }
    // The text is shown to users, so the exact wording is pinned.
    EXPECT_EQ(TransformStatusMessage(TransformStatus::CorrectionTablesMissing),
              "Brak tablic współczynników poprawki układu 1965: współrzędnych nie przeliczono.");
}

TEST(CoordinateTransform, TransformingLeavesTheLocaleAlone)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    // Polish writes a decimal comma, so a switch to the C locale that was not undone would show up
    // in the checks below.
    QLocale::setDefault(polish);
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string cLocale = std::setlocale(LC_NUMERIC, nullptr);
    CoordinateTransform t = between("1965/2", "1992", true);
    SurveyPoint out;
    // With the correction this call is refused; after the source is set again without it, the next
    // one runs through. Both paths must leave the locale as it was.
    t.Transform({5806000, 4603000}, out);
    t.SetSourceSystem("1965/2", false);
    t.Transform({5806000, 4603000}, out);
    EXPECT_EQ(QLocale().decimalPoint(), polish.decimalPoint());
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), cLocale);
    // The default locale is process-wide, so later tests would otherwise format numbers the Polish
    // way.
    QLocale::setDefault(QLocale::c());
}

} // namespace
