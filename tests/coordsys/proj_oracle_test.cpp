// The projections and datum shifts against PROJ: cs2cs projects random points over Poland in
// every system of the shipped table that has an EPSG code, cct applies the same Helmert
// parameters as the datum shifts. One process per system and shift.

#include "coordsys/datumshift.h"
#include "coordsys/geocentric.h"
#include "coordsys/projection.h"

#include "common/numbers.h"
#include "tests/coordsys/coordsystestsupport.h"
#include "tests/support/projprogram.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <random>

namespace {

constexpr int kPointsPerSystem = 300;
// Poland with a margin.
constexpr double kSouth = 49.0, kNorth = 54.9, kWest = 14.1, kEast = 24.2;
// EPSG gives GUGiK-80 the scale factor 0.999714; the program keeps 0.9997142857.
constexpr double kEpsgGugik80Scale = 0.999714;
// How far from its centre a stereographic plane is held to 5 mm of PROJ's, metres.
constexpr double kStereographicReach = 200000;

bool toolMissing(const char* tool)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// Runs a PROJ program over one point a line; the numbers of every output line.
std::vector<std::vector<double>> runProj(const QString& program, const QStringList& arguments,
                                         const QStringList& lines)
{
    std::vector<std::vector<double>> rows;
    for (const QString& line : RunProjProgram(program, arguments, lines).split(u'\n')) {
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")),
                                              Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        std::vector<double> row;
        for (const QString& field : fields)
            row.push_back(field.toDouble());
        rows.push_back(row);
    }
    return rows;
}

QString number(Extended value) { return FloatToStrDec(12, value); }

struct SystemCase
{
    QString name, code, geographic;
    bool eastingFirst = false;
    ProjectionParams params;
};

SystemCase caseOf(const ProjLine& line)
{
    SystemCase c{line.name, line.code};
    EXPECT_TRUE(GetSystemParams(line.name, c.params)) << line.name.toStdString();
    if (line.name.contains(QLatin1String("UTM"))) {
        c.geographic = QStringLiteral("EPSG:4326");
        c.eastingFirst = true;
    } else {
        c.geographic = c.params.Datum == DatumKrasowski ? QStringLiteral("EPSG:4179")
                                                        : QStringLiteral("EPSG:9702");
    }
    return c;
}

// Random positions over Poland that lie in the system's box.
std::vector<GeodeticPoint> pointsOver(const ProjLine& box, const ProjectionParams& params)
{
    std::mt19937 random(qHash(box.name));
    std::uniform_real_distribution<double> lat(kSouth, kNorth), lon(kWest, kEast);
    std::vector<GeodeticPoint> points;
    for (int tries = 0; tries < 200000 && int(points.size()) < kPointsPerSystem; ++tries) {
        const GeodeticPoint g{lat(random), lon(random)};
        SurveyPoint plane;
        if (ProjectForward(params, g, plane) == ProjectionStatus::Done
            && box.contains(double(plane.X), double(plane.Y)))
            points.push_back(g);
    }
    return points;
}

TEST(ProjOracle, ProjectionsAgreeWithPROJInBothDirections)
{
    if (toolMissing("cs2cs"))
        GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
    const std::vector<ProjLine> systems = ShippedSystems();
    ASSERT_FALSE(systems.empty());
    int compared = 0;
    for (const ProjLine& line : systems) {
        if (line.code.isEmpty())
            continue;
        const SystemCase c = caseOf(line);
        SCOPED_TRACE(c.name.toStdString() + " EPSG:" + c.code.toStdString());
        const std::vector<GeodeticPoint> points = pointsOver(line, c.params);
        ASSERT_EQ(int(points.size()), kPointsPerSystem);
        QStringList input;
        for (const GeodeticPoint& g : points)
            input.append(number(g.Phi) + u' ' + number(g.Lambda));
        const auto rows = runProj(QStringLiteral("cs2cs"),
                                  {QStringLiteral("-f"), QStringLiteral("%.6f"), c.geographic,
                                   QStringLiteral("EPSG:") + c.code},
                                  input);
        ASSERT_EQ(rows.size(), points.size());

        const bool gugik80 = c.name == QLatin1String("GUGiK-80");
        double worstForward = 0, worstInverse = 0, worstBeyond = 0, worstScaleGap = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            SurveyPoint proj{rows[i].at(0), rows[i].at(1)};
            if (c.eastingFirst)
                std::swap(proj.X, proj.Y);
            SurveyPoint ours;
            ASSERT_EQ(ProjectForward(c.params, points[i], ours), ProjectionStatus::Done);
            SurveyPoint expected = proj;
            if (gugik80) {
                // PROJ's plane at the program's scale factor, and the gap EPSG's leaves.
                const Extended ratio = c.params.ScaleFactor / kEpsgGugik80Scale;
                expected = {c.params.FalseNorthing + (proj.X - c.params.FalseNorthing) * ratio,
                            c.params.FalseEasting + (proj.Y - c.params.FalseEasting) * ratio};
            }
            GeodeticPoint back;
            ASSERT_EQ(ProjectInverse(c.params, expected, back), ProjectionStatus::Done);
            const double forward = PlaneDistance(ours, expected);
            const double inverse = GroundDistance(back, points[i]);
            if (!c.params.Stereographic) {
                worstForward = std::max(worstForward, forward);
                worstInverse = std::max(worstInverse, inverse);
                continue;
            }
            // The stereographic planes are reached through the Gauss–Krüger plane, EPSG's
            // through a conformal sphere. The two agree to 5 mm out to 200 km from the centre
            // and part as the fifth power of the distance beyond: 8 mm at 250 km, 18 mm at
            // 300 km, 11 cm at 450 km, where GUGiK-80 reaches the corners of Poland.
            const double fromCentre =
                PlaneDistance(ours, {c.params.FalseNorthing, c.params.FalseEasting})
                / double(c.params.ScaleFactor);
            if (fromCentre <= kStereographicReach) {
                worstForward = std::max(worstForward, forward);
                worstInverse = std::max(worstInverse, inverse);
                if (gugik80)
                    worstScaleGap = std::max(worstScaleGap, PlaneDistance(ours, proj));
            } else {
                const double allowed = 0.0035 * std::pow(fromCentre / kStereographicReach, 5);
                worstBeyond = std::max(worstBeyond, std::max(forward, inverse) / allowed);
            }
        }
        EXPECT_LT(worstForward, c.params.Stereographic ? 0.005 : 0.001);
        EXPECT_LT(worstInverse, c.params.Stereographic ? 0.005 : 0.001);
        EXPECT_LT(worstBeyond, 1.0);
        if (gugik80) {
            // EPSG's scale factor puts the points 2.9e-7 of their distance from the false
            // origin nearer to it: 5.7 cm at 200 km, about 0.1 m over the rest of Poland.
            EXPECT_GT(worstScaleGap, 0.045);
            EXPECT_LT(worstScaleGap, 0.06);
        }
        ++compared;
    }
    EXPECT_EQ(compared, 20);
}

// The shifts' own numbers as Helmert parameters: translation in metres, rotations (position
// vector convention) in radians, scale as a fraction; cct takes arc-seconds and parts per million.
struct Helmert
{
    Extended x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0, s = 0;

    QString proj() const
    {
        constexpr Extended kArcSeconds = 180 * 3600 / kPi;
        return QStringLiteral("+x=%1 +y=%2 +z=%3 +rx=%4 +ry=%5 +rz=%6 +s=%7 "
                              "+convention=position_vector")
            .arg(number(x), number(y), number(z), number(rx * kArcSeconds),
                 number(ry * kArcSeconds), number(rz * kArcSeconds), number(s * 1e6L));
    }
};

TEST(ProjOracle, DatumShiftsAgreeWithCctOnTheSameParameters)
{
    if (toolMissing("cct"))
        GTEST_SKIP() << "cct (proj-bin) is not installed";
    const QString centre0 = QStringLiteral("+px=3696570.6591 +py=1297521.5905 +pz=5011111.1273");
    const QString centre1 = QStringLiteral("+px=3696570.6268 +py=1297521.5559 +pz=5011111.0767");
    const Helmert etrf89To2000{-0.0322L, -0.0347L, -0.0507L, -6.152e-08L, 4.804e-08L, 7.46e-09L, -5.102e-08L};
    const Helmert etrf2000To89{0.0322L, 0.0347L, 0.0507L, 6.152e-08L, -4.804e-08L, -7.46e-09L, 5.102e-08L};
    // Krasowski to GRS80 translates first and turns the translated point.
    const Helmert krasowskiShift{33.4297L, -146.5746L, -76.2865L};
    const Helmert krasowskiTurn{0, 0, 0, -1.7388844e-06L, -2.5614220e-07L, 4.0895998e-06L, -8.4077869e-07L};
    const Helmert toKrasowski{-33.4297L, 146.5746L, 76.2865L, 1.7388873e-06L, 2.5614263e-07L,
                              -4.0896067e-06L, 8.4076620e-07L};
    const auto step = [](const QString& operation) { return QStringLiteral("+step ") + operation; };
    const struct
    {
        const char* name;
        GeocentricPoint (*shift)(GeocentricPoint);
        bool krasowskiSource;
        QString pipeline;
    } cases[] = {
        {"0 to 1", ShiftDatum0To1, false,
         "+proj=molobadekas +approx " + etrf89To2000.proj() + u' ' + centre0},
        {"1 to 0", ShiftDatum1To0, false,
         "+proj=molobadekas +approx " + etrf2000To89.proj() + u' ' + centre1},
        {"2 to 1", ShiftDatum2To1, true,
         "+proj=pipeline " + step("+proj=helmert " + krasowskiShift.proj()) + u' '
             + step("+proj=helmert +approx " + krasowskiTurn.proj())},
        {"1 to 2", ShiftDatum1To2, false, "+proj=helmert +approx " + toKrasowski.proj()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectionParams ellipsoid;
        GetSystemParams(c.krasowskiSource ? QStringLiteral("1942/18") : QStringLiteral("1992"),
                        ellipsoid);
        std::mt19937 random(17);
        std::uniform_real_distribution<double> lat(kSouth, kNorth), lon(kWest, kEast);
        std::vector<GeocentricPoint> points;
        QStringList input;
        for (int i = 0; i < kPointsPerSystem; ++i) {
            points.push_back(GeodeticToGeocentric(ellipsoid.SemiMajorAxis, ellipsoid.Eccentricity,
                                                  {lat(random), lon(random)}));
            input.append(number(points.back().X) + u' ' + number(points.back().Y) + u' '
                         + number(points.back().Z));
        }
        const auto rows = runProj(QStringLiteral("cct"),
                                  QStringList{QStringLiteral("-d"), QStringLiteral("6")}
                                      + c.pipeline.split(u' ', Qt::SkipEmptyParts),
                                  input);
        ASSERT_EQ(rows.size(), points.size()) << c.pipeline.toStdString();
        double worst = 0, least = 1e9;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const GeocentricPoint ours = c.shift(points[i]);
            const GeocentricPoint cct{rows[i].at(0), rows[i].at(1), rows[i].at(2)};
            worst = std::max(worst, double(std::sqrt((ours.X - cct.X) * (ours.X - cct.X)
                                                     + (ours.Y - cct.Y) * (ours.Y - cct.Y)
                                                     + (ours.Z - cct.Z) * (ours.Z - cct.Z))));
            least = std::min(least, double(std::hypot(std::hypot(ours.X - points[i].X,
                                                                 ours.Y - points[i].Y),
                                                      ours.Z - points[i].Z)));
        }
        EXPECT_LT(worst, 0.0005);
        EXPECT_GT(least, 0.01); // the shift moved every point
    }
}

// The whole step between datums as a transformation does it, geodetic in and out, against cct's
// Cartesian conversions on the same ellipsoids around the same shift.
TEST(ProjOracle, GeodeticDatumChangeAgreesWithCct)
{
    if (toolMissing("cct"))
        GTEST_SKIP() << "cct (proj-bin) is not installed";
    const Helmert toKrasowski{-33.4297L, 146.5746L, 76.2865L, 1.7388873e-06L, 2.5614263e-07L,
                              -4.0896067e-06L, 8.4076620e-07L};
    const QString pipeline = QStringLiteral("+proj=pipeline +step +proj=cart +ellps=GRS80 "
                                            "+step +proj=helmert +approx ")
                             + toKrasowski.proj()
                             + QStringLiteral(" +step +inv +proj=cart +ellps=krass");
    ProjectionParams grs80, krasowski;
    GetSystemParams(QStringLiteral("1992"), grs80);
    GetSystemParams(QStringLiteral("1965/1"), krasowski);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> lat(kSouth, kNorth), lon(kWest, kEast);
    std::vector<GeodeticPoint> points;
    QStringList input;
    for (int i = 0; i < kPointsPerSystem; ++i) {
        points.push_back({lat(random), lon(random)});
        input.append(number(points.back().Lambda) + u' ' + number(points.back().Phi) + QStringLiteral(" 0"));
    }
    const auto rows = runProj(QStringLiteral("cct"),
                              QStringList{QStringLiteral("-d"), QStringLiteral("10")}
                                  + pipeline.split(u' ', Qt::SkipEmptyParts),
                              input);
    ASSERT_EQ(rows.size(), points.size());
    double worst = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const GeocentricPoint g =
            ShiftDatum1To2(GeodeticToGeocentric(grs80.SemiMajorAxis, grs80.Eccentricity, points[i]));
        const GeodeticPoint ours =
            GeocentricToGeodetic(krasowski.SemiMajorAxis, krasowski.Eccentricity, g);
        worst = std::max(worst, GroundDistance(ours, {rows[i].at(1), rows[i].at(0)}));
    }
    EXPECT_LT(worst, 0.0005);
}

} // namespace
