// The parcel-area analysis of a drawing model: areas against shapely's polygonize (holes cut
// out), arcs and circles followed, the reduction of the 2000 system against PROJ, one number
// per boundary point, the batch file's rings and the points of the input file.

#include "tools/areas/areasrun.h"

#include "common/numbers.h"
#include "definitions/pointlabels.h"
#include "model/cadmodel.h"
#include "tests/support/projprogram.h"
#include "tests/support/pythonoracle.h"
#include "tools/areas/boundarylines.h"
#include "tools/areas/cornernumbers.h"
#include "tools/areas/parcellocator.h"
#include "common/ovgrid.h"
#include "tools/pointtable/geotable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// Coordinate tables as the main window keeps them: survey X, Y.
class FakeTables : public PointTables
{
public:
    struct Point
    {
        QString number;
        double X, Y;
    };
    std::vector<Point> points;

    bool FindNearestTablePoint(bool, QString& number, double x, double y, double radius, double& px, double& py,
                               double& ph) const override
    {
        const Point* best = nullptr;
        double nearest = radius;
        for (const Point& p : points) {
            const double d = std::hypot(p.X - x, p.Y - y);
            if (d <= nearest && (number.isEmpty() || number == p.number)) {
                nearest = d;
                best = &p;
            }
        }
        if (!best)
            return false;
        number = best->number;
        px = best->X;
        py = best->Y;
        ph = 0;
        return true;
    }
};

class ParcelModel
{
public:
    CmEntities model;

    CmPolylineEntity& ring(const std::vector<PointXY>& corners, const QString& layer = "granice")
    {
        auto& line = model.Add<CmPolylineEntity>();
        line.Layer = layer;
        line.Closed = true;
        for (const PointXY& p : corners)
            line.AddVertex(p.x, p.y, 0);
        return line;
    }
    void line(PointXY a, PointXY b)
    {
        auto& l = model.Add<CmPolylineEntity>();
        l.Layer = "granice";
        l.AddVertex(a.x, a.y, 0);
        l.AddVertex(b.x, b.y, 0);
    }
    void text(const QString& number, PointXY at, const QString& layer = "granice")
    {
        auto& t = model.Add<CmTextEntity>();
        t.Layer = layer;
        t.Text = number;
        t.x = at.x;
        t.y = at.y;
    }
    // Every boundary piece as the assembly gets it, for the oracle.
    std::vector<BoundarySegment> segments() const
    {
        BoundaryLines lines;
        for (const auto& e : model.EntList())
            lines.Add(*e);
        return lines.Segments();
    }
};

AreasAnalysis analyse(const CmEntities& model, AreasRequest request = {}, const PointTables* tables = nullptr,
                      const SystemAt& systemAt = {}, TGeoTable* input = nullptr)
{
    return AnalyseParcels(model, request, tables, systemAt, input);
}

// "Numer działki: " lines to the lines of their parcel.
QMap<QString, QStringList> parcelsOf(const QStringList& report)
{
    QMap<QString, QStringList> parcels;
    QString current;
    for (const QString& line : report) {
        if (line.startsWith("Numer działki: "))
            current = line.mid(15);
        else if (!current.isEmpty())
            parcels[current] << line;
    }
    return parcels;
}

// The figure of "<caption>: <n> ha" in square metres; NaN when the parcel has no such line.
double squareMetres(const QStringList& parcel, const QString& caption)
{
    for (const QString& line : parcel)
        if (line.startsWith(caption + ": "))
            return StrToFloatDot(line.mid(caption.size() + 2)) * 10000;
    return std::nan("");
}

// A town's parcels with their numbers: jittered blocks each drawn as its own outline, so every
// shared side comes twice; enclaves of one and of two parcels, an island in an enclave, a
// line that dangles and one that crosses a parcel, and query points at the number texts.
struct Town
{
    ParcelModel drawing;
    std::vector<std::pair<QString, PointXY>> numbers;
};

void buildTown(Town& t)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-3.3, 3.3);
    const int columns = 6, rows = 5;
    const double cell = 30, x0 = 7401234.567, y0 = 5801234.321;
    std::vector<PointXY> corners;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            corners.push_back({x0 + i * cell + jitter(random), y0 + j * cell + jitter(random)});
    const auto corner = [&](int i, int j) { return corners[std::size_t(j * (columns + 1) + i)]; };
    int n = 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            t.drawing.ring({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)});
            const QString number = QString("%1/%2").arg(++n).arg(j + 1);
            // Off the middle, where the enclaves are, and off the line across parcel 10.
            const double u = n == 10 ? 0.15 : 0.2, v = n == 10 ? 0.85 : 0.2;
            const PointXY at{x0 + (i + u) * cell, y0 + (j + v) * cell};
            t.drawing.text(number, at);
            t.numbers.push_back({number, at});
        }
    // An enclave in parcel 8, two enclave parcels side by side in 15, the second with an island.
    const auto square = [&](double cx, double cy, double half) {
        t.drawing.ring({{cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half}, {cx - half, cy + half}});
    };
    const PointXY c8{x0 + 1.5 * cell, y0 + 1.5 * cell}, c15{x0 + 2.5 * cell, y0 + 2.5 * cell};
    square(c8.x, c8.y, 6.25);
    t.drawing.text("E1", {c8.x + 1, c8.y + 1});
    t.numbers.push_back({"E1", {c8.x + 1, c8.y + 1}});
    t.drawing.ring({{c15.x - 8, c15.y - 5}, {c15.x, c15.y - 5}, {c15.x, c15.y + 5}, {c15.x - 8, c15.y + 5}});
    t.drawing.ring({{c15.x, c15.y - 5}, {c15.x + 8, c15.y - 5}, {c15.x + 8, c15.y + 5}, {c15.x, c15.y + 5}});
    square(c15.x + 4, c15.y, 1.5);
    for (const auto& [number, at] : {std::pair{QString("E2"), PointXY{c15.x - 4, c15.y}},
                                     std::pair{QString("E3"), PointXY{c15.x + 6.5, c15.y + 3.5}},
                                     std::pair{QString("W"), PointXY{c15.x + 4, c15.y}}}) {
        t.drawing.text(number, at);
        t.numbers.push_back({number, at});
    }
    // A line into parcel 22 that ends inside it, and one across parcel 10 that splits it.
    t.drawing.line({x0 + 3.5 * cell, y0 + 3.5 * cell}, {x0 + 3.5 * cell, y0 + 3.9 * cell});
    t.drawing.line({corner(3, 1).x, corner(3, 1).y}, {corner(4, 2).x, corner(4, 2).y});
    t.drawing.text("10a", {x0 + 3.85 * cell, y0 + 1.15 * cell});
    t.numbers.push_back({"10a", {x0 + 3.85 * cell, y0 + 1.15 * cell}});
}

// Face areas of shapely's polygonize at each query point; empty when the oracle is missing.
std::vector<double> shapelyAreas(const std::vector<BoundarySegment>& segments, const std::vector<PointXY>& queries)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("segments.txt");
    QFile file(input);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const BoundarySegment& g : segments)
        file.write(QStringLiteral("S %1 %2 %3 %4\n")
                       .arg(FloatToStrDot(g.x1), FloatToStrDot(g.y1), FloatToStrDot(g.x2), FloatToStrDot(g.y2))
                       .toLatin1());
    for (const PointXY& q : queries)
        file.write(QStringLiteral("Q %1 %2\n").arg(FloatToStrDot(q.x), FloatToStrDot(q.y)).toLatin1());
    file.close();
    QString output;
    EXPECT_EQ(runOracle("common/oracle/polygonize.py", {input}, &output), 0) << output.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(output.toUtf8()).object();
    const QJsonArray polygons = json["polygons"].toArray(), found = json["queries"].toArray();
    std::vector<double> areas;
    for (const auto& index : found)
        areas.push_back(index.toInt() < 0 ? -1.0 : polygons[index.toInt()].toObject()["area"].toDouble());
    return areas;
}

TEST(ParcelAreas, AreasAreShapelysPolygonizeWithTheHolesCutOut)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with shapely is missing (scripts/deps.sh installs python3-shapely)";
    Town t;
    buildTown(t);
    std::vector<PointXY> queries;
    for (const auto& n : t.numbers)
        queries.push_back(n.second);
    const std::vector<double> expected = shapelyAreas(t.drawing.segments(), queries);
    ASSERT_EQ(expected.size(), t.numbers.size());

    // The exact figures of the assembly with its arcs and holes.
    BoundaryLines lines;
    for (const auto& e : t.drawing.model.EntList())
        lines.Add(*e);
    const std::vector<AssembledPolygon> polygons = BuildPolygonsFromSegments(lines.Segments());
    const ParcelLocator locator(polygons);
    for (std::size_t k = 0; k < queries.size(); ++k) {
        SCOPED_TRACE(t.numbers[k].first.toStdString());
        const int i = locator.FirstContaining(queries[k]);
        ASSERT_GE(i, 0);
        std::vector<ParcelRing> holes;
        for (const auto& hole : polygons[std::size_t(i)].holes)
            holes.push_back(lines.Measure(hole));
        EXPECT_NEAR(ParcelArea(lines.Measure(polygons[std::size_t(i)].outline), holes), expected[k], 1e-6);
    }

    // The report: whole square metres of the same figures, every parcel once.
    const AreasAnalysis analysis = analyse(t.drawing.model);
    ASSERT_EQ(analysis.outcome, AreasAnalysis::Outcome::Done);
    const auto parcels = parcelsOf(analysis.report);
    EXPECT_EQ(parcels.size(), qsizetype(t.numbers.size()));
    for (std::size_t k = 0; k < t.numbers.size(); ++k) {
        SCOPED_TRACE(t.numbers[k].first.toStdString());
        ASSERT_TRUE(parcels.contains(t.numbers[k].first));
        EXPECT_NEAR(squareMetres(parcels[t.numbers[k].first], "Powierzchnia analityczna"), expected[k], 0.5 + 1e-6);
    }
}

// Arcs of polyarcs, arc elements and circles bound parcels as arcs; lines that end on an arc
// from either side meet it.
TEST(ParcelAreas, ArcsAndCirclesBoundParcelsAsArcs)
{
    constexpr double pi = std::numbers::pi;
    ParcelModel d;
    // A 40 x 20 plot whose top is a half circle of radius 20 (bulge 1) out of it.
    auto& plot = d.model.Add<CmPolyarcEntity>();
    plot.Layer = "granice";
    plot.Closed = true;
    plot.AddVertexB(0, 0, 0, 0);
    plot.AddVertexB(40, 0, 0, 0);
    plot.AddVertexB(40, 20, 0, 1);
    plot.AddVertexB(0, 20, 0, 0);
    d.text("1", {20, 10});
    // A square pond of arcs: a circle of radius 10 inside a 60 x 60 square, split by a diameter;
    // lines from the square's sides end on the circle from outside.
    const PointXY c{200, 200};
    d.ring({{c.x - 30, c.y - 30}, {c.x + 30, c.y - 30}, {c.x + 30, c.y + 30}, {c.x - 30, c.y + 30}});
    auto& circle = d.model.Add<CmCircleEntity>();
    circle.Layer = "granice";
    circle.x = c.x;
    circle.y = c.y;
    circle.radius = 10;
    d.line({c.x - 10, c.y}, {c.x + 10, c.y});
    d.line({c.x, c.y + 10}, {c.x, c.y + 30});
    d.line({c.x, c.y - 10}, {c.x, c.y - 30});
    d.text("2", {c.x - 5, c.y + 3});
    d.text("3", {c.x + 5, c.y - 3});
    d.text("4", {c.x - 20, c.y});
    d.text("5", {c.x + 20, c.y});
    // A quarter circle parcel of an arc element and two radii.
    auto& arc = d.model.Add<CmArcEntity>();
    arc.Layer = "granice";
    arc.x = 500;
    arc.y = 0;
    arc.radius = 30;
    arc.startAngle = 0;
    arc.sweepAngle = pi / 2;
    d.line({500, 0}, {530, 0});
    d.line({500, 0}, {500, 30});
    d.text("6", {510, 10});

    const AreasAnalysis analysis = analyse(d.model);
    const auto parcels = parcelsOf(analysis.report);
    struct Case
    {
        const char* number;
        double area, perimeter;
    } cases[] = {
        {"1", 800 + pi * 200, 80 + pi * 20},
        {"2", pi * 50, 20 + pi * 10},
        {"3", pi * 50, 20 + pi * 10},
        {"4", 1800 - pi * 50, 160 + pi * 10},
        {"5", 1800 - pi * 50, 160 + pi * 10},
        {"6", pi * 225, 60 + pi * 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(parcels.contains(c.number));
        EXPECT_NEAR(squareMetres(parcels[c.number], "Powierzchnia analityczna"), c.area, 0.5);
        const QString perimeter = "Obwód działki: " + RoundFloatToStr(2, c.perimeter);
        EXPECT_TRUE(parcels[c.number].contains(perimeter)) << parcels[c.number].join('|').toStdString();
    }
    // The boundary points of the half-disc 2 are the diameter's ends and the end of the line
    // on the arc, not the points the arc is followed by.
    const QStringList& disc = parcels["2"];
    const auto header = disc.indexOf(QRegularExpression("Numer\\s*\\t.*"));
    ASSERT_GE(header, 0);
    QStringList points;
    for (auto i = header + 1; i < disc.size() && !disc[i].isEmpty(); ++i)
        points << disc[i].split('\t')[1].trimmed() + "," + disc[i].split('\t')[2].trimmed();
    points.sort();
    EXPECT_EQ(points, (QStringList{"200.00,190.00", "200.00,210.00", "210.00,200.00"}));
}

// The figures of the report of one rectangle of 50 m x 40 m.
TEST(ParcelAreas, TheReportOfARectangleReadsAsThePartQuotes)
{
    ParcelModel d;
    const double x = 7'450'000.0, y = 5'800'000.0; // zone 7 of the 2000 system, 50 km east
    d.ring({{x, y}, {x + 50, y}, {x + 50, y + 40}, {x, y + 40}});
    d.text("12/3", {x + 10, y + 10});
    FakeTables tables;
    tables.points = {{"101", y, x}, {"102", y, x + 50}};
    AreasRequest request;
    request.numberNew = true;
    request.nextNumber = "n1";
    const AreasAnalysis analysis =
        analyse(d.model, request, &tables, [](double, double) { return QStringLiteral("1992"); });
    const QStringList expected = {
        "OBLICZENIA POWIERZCHNI DZIAŁEK",
        "",
        "Numer działki: 12/3",
        "Powierzchnia analityczna: 0.2000 ha",
        "Obwód działki: 180.00",
        "",
        "Numer     \tX         \tY         \tCzoł.obl. ",
    };
    ASSERT_GE(analysis.report.size(), expected.size());
    EXPECT_EQ(analysis.report.mid(0, expected.size()), expected) << "no reduction outside the 2000 system";
    const QStringList lines = analysis.report.mid(expected.size());
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(4), (QStringList{"", ""}));
    // Clockwise: each side runs to the next corner; the numbers of the table where it has them.
    QMap<QString, QString> byPlace;
    for (const QString& line : lines.mid(0, 4)) {
        const QStringList f = line.split('\t');
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        for (const QString& field : f)
            EXPECT_EQ(field.size(), 10) << "padded to ten";
        byPlace[f[1].trimmed() + " " + f[2].trimmed()] = f[0].trimmed() + " " + f[3].trimmed();
    }
    EXPECT_EQ(byPlace.value("5800000.00 7450000.00"), "101 40.00");
    EXPECT_EQ(byPlace.value("5800000.00 7450050.00"), "102 50.00");
    const QStringList others{byPlace.value("5800040.00 7450050.00"), byPlace.value("5800040.00 7450000.00")};
    EXPECT_TRUE((others == QStringList{"n1 40.00", "n2 50.00"} || others == QStringList{"n2 40.00", "n1 50.00"}))
        << others.join('|').toStdString();
    EXPECT_EQ(analysis.nextNumber, "n3");
}

// Near the central meridian of each zone of the 2000 system, where the scale is farthest from
// one, the reduced area is the analytic one divided by the square of PROJ's scale factor at the
// parcel's mean point.
TEST(ParcelAreas, TheReducedAreaIsTheAreaOverTheSquareOfProjsScale)
{
    for (int zone = 5; zone <= 8; ++zone) {
        SCOPED_TRACE(zone);
        const double X = 5'712'345.6, Y = zone * 1'000'000.0 + 500'000.0 + (zone % 2 ? 1'234.5 : -2'345.6);
        ParcelModel d;
        // 300 m x 250 m: the correction is some 11 m².
        d.ring({{Y, X}, {Y + 300, X}, {Y + 300, X + 250}, {Y, X + 250}});
        d.text("1", {Y + 5, X + 5});
        const AreasAnalysis analysis = analyse(d.model, {}, nullptr, [zone](double, double) {
            return QStringLiteral("2000/%1").arg(zone);
        });
        const QStringList parcel = parcelsOf(analysis.report)["1"];
        const double analytic = squareMetres(parcel, "Powierzchnia analityczna");
        const double reduced = squareMetres(parcel, "Powierzchnia zredukowana");
        const double correction = squareMetres(parcel, "Poprawka odwzorowawcza");
        ASSERT_EQ(analytic, 75000.0);
        ASSERT_FALSE(std::isnan(reduced));
        EXPECT_NEAR(correction, analytic - reduced, 1e-6);

        const QString tmerc = QString("+proj=tmerc +lat_0=0 +lon_0=%1 +k=0.999923 +x_0=%2 +y_0=0 +ellps=GRS80")
                                  .arg(zone * 3)
                                  .arg(zone * 1'000'000 + 500'000);
        const QString meanY = FloatToStrDot(Y + 150), meanX = FloatToStrDot(X + 125);
        const QString geographic =
            RunProjProgram("invproj", QString("-f %.12f " + tmerc).split(' '), {meanY + " " + meanX});
        if (geographic.isEmpty())
            GTEST_SKIP() << "PROJ is missing (scripts/deps.sh installs proj-bin)";
        const QString factors = RunProjProgram("proj", QString("-V " + tmerc).split(' '), {geographic.trimmed()});
        const auto match = QRegularExpression(R"(Meridian scale \(h\) : ([0-9.]+))").match(factors);
        ASSERT_TRUE(match.hasMatch()) << factors.toStdString();
        const double k = match.captured(1).toDouble();
        EXPECT_GT(std::abs(analytic - reduced), 8.0) << "a correction to tell";
        EXPECT_NEAR(reduced, 75000.0 / (k * k), 0.5 + 75000.0 * 2e-8);
    }
}

// Shared corners are one point: a table point lies within 5 mm of the vertex drawn; a corner
// numbered for one parcel keeps its number in the next; an unmatched corner is "?" unless new
// points are numbered.
TEST(ParcelAreas, ASharedCornerHasOneNumber)
{
    ParcelModel d;
    // Two parcels drawn apart side by side, their shared side once each way; its lower end is
    // drawn 3.6 mm off the table's point.
    d.ring({{0, 0}, {10.003, 0.002}, {10.003, 10.3333}, {0, 10.3333}});
    d.ring({{10.003, 0.002}, {20.2222, 0}, {20.2222, 10.3333}, {10.003, 10.3333}});
    d.text("1", {5, 5});
    d.text("2", {15, 5});
    FakeTables tables;
    tables.points = {{"T1", 0.0, 10.0}};
    for (const bool numberNew : {true, false}) {
        SCOPED_TRACE(numberNew);
        AreasRequest request;
        request.numberNew = numberNew;
        request.nextNumber = "n1";
        const AreasAnalysis analysis = analyse(d.model, request, &tables);
        const auto parcels = parcelsOf(analysis.report);
        QStringList shared;
        for (const char* parcel : {"1", "2"}) {
            QMap<QString, QString> byPlace;
            for (const QString& line : parcels[parcel]) {
                const QStringList f = line.split('\t');
                if (f.size() == 4 && f[0].trimmed() != "Numer")
                    byPlace[f[1].trimmed() + "," + f[2].trimmed()] = f[0].trimmed();
            }
            EXPECT_EQ(byPlace.value("0.00,10.00"), "T1") << parcel << " takes the table's point";
            shared << byPlace.value("10.33,10.00");
        }
        EXPECT_EQ(shared[0], shared[1]) << "one number in both parcels";
        if (numberNew) {
            EXPECT_TRUE(shared[0].startsWith('n')) << shared[0].toStdString();
            // Six corners, the table's one and the shared one counted once: five new points.
            ASSERT_EQ(analysis.newPoints.size(), 5u);
            EXPECT_EQ(analysis.nextNumber, "n6");
            for (const CornerPoint& p : analysis.newPoints)
                EXPECT_EQ(RoundFloatToStr(2, p.X).toDouble(), p.X) << "centimetres";
        } else {
            EXPECT_EQ(shared[0], "?");
            EXPECT_TRUE(analysis.newPoints.empty());
        }
    }
}

// An enclave is cut out of the parcel round it in the report's area, and the report lists its
// boundary; in the batch file the parcel's record holds the outline alone, in its layout: the
// number, "  0.00  0.00", the count of corners + 1, the corners, the first again, an empty line.
// A text in the enclave numbers the enclave only.
TEST(ParcelAreas, AnEnclaveIsARingOfTheParcelRoundIt)
{
    ParcelModel d;
    d.ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    d.ring({{40, 40}, {60, 40}, {60, 60}, {40, 60}});
    d.text("5", {50, 50}); // in the enclave only
    AreasRequest request;
    request.onlyWithNumber = false;
    request.batchFile = true;
    const AreasAnalysis analysis = analyse(d.model, request);
    const auto parcels = parcelsOf(analysis.report);
    ASSERT_EQ(parcels.size(), 2);
    EXPECT_EQ(squareMetres(parcels["?"], "Powierzchnia analityczna"), 9600.0);
    EXPECT_EQ(squareMetres(parcels["5"], "Powierzchnia analityczna"), 400.0);
    EXPECT_TRUE(parcels["?"].contains("Granica wewnętrzna:"));

    // Both records, one after the other, each of one ring.
    ASSERT_EQ(analysis.batch.size(), 2 * 9) << analysis.batch.join('\n').toStdString();
    for (const QString& number : {QString("?"), QString("5")}) {
        SCOPED_TRACE(number.toStdString());
        const int start = int(analysis.batch.indexOf(number.rightJustified(20)));
        ASSERT_GE(start, 0);
        const QStringList record = analysis.batch.mid(start, 9);
        EXPECT_EQ(record[1], "  0.00  0.00");
        EXPECT_EQ(record[2], "5") << "four corners and the first again";
        EXPECT_EQ(record[3], record[7]) << "the ring closes";
        EXPECT_EQ(record[8], "");
    }
    const int outer = int(analysis.batch.indexOf(QString("?").rightJustified(20)));
    const auto corner = [](const char* x, const char* y) {
        return QString("?").rightJustified(20) + ' ' + QString(x).rightJustified(11) + ' ' + QString(y).rightJustified(11);
    };
    EXPECT_TRUE(analysis.batch.mid(outer + 3, 4).contains(corner("100.00", "100.00")));
    EXPECT_FALSE(analysis.batch.mid(outer, 9).contains(corner("40.00", "40.00"))) << "no enclave in the outer record";

    // Left out without a number by default.
    EXPECT_EQ(parcelsOf(analyse(d.model).report).keys(), QStringList{"5"});
}

// What the analysis says when the drawing has nothing to offer, and the layers it looks at.
TEST(ParcelAreas, OnlyTheLayersAskedForCount)
{
    ParcelModel d;
    d.ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "Granice");
    d.text("1", {5, 5}, "Granice");
    EXPECT_EQ(analyse(d.model).outcome, AreasAnalysis::Outcome::NoElements) << "MicroStation tells case";
    AreasRequest request;
    request.layersIgnoreCase = true;
    EXPECT_EQ(parcelsOf(analyse(d.model, request).report).keys(), QStringList{"1"});

    ParcelModel open;
    open.line({0, 0}, {10, 0});
    open.line({10, 0}, {10, 10});
    open.line({10, 10}, {0, 10});
    EXPECT_EQ(analyse(open.model).outcome, AreasAnalysis::Outcome::NoParcels);
}

// The points of the input file each with the parcel that holds it, "???" outside every one.
TEST(ParcelAreas, InputPointsAreAssignedToTheirParcels)
{
    ParcelModel d;
    d.ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    d.ring({{40, 40}, {60, 40}, {60, 60}, {40, 60}});
    d.text("A", {10, 10});
    d.text("B", {50, 50});
    TGeoTable input;
    input.GeoTableType = TGeoTableType::gttMemory;
    input.SetActive(true);
    // Survey X is the CAD's y.
    input.AddPoint("1", "", 20, 80, 0);
    input.AddPoint("2", "", 55, 45, 0);
    input.AddPoint("3", "", 150, 50, 0);
    const AreasAnalysis analysis = analyse(d.model, {}, nullptr, {}, &input);
    EXPECT_EQ(analysis.points, (QStringList{"1 20.00 80.00 A", "2 55.00 45.00 B", "3 150.00 50.00 ???"}));
}

} // namespace
