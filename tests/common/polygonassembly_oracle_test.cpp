// The polygon assembly and the polygon routines against GEOS (shapely's polygonize).

#include "common/numbers.h"
#include "common/polygonassembly.h"
#include "common/polygons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Outline = std::vector<PointXY>;

// The input of one comparison, handed to both sides: loose segments to build faces from, and
// points to locate in those faces. The test with crossing chords leaves the points empty.
struct Subdivision
{
    std::vector<BoundarySegment> segments;
    std::vector<PointXY> queries;
};

// A jittered grid of parcels, some merged into pairs or L-shapes, some holding an island (with
// an island of its own now and then), drawn as loose segments: shuffled, either way round,
// partly split in two, partly drawn twice, with a few dangling lines.
Subdivision randomSubdivision(unsigned seed, double originX, double originY)
{
    constexpr int columns = 9, rows = 7;
    constexpr double cell = 10;
    // The seed fixes the whole drawing, so a failing case can be run again. All random choices
    // share this one generator, and an added or removed draw changes everything that follows it.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-2.5, 2.5), unit(0, 1);
    std::vector<PointXY> nodes;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            // A border node keeps the coordinate that puts it on the border and may slide along
            // it, so the outer boundary remains an exact rectangle of 90 by 70.
            const bool borderX = i == 0 || i == columns, borderY = j == 0 || j == rows;
            nodes.push_back({originX + i * cell + (borderX ? 0 : jitter(random)),
                             originY + j * cell + (borderY ? 0 : jitter(random))});
        }
    // Nodes are stored row by row with one more per row than there are cells: node (2, 1) is
    // number 1 * 10 + 2 = 12.
    const auto node = [&](int i, int j) { return nodes[std::size_t(j * (columns + 1) + i)]; };

    // Vertical edge left of cell (i, j) and horizontal edge below it, both kept at first.
    std::vector<bool> keepVertical((columns + 1) * rows, true),
        keepHorizontal(columns * (rows + 1), true);
    std::vector<bool> merged(columns * rows, false), island(columns * rows, false);
    const auto cellIndex = [&](int i, int j) { return std::size_t(j * columns + i); };
    // Both loops stop one short because the body looks at the cell to the right and the one above.
    // Cells in the last row and column can still be taken as such neighbours.
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            if (merged[cellIndex(i, j)] || merged[cellIndex(i + 1, j)] || unit(random) > 0.35)
                continue;
            merged[cellIndex(i, j)] = merged[cellIndex(i + 1, j)] = true;
            // Two cells become one parcel when the edge between them is not drawn, which is the
            // edge left of the right-hand cell. For cell (2, 1) that is 1 * 10 + 3 = 13.
            keepVertical[std::size_t(j * (columns + 1) + i + 1)] = false;
            if (!merged[cellIndex(i, j + 1)] && unit(random) < 0.4) {
                merged[cellIndex(i, j + 1)] = true;
                // The edge below the upper cell is dropped as well, which makes an L of three
                // cells. Marking that cell as merged keeps it out of later pairs.
                keepHorizontal[std::size_t((j + 1) * columns + i)] = false;
            }
        }

    Subdivision s;
    // Draws one edge as one or two segments. Every edge, island sides included, goes through here,
    // so the assembly has to cope with either direction, with extra nodes on straight lines and
    // with repeated segments.
    const auto add = [&](PointXY a, PointXY b) {
        if (unit(random) < 0.5)
            std::swap(a, b);
        std::vector<PointXY> points{a, b};
        if (unit(random) < 0.2) {
            // The cut lies between 20 and 80 percent of the way, so neither piece is tiny. Both
            // pieces use the same computed point and therefore meet exactly.
            const double t = 0.2 + 0.6 * unit(random);
            points.insert(points.begin() + 1, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        for (std::size_t k = 1; k < points.size(); ++k) {
            const PointXY p = points[k - 1], q = points[k];
            s.segments.push_back({p.x, p.y, q.x, q.y});
            if (unit(random) < 0.1)
                s.segments.push_back({q.x, q.y, p.x, p.y});
        }
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i <= columns; ++i)
            if (keepVertical[std::size_t(j * (columns + 1) + i)])
                add(node(i, j), node(i, j + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i < columns; ++i)
            if (keepHorizontal[std::size_t(j * columns + i)])
                add(node(i, j), node(i + 1, j));
    const auto addSquare = [&](PointXY centre, double half) {
        const PointXY c[] = {{centre.x - half, centre.y - half},
                             {centre.x + half, centre.y - half},
                             {centre.x + half, centre.y + half},
                             {centre.x - half, centre.y + half}};
        for (int k = 0; k < 4; ++k)
            add(c[k], c[(k + 1) % 4]);
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            if (merged[cellIndex(i, j)] || unit(random) > 0.2)
                continue;
            const PointXY centre{originX + (i + 0.5) * cell, originY + (j + 0.5) * cell};
            // An island of side 3 with one of side 1 inside it gives nested faces: the parcel
            // loses 9, the ring between the squares has 9 - 1 = 8 and the inner square 1.
            addSquare(centre, 1.5);
            if (unit(random) < 0.5)
                addSquare(centre, 0.5);
            // A dangling line from the island's corner.
            if (unit(random) < 0.5)
                add({centre.x - 1.5, centre.y - 1.5}, {centre.x - 2, centre.y - 2});
        }
    // Shuffled last, so pieces of one edge and repeated segments are scattered through the list
    // too.
    std::shuffle(s.segments.begin(), s.segments.end(), random);

    std::uniform_real_distribution<double> x(originX, originX + columns * cell);
    std::uniform_real_distribution<double> y(originY, originY + rows * cell);
    for (int k = 0; k < 300; ++k)
        s.queries.push_back({x(random), y(random)});
    // Points in the islands, where holes decide.
    for (int k = 0; k < 40; ++k) {
        const int i = int(unit(random) * columns), j = int(unit(random) * rows);
        // The offset stays within 1.4 of the centre, inside an island's half side of 1.5. Where
        // the chosen cell has no island, the point simply tests the parcel.
        s.queries.push_back({originX + (i + 0.5) * cell + 2.8 * (unit(random) - 0.5),
                             originY + (j + 0.5) * cell + 2.8 * (unit(random) - 0.5)});
    }
    return s;
}

QString pythonWithShapely()
{
    // Debian's interpreter carries python3-shapely; another python3 on PATH may not.
    return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                 : QStringLiteral("python3");
}

// Hands the input to a Python script as a text file, "S" lines for segments and "Q" lines for
// points, and reads its answer as JSON. On failure error is set and the object is empty, so
// callers check error first. Output that is not valid JSON also gives an empty object, but without
// an error.
QJsonObject polygonizeWithGeos(const Subdivision& s, QString& error)
{
    // The folder and the file in it are deleted when this object goes out of scope, by which time
    // the script has ended.
    QTemporaryDir dir;
    const QString input = dir.filePath("segments.txt");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot write " + input;
        return {};
    }
    for (const BoundarySegment& g : s.segments)
        file.write(QStringLiteral("S %1 %2 %3 %4\n")
                       .arg(FloatToStrDot(g.x1), FloatToStrDot(g.y1), FloatToStrDot(g.x2),
                            FloatToStrDot(g.y2))
                       .toLatin1());
    for (const PointXY& q : s.queries)
        file.write(
            QStringLiteral("Q %1 %2\n").arg(FloatToStrDot(q.x), FloatToStrDot(q.y)).toLatin1());
    // Closing writes out what is still buffered; without it the script could read a shortened
    // file.
    file.close();

    QProcess python;
    python.start(pythonWithShapely(),
                 {QStringLiteral(VELMAR_FIXTURES_DIR "/../common/oracle/polygonize.py"), input});
    // The wait also fails if the interpreter cannot be started, or if it runs for more than 60
    // seconds.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        error = "polygonize.py failed: " + QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

Outline outlineOf(const QJsonArray& points)
{
    Outline outline;
    for (const auto& p : points)
        outline.push_back({p.toArray()[0].toDouble(), p.toArray()[1].toDouble()});
    return outline;
}

// Two outlines of one face may start at different corners and run in opposite directions. Sorting
// by x and then y makes them comparable point by point, at the cost of the order round the face.
Outline sortedPoints(Outline points)
{
    std::sort(points.begin(), points.end(),
              [](PointXY a, PointXY b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return points;
}

// Sorting lets two sets of outlines be compared without first pairing them up.
std::vector<double> sortedAreas(const std::vector<Outline>& outlines)
{
    std::vector<double> areas;
    for (const Outline& o : outlines)
        areas.push_back(PolygonArea(o));
    std::sort(areas.begin(), areas.end());
    return areas;
}

// The area of the face itself: a parcel of 100 with an island of 9 has 91. This relies on
// PolygonArea giving outline and holes the same sign.
double netArea(const AssembledPolygon& p)
{
    double area = PolygonArea(p.outline);
    for (const Outline& hole : p.holes)
        area -= PolygonArea(hole);
    return area;
}

} // namespace

TEST(PolygonAssemblyOracle, RandomSubdivisionsGiveTheFacesGeosFinds)
{
    // The same kind of drawing at three places: with a corner at the origin, centred on it, since
    // -45 and -35 are half of 90 and 70, and far away, where doubles are coarser.
    const struct
    {
        unsigned seed;
        double originX, originY;
    } cases[] = {{1, 0, 0}, {2, -45, -35}, {3, 5500000, 7400000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        const Subdivision s = randomSubdivision(c.seed, c.originX, c.originY);
        QString error;
        const QJsonObject geos = polygonizeWithGeos(s, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QJsonArray faces = geos["polygons"].toArray();
        const auto polygons = BuildPolygonsFromSegments(s.segments);
        ASSERT_EQ(polygons.size(), std::size_t(faces.size()));

        // Faces are matched by the centroids of their outlines.
        std::vector<int> match(polygons.size(), -1);
        // A face can be claimed once. As the counts are equal, giving every polygon a match pairs
        // the two sets one to one.
        std::vector<bool> taken(std::size_t(faces.size()), false);
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            const PointXY centroid = PolygonCentroid(polygons[i].outline);
            for (qsizetype f = 0; f < faces.size(); ++f) {
                const QJsonArray expected = faces[f].toObject()["centroid"].toArray();
                if (!taken[std::size_t(f)] &&
                    std::abs(centroid.x - expected[0].toDouble()) < 1e-6 &&
                    std::abs(centroid.y - expected[1].toDouble()) < 1e-6) {
                    match[i] = int(f);
                    taken[std::size_t(f)] = true;
                    break;
                }
            }
            // Has to stop the test, because match[i] is used as an index right after.
            ASSERT_GE(match[i], 0)
                << "no face with the centroid " << centroid.x << "," << centroid.y;

            const QJsonObject face = faces[match[i]].toObject();
            const Outline shell = outlineOf(face["shell"].toArray());
            const Outline mine = sortedPoints(polygons[i].outline), theirs = sortedPoints(shell);
            ASSERT_EQ(mine.size(), theirs.size());
            for (std::size_t k = 0; k < mine.size(); ++k) {
                // At coordinates of several million, as in the third case, neighbouring doubles
                // lie about 9.3e-10 apart, so this tolerance allows a difference of one step
                // there.
                EXPECT_NEAR(mine[k].x, theirs[k].x, 1e-9);
                EXPECT_NEAR(mine[k].y, theirs[k].y, 1e-9);
            }
            EXPECT_NEAR(netArea(polygons[i]), face["area"].toDouble(), 1e-6);
            std::vector<Outline> holes;
            for (const auto& h : face["holes"].toArray())
                holes.push_back(outlineOf(h.toArray()));
            // Holes are compared by number and area, in sorted order, since the two sides may list
            // them differently.
            const std::vector<double> myHoles = sortedAreas(polygons[i].holes);
            const std::vector<double> theirHoles = sortedAreas(holes);
            ASSERT_EQ(myHoles.size(), theirHoles.size());
            for (std::size_t k = 0; k < myHoles.size(); ++k)
                EXPECT_NEAR(myHoles[k], theirHoles[k], 1e-6);
        }

        std::size_t holeCount = 0;
        for (const auto& p : polygons)
            holeCount += p.holes.size();
        // Without islands the comparisons of holes above would pass with nothing to compare.
        EXPECT_GT(holeCount, 3u); // the fixture holds islands

        const QJsonArray containing = geos["queries"].toArray();
        ASSERT_EQ(std::size_t(containing.size()), s.queries.size());
        for (std::size_t q = 0; q < s.queries.size(); ++q) {
            int found = -1;
            // The loop goes on after a hit, so a second face holding the same point is noticed. A
            // point on an island must not count for the parcel around it, whose outline contains
            // it as well.
            for (std::size_t i = 0; i < polygons.size(); ++i)
                if (PointInPolygonWithHoles(polygons[i], true, s.queries[q])) {
                    EXPECT_EQ(found, -1) << "two faces hold one point";
                    // Translated into the number of the matching GEOS face, because the answers
                    // for the points use those numbers.
                    found = match[i];
                }
            EXPECT_EQ(found, containing[qsizetype(q)].toInt())
                << s.queries[q].x << "," << s.queries[q].y;
        }
    }
}

// Here segments cross without sharing end points, so faces appear only once the crossings become
// nodes. The last chord starts left of the box, enters it at about (0, 50.83) and stops inside.
TEST(PolygonAssemblyOracle, CrossingChordsAreSplitAsGeosSplitsThem)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> along(0, 100);
    Subdivision s;
    const PointXY corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int k = 0; k < 4; ++k)
        s.segments.push_back(
            {corners[k].x, corners[k].y, corners[(k + 1) % 4].x, corners[(k + 1) % 4].y});
    // Ten chords run from left to right and ten from bottom to top, and their ends split the sides
    // of the box. Values in braces are evaluated from left to right, so the two draws keep a fixed
    // order.
    for (int k = 0; k < 20; ++k)
        s.segments.push_back(k % 2 ? BoundarySegment{0, along(random), 100, along(random)}
                                   : BoundarySegment{along(random), 0, along(random), 100});
    // A chord ending inside the box dangles from its crossings.
    s.segments.push_back({-10, 50, 50, 55});
    QString error;
    const QJsonObject geos = polygonizeWithGeos(s, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The outlines are enough here: all lines hang together through the box, so no face has a
    // hole.
    std::vector<Outline> faces;
    for (const auto& f : geos["polygons"].toArray())
        faces.push_back(outlineOf(f.toObject()["shell"].toArray()));
    std::vector<Outline> mine;
    for (const auto& p : BuildPolygonsFromSegments(s.segments))
        mine.push_back(p.outline);
    const std::vector<double> expected = sortedAreas(faces), found = sortedAreas(mine);
    // The counts must agree before the areas are compared index by index.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t k = 0; k < found.size(); ++k)
        EXPECT_NEAR(found[k], expected[k], 1e-6);
}
