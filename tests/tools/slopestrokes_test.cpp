// The hachure's geometry from the top and foot lines alone.

#include "tools/slopes/slopestrokes.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

using Line = std::vector<PointXYZ>;

// A straight slope 10 m wide along x: the top at y = 10, the foot at y = 0.
const Line strokesTop{{0, 10, 5}, {100, 10, 5}};
const Line strokesFoot{{0, 0, 0}, {100, 0, 0}};

Line reversed(Line line)
{
    std::reverse(line.begin(), line.end());
    return line;
}

TEST(SlopeStrokes, KindOneAlternatesLongAndShortStrokesAtTheAutomaticSpacing)
{
    const SlopeHachure hachure = ComputeSlopeStrokes(strokesTop, strokesFoot, 0, 1);
    // 0.85 of the width, made an even number of intervals of the segment: 12 of 8.33 m.
    ASSERT_EQ(hachure.strokes.size(), 12u);
    for (std::size_t i = 0; i < hachure.strokes.size(); ++i) {
        const SlopeStroke& s = hachure.strokes[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.start.x, i * 100.0 / 12, 1e-9);
        EXPECT_DOUBLE_EQ(s.start.y, 10);
        EXPECT_DOUBLE_EQ(s.start.z, 5);
        EXPECT_NEAR(s.end.x, s.start.x, 1e-9) << "straight across";
        EXPECT_DOUBLE_EQ(s.end.y, i % 2 == 0 ? 0.0 : 5.0);
        EXPECT_DOUBLE_EQ(s.end.z, i % 2 == 0 ? 0.0 : 2.5);
    }
}

// The foot picked against the top line's direction, or lying to its left, gives the same
// strokes (mirrored for the left).
TEST(SlopeStrokes, TheFootLinesDirectionAndSideDoNotMatter)
{
    const auto ends = [](const SlopeHachure& h) {
        std::vector<std::pair<double, double>> list;
        for (const SlopeStroke& s : h.strokes)
            list.emplace_back(std::round(s.end.x * 1e6), std::round(s.end.y * 1e6));
        return list;
    };
    const SlopeHachure along = ComputeSlopeStrokes(strokesTop, strokesFoot, 0, 1);
    EXPECT_EQ(ends(ComputeSlopeStrokes(strokesTop, reversed(strokesFoot), 0, 1)), ends(along));

    const Line footLeft{{0, 20, 0}, {100, 20, 0}};
    const SlopeHachure left = ComputeSlopeStrokes(strokesTop, reversed(footLeft), 0, 1);
    ASSERT_EQ(left.strokes.size(), along.strokes.size());
    for (std::size_t i = 0; i < left.strokes.size(); ++i)
        EXPECT_NEAR(left.strokes[i].end.y, 20 - along.strokes[i].end.y, 1e-9);
}

TEST(SlopeStrokes, AFixedSpacingPlacesAStrokeEveryStepButNeverAtTheLastVertex)
{
    EXPECT_EQ(ComputeSlopeStrokes(strokesTop, strokesFoot, 10, 0).strokes.size(), 10u);
    EXPECT_EQ(ComputeSlopeStrokes(strokesTop, strokesFoot, 3, 0).strokes.size(), 34u);
    // A spacing too fine to advance is taken as the smallest spacing there is.
    EXPECT_NEAR(double(ComputeSlopeStrokes(strokesTop, strokesFoot, 1e-12, 0).strokes.size()), 9999, 1);
    // More strokes than the stores of old held.
    const Line longTop{{0, 10, 0}, {30'000, 10, 0}}, longFoot{{0, 0, 0}, {30'000, 0, 0}};
    EXPECT_EQ(ComputeSlopeStrokes(longTop, longFoot, 1, 0).strokes.size(), 30'000u);
    // Beyond the limit nothing is computed, and the caller says why.
    const SlopeHachure tooFine = ComputeSlopeStrokes(longTop, longFoot, 0.01, 0);
    EXPECT_TRUE(tooFine.tooMany);
    EXPECT_TRUE(tooFine.strokes.empty());
}

TEST(SlopeStrokes, ATopLineShorterThanACentimetreHasNoStroke)
{
    const Line tiny{{0, 10, 0}, {0.005, 10, 0}};
    EXPECT_TRUE(ComputeSlopeStrokes(tiny, strokesFoot, 0, 1).strokes.empty());
    EXPECT_TRUE(ComputeSlopeStrokes(tiny, strokesFoot, 1, 1).strokes.empty());
}

// A stroke ending within a tenth of its length of a sharp corner of the foot line ends there.
TEST(SlopeStrokes, StrokesNearASharpFootCornerEndAtIt)
{
    const Line bentFoot{{0, 0, 0}, {50.5, 0, 1}, {100, 30, 0}};
    const SlopeHachure hachure = ComputeSlopeStrokes(strokesTop, bentFoot, 5, 0);
    const bool atCorner = std::any_of(hachure.strokes.begin(), hachure.strokes.end(), [](const SlopeStroke& s) {
        return s.end.x == 50.5 && s.end.y == 0 && s.end.z == 1;
    });
    EXPECT_TRUE(atCorner);
}

TEST(SlopeStrokes, TheMiningKindsDrawTheirPatterns)
{
    const SlopeHachure overburden = ComputeSlopeStrokes(strokesTop, strokesFoot, 5, 2);
    // 20 positions: every fourth left out, every second of four halved.
    ASSERT_EQ(overburden.strokes.size(), 15u);
    EXPECT_DOUBLE_EQ(overburden.strokes[1].end.y, 5);
    EXPECT_DOUBLE_EQ(overburden.strokes[2].end.y, 0);

    // Kind 3: one V of two strokes meeting at the foot per five positions.
    const SlopeHachure deposit = ComputeSlopeStrokes(strokesTop, strokesFoot, 5, 3);
    ASSERT_EQ(deposit.strokes.size(), 8u);
    for (std::size_t v = 0; v < 4; ++v) {
        const SlopeStroke& a = deposit.strokes[2 * v];
        const SlopeStroke& b = deposit.strokes[2 * v + 1];
        EXPECT_DOUBLE_EQ(a.start.x, 25.0 * v);
        EXPECT_DOUBLE_EQ(b.start.x, 25.0 * v + 10);
        EXPECT_DOUBLE_EQ(a.end.x, 25.0 * v + 5);
        EXPECT_DOUBLE_EQ(b.end.x, 25.0 * v + 5);
        EXPECT_DOUBLE_EQ(a.end.y, 0);
    }

    // Kind 4: a stroke from the middle of the second position with two slanting strokes
    // meeting there, per five positions.
    const SlopeHachure dump = ComputeSlopeStrokes(strokesTop, strokesFoot, 5, 4);
    ASSERT_EQ(dump.strokes.size(), 12u);
    const PointXYZ middle{5, 5, 2.5};
    EXPECT_EQ(dump.strokes[0].end, middle);
    EXPECT_EQ(dump.strokes[1].start, middle);
    EXPECT_EQ(dump.strokes[1].end, (PointXYZ{5, 0, 0}));
    EXPECT_EQ(dump.strokes[2].end, middle);
}

} // namespace

namespace {

// Random slopes of every kind: a winding top line, its foot beside it at a varying width (now
// and then picked backwards, thinned out, or a line of its own), automatic or fixed spacing.
// Numbers come straight from the engine, so that the slopes are the same on every library.
class SlopeDice
{
public:
    explicit SlopeDice(std::uint32_t seed)
        : m_engine(seed)
    {
    }
    double unit() { return double(m_engine()) / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    int upTo(int count) { return int(m_engine() % std::uint32_t(count)); }

private:
    std::mt19937 m_engine;
};

struct RandomSlope
{
    Line top, foot;
    double spacing = 0;
    int kind = 1;
};

Line randomWalk(SlopeDice& dice, int vertices, double x, double y)
{
    Line line;
    double heading = dice.between(0, 6.283);
    const double step = dice.between(2, 25);
    for (int i = 0; i < vertices; ++i) {
        line.push_back({x, y, dice.between(0, 8)});
        heading += dice.between(-0.6, 0.6);
        const double length = step * dice.between(0.3, 1.5);
        x += length * std::cos(heading);
        y += length * std::sin(heading);
    }
    return line;
}

RandomSlope randomSlope(SlopeDice& dice)
{
    RandomSlope slope;
    const int vertices = 2 + dice.upTo(40);
    const double x0 = dice.between(-500, 500), y0 = dice.between(-500, 500);
    slope.top = randomWalk(dice, vertices, x0, y0);
    if (dice.upTo(10) == 0) {
        slope.foot = randomWalk(dice, 2 + dice.upTo(40), x0 + dice.between(-50, 50), y0 + dice.between(-50, 50));
    } else {
        const double side = dice.upTo(2) == 0 ? -1 : 1, width = dice.between(1, 30);
        for (std::size_t i = 0; i < slope.top.size(); ++i) {
            const PointXYZ& a = slope.top[i == 0 ? 0 : i - 1];
            const PointXYZ& b = slope.top[i == 0 ? 1 : i];
            const double length = std::max(1e-9, std::hypot(b.x - a.x, b.y - a.y));
            const double w = width * dice.between(0.6, 1.4);
            const PointXYZ& p = slope.top[i];
            // Dropped now and then, but never below two vertices.
            if (slope.top.size() - i + slope.foot.size() > 2 && dice.upTo(4) == 0)
                continue;
            slope.foot.push_back({p.x + side * w * (b.y - a.y) / length, p.y - side * w * (b.x - a.x) / length,
                                  p.z - dice.between(0, 5)});
        }
        if (dice.upTo(3) == 0)
            slope.foot = reversed(slope.foot);
    }
    slope.spacing = dice.upTo(2) == 0 ? 0.0 : dice.between(0.5, 12);
    slope.kind = dice.upTo(6);
    return slope;
}

// What the strokes of a slope came to: their number and two sums of their coordinates, the
// second weighted by the stroke's place, so that strokes moved, changed or reordered show.
struct StrokeDigest
{
    std::size_t count = 0;
    double sum = 0, weighted = 0;
};

StrokeDigest digestOf(const SlopeHachure& hachure)
{
    StrokeDigest digest{hachure.strokes.size(), 0, 0};
    for (std::size_t i = 0; i < hachure.strokes.size(); ++i) {
        const SlopeStroke& s = hachure.strokes[i];
        const double all = s.start.x + s.start.y + s.start.z + s.end.x + s.end.y + s.end.z;
        digest.sum += all;
        digest.weighted += double(i % 97 + 1) * all;
    }
    return digest;
}

} // namespace

// The strokes of 300 random slopes as the foot line scanned whole for every question gave them:
// the indexed foot line answers each question alike.
TEST(SlopeStrokes, RandomSlopesKeepTheStrokesOfTheWholeLineScan)
{
    QFile file(QStringLiteral(VELMAR_FIXTURES_DIR "/slopes/random_slope_strokes.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<StrokeDigest> expected;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (line.startsWith('#') || fields.size() != 3)
            continue;
        expected.push_back({std::size_t(fields[0].toULongLong()), fields[1].toDouble(), fields[2].toDouble()});
    }
    ASSERT_EQ(expected.size(), 300u);
    SlopeDice dice(2024);
    std::size_t strokes = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RandomSlope slope = randomSlope(dice);
        const StrokeDigest d = digestOf(ComputeSlopeStrokes(slope.top, slope.foot, slope.spacing, slope.kind));
        SCOPED_TRACE(testing::Message() << "slope " << i << " of kind " << slope.kind << ", " << slope.top.size()
                                        << " and " << slope.foot.size() << " vertices");
        EXPECT_EQ(d.count, expected[i].count);
        EXPECT_NEAR(d.sum, expected[i].sum, 1e-6 + 1e-12 * std::fabs(expected[i].sum));
        EXPECT_NEAR(d.weighted, expected[i].weighted, 1e-6 + 1e-12 * std::fabs(expected[i].weighted));
        strokes += d.count;
    }
    EXPECT_GT(strokes, 10'000u) << "the slopes have strokes to compare";
}
