// The grid generator's lattice: the spacing, the rounding of the range (below zero too), what is
// refused, the texts it hands on, and the text export against a lattice counted apart.

#include "tools/grids/gridlattice.h"
#include "tools/grids/gridmacros.h"
#include "tools/grids/gridrun.h"

#include "tests/cadbridge/cadfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

TEST(GridLattice, TheStandardSpacingIsATenthOfTheScale)
{
    // With the flag set, the third argument is ignored: 500 / 10 gives 50, not 7. A space grouping
    // the thousands is tolerated, so "1 000" reads as 1000 and gives 100.
    EXPECT_DOUBLE_EQ(GridSpacing(true, "500", 7.0), 50.0);
    EXPECT_DOUBLE_EQ(GridSpacing(true, "20000", 7.0), 2000.0);
    EXPECT_DOUBLE_EQ(GridSpacing(true, "1 000", 7.0), 100.0);
    // With the flag off, the given spacing wins and the scale text has no say.
    EXPECT_DOUBLE_EQ(GridSpacing(false, "500", 7.5), 7.5);
}

TEST(GridLattice, RoundingWidensTheRangeOutwardToTheLattice)
{
    // The minimum goes down and the maximum up, also below zero: -150 / 100 = -1.5 becomes -2 for
    // the minimum (-200) and -1 for the maximum (-100). Cutting towards zero would lose the row at
    // -200. In doubles 0.3 / 0.1 falls just below 3, so a bare floor would widen that range to
    // 0.2; a bound already on the lattice has to stay put.
    const struct
    {
        const char* name;
        GridRange range;
        double spacing;
        GridRange rounded;
    } cases[] = {
        {"fractions", {1234.5, 1234.5, 1834.5, 1834.5}, 100, {1200, 1200, 1900, 1900}},
        {"maximum on the lattice", {1234.5, 0, 1800, 0}, 100, {1200, 0, 1800, 0}},
        {"below zero", {-150, -250, -150, -50}, 100, {-200, -300, -100, 0}},
        {"across zero", {-0.5, -1234.5, 0.5, 1234.5}, 100, {-100, -1300, 100, 1300}},
        {"a quotient a hair off", {0.3, 0.7, 0.7, 1.1}, 0.1, {0.3, 0.7, 0.7, 1.1}},
        {"large coordinates", {5'547'251.3, 7'530'811, 5'547'499.99, 7'531'200}, 50,
         {5'547'250, 7'530'800, 5'547'500, 7'531'200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GridRange r = RoundGridRange(c.range, c.spacing);
        EXPECT_NEAR(r.xmin, c.rounded.xmin, 1e-9);
        EXPECT_NEAR(r.ymin, c.rounded.ymin, 1e-9);
        EXPECT_NEAR(r.xmax, c.rounded.xmax, 1e-9);
        EXPECT_NEAR(r.ymax, c.rounded.ymax, 1e-9);
    }
}

TEST(GridLattice, NodesRunFromTheMinimumWhileTheyDoNotPassTheMaximum)
{
    // Both ends count: 0, 100, 200 and 300. From 0.05 in steps of 10 the tenth node is 90.05, and
    // the next, 100.05, would pass 100.
    EXPECT_EQ(GridAxisCount(0, 300, 100), 4);
    EXPECT_EQ(GridAxisCount(0.05, 100, 10), 10);
    // (0.7 - 0.3) / 0.1 comes out just below 4 in doubles; without a tolerance the node at 0.7
    // would be lost and the count would be 4.
    EXPECT_EQ(GridAxisCount(0.3, 0.7, 0.1), 5);
    EXPECT_EQ(GridAxisCount(5, 5, 100), 1);
    EXPECT_EQ(GridAxisCount(10, 5, 100), 0); // a minimum above the maximum: no node
}

TEST(GridLattice, ASpacingTooSmallOrTooManyNodesAreRefused)
{
    const GridRange range{0, 0, 1000, 1000};
    // NaN has its own place here because each ordered comparison with it is false, so a plain
    // "less than the minimum" check would let it through.
    for (const double spacing : {0.0, -5.0, 0.0004, std::nan("")}) {
        SCOPED_TRACE(spacing);
        const std::optional<QString> problem = GridProblem(range, spacing, 1'000'000);
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains("Odstęp siatki musi wynosić co najmniej 0,001")) << problem->toStdString();
    }
    // The smallest spacing is itself accepted. It gives 1,000,001 nodes on each axis, about
    // 1.000002e12 together, so neither the product nor the limit may be held in 32 bits.
    EXPECT_FALSE(GridProblem(range, 0.001, 2'000'000'000'000).has_value());
    // 11 x 11 nodes.
    EXPECT_FALSE(GridProblem(range, 100, 121).has_value());
    // The limit is inclusive: the same 121 nodes pass with a limit of 121 and are refused with
    // 120.
    const std::optional<QString> many = GridProblem(range, 100, 120);
    ASSERT_TRUE(many.has_value());
    EXPECT_TRUE(many->contains("zbyt wiele węzłów")) << many->toStdString();
    // A range past what can be counted.
    EXPECT_TRUE(GridProblem({0, 0, 1e300, 1}, 0.001, 1'000'000).has_value());
}

TEST(GridMacros, TheVbaInputHasItsTenLinesInOrder)
{
    // The range is written as xmin, ymin, xmax, ymax with six decimals, and the block name keeps
    // its line although the kind is Numbers, so the prefix and the stop file's path do not move
    // up.
    const QStringList lines = GridVbaInput(GridKind::Numbers, 50, {-100, 200, 300, 400.25}, "KRZYZ",
                                           "P-", "/tmp/u/ovustnc.bab");
    EXPECT_EQ(lines, (QStringList{"DrawGrid", "2", "50.000000", "-100.000000", "200.000000", "300.000000",
                                  "400.250000", "KRZYZ", "P-", "/tmp/u/ovustnc.bab"}));
}

TEST(GridMacros, TheNumberIsOneBasicStringWhateverItHolds)
{
    // The axes swap on the way to the CAD: survey X 5547250 becomes point.y and survey Y 7530800
    // becomes point.x. Each quote inside the text is doubled, or it would end the BASIC string
    // early.
    const QStringList lines = GridNodeMacroLines(GridKind::Numbers, 5'547'250, 7'530'800, "a\"b\" c1");
    EXPECT_EQ(lines, (QStringList{"point.x = 7530800.000", "point.y = 5547250.000",
                                  "MbeSendKeyIn \"a\"\"b\"\" c1\"", "MbeSendDataPoint point, 1%",
                                  "MbeSendReset"}));
}

// The export, through the save dialog, against the nodes counted apart as whole multiples of
// the spacing.
class GridExportTest : public CadBridgeTest
{
protected:
    QStringList exported(const GridRequest& request)
    {
        const QString path = sandbox.root() + "/siatka.txt";
        // The file of the previous case must go first, or a run that wrote nothing would be
        // compared with old lines.
        QFile::remove(path);
        // The answer is queued before the run, because the save dialog is asked for inside
        // RunGrid.
        dialogs.answerFile({path});
        RunGrid(request);
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join(" | ").toStdString();
        QString text = QString::fromLatin1(Sandbox::readFile(path));
        // Drops the line end after the last record, which would otherwise split into an extra
        // empty entry. An empty text returns an empty list, since splitting it would give one
        // empty string.
        text.chop(2);
        return text.isEmpty() ? QStringList() : text.split("\r\n");
    }
};

TEST_F(GridExportTest, TheTextExportIsTheLattice)
{
    const struct
    {
        const char* name;
        GridRange range;
        // A whole number, so the expected coordinates can be built in integers with ".000"
        // appended, and a node at zero cannot come out as "-0.000".
        int spacing;
        bool round;
    } cases[] = {
        {"rounded", {1234.5, 1234.5, 1834.5, 1534.5}, 100, true},
        {"below zero", {-260, -151, -40, 10}, 50, true},
        {"across zero, unrounded", {-100, -25, 100, 25}, 25, false},
        {"one node", {20, 20, 20, 20}, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridRequest request;
        request.kind = GridKind::Export;
        request.range = c.range;
        request.spacing = c.spacing;
        request.round = c.round;
        request.prefix = "S";
        QStringList expected;
        // Bounds become whole multiples of the spacing. In the "below zero" case X runs from
        // floor(-5.2) = -6 to ceil(-0.8) = 0 and Y from -4 to 1, giving 7 x 6 = 42 nodes. The
        // plain cast serves the unrounded case because its bounds are exact multiples of 25.
        const auto lowest = [&](double v) { return c.round ? long(std::floor(v / c.spacing)) : long(v / c.spacing); };
        const auto highest = [&](double v) { return c.round ? long(std::ceil(v / c.spacing)) : long(v / c.spacing); };
        int n = 0;
        // Y is the inner loop, so the numbers run along Y first and continue on the next X.
        for (long i = lowest(c.range.xmin); i <= highest(c.range.xmax); ++i)
            for (long j = lowest(c.range.ymin); j <= highest(c.range.ymax); ++j)
                expected << QString("S%1 %2.000 %3.000").arg(++n).arg(i * c.spacing).arg(j * c.spacing);
        EXPECT_EQ(exported(request), expected);
    }
}

TEST_F(GridExportTest, NothingIsWrittenForARefusedSpacingOrACancelledDialog)
{
    GridRequest request;
    request.kind = GridKind::Export;
    request.range = {0, 0, 100, 100};
    request.spacing = 0;
    dialogs.answerMessage(mrOk);
    RunGrid(request);
    const auto* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->text.contains("Odstęp siatki")) << warning->text.toStdString();
    // The spacing is refused before the user is asked for a file name.
    EXPECT_EQ(dialogs.last<FileDialogRequest>(), nullptr);

    // The request is now valid, so the cancelled dialog alone stops the export; no temporary file
    // may remain.
    request.spacing = 10;
    dialogs.cancelFile();
    RunGrid(request);
    EXPECT_TRUE(dialogs.problems().isEmpty());
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(" ").toStdString();
}

} // namespace
