// The 1965 correction: its blocks, how a block is evaluated, and that it refuses to run without
// its coefficient tables.

#include "coordsys/correction1965.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Correction1965, TenBlocksWithTheirDegreesAndMirroredOffsets)
{
    // Five zones in two directions make the ten blocks.
    const auto blocks = Correction1965Blocks();
    ASSERT_EQ(blocks.size(), 10u);
    int coefficients = 0;
    for (const Correction1965Block& block : blocks) {
        SCOPED_TRACE(std::to_string(block.Direction) + "/" + std::to_string(block.Zone));
        // Compares addresses: the lookup must return the table's own entry, not an equal one.
        EXPECT_EQ(Correction1965BlockOf(block.Zone, block.Direction), &block);
        EXPECT_EQ(block.Degree, block.Zone == 5 ? 12 : 16);
        // Doubled because each block has one set of coefficients for X and one for Y.
        coefficients += 2 * Correction1965TermCount(block.Degree);
        // Directions are 1 and 2, so 3 minus one gives the other. The source origin of one
        // direction must be the target origin of the reverse.
        const Correction1965Block* other = Correction1965BlockOf(block.Zone, 3 - block.Direction);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(block.Xs0, other->Xt0);
        EXPECT_EQ(block.Ys0, other->Yt0);
        EXPECT_EQ(block.Xt0, other->Xs0);
        EXPECT_EQ(block.Yt0, other->Ys0);
        // Both directions normalise alike, to a few parts in a million.
        EXPECT_NEAR(double(block.K / other->K), 1.0, 1e-5);
    }
    // A polynomial of degree n in two variables has (n + 1)(n + 2) / 2 terms: 17 * 18 / 2 = 153
    // and 13 * 14 / 2 = 91.
    EXPECT_EQ(Correction1965TermCount(16), 153);
    EXPECT_EQ(Correction1965TermCount(12), 91);
    // Eight blocks of 2 * 153 and two of 2 * 91 give 2448 + 364 = 2812.
    EXPECT_EQ(coefficients, 2812);
    EXPECT_EQ(Correction1965BlockOf(5, 2)->Xs0, 908670.18005L);
}

TEST(Correction1965, OutsideTheTableOrWithoutCoefficientsNothingIsRead)
{
    // Zones run from 1 to 5 and directions from 1 to 2; anything else has no block. The huge zone
    // would overflow an index computed before the range check. Valid pairs get as far as the
    // missing tables.
    const struct
    {
        int zone, direction;
        Correction1965Status status;
    } cases[] = {
        {0, 1, Correction1965Status::NoBlock},        {6, 1, Correction1965Status::NoBlock},
        {-1, 2, Correction1965Status::NoBlock},       {1, 0, Correction1965Status::NoBlock},
        {1, 3, Correction1965Status::NoBlock},        {1 << 30, 1, Correction1965Status::NoBlock},
        {1, 1, Correction1965Status::TablesMissing},  {5, 2, Correction1965Status::TablesMissing},
    };
    for (const auto& c : cases) {
        // Markers that must survive, since a refused correction writes no output.
        SurveyPoint out{1, 2};
        EXPECT_EQ(Correct1965({5517488, 4598889}, out, c.zone, c.direction), c.status)
            << c.zone << " " << c.direction;
        EXPECT_EQ(out.X, 1);
        EXPECT_EQ(out.Y, 2);
    }
}

// A block of degree 2 whose coefficients are given in the table's order.
struct SmallBlock
{
    std::vector<Extended> a, b;
    Correction1965Block block;

    SmallBlock(std::vector<Extended> pa, std::vector<Extended> pb)
        : a(std::move(pa))
        , b(std::move(pb))
    {
        // Degree 2 needs six coefficients in each list. The factor 1e-5 scales offsets from the
        // origin (1000, 2000), and the target origin is shifted by half a metre each way.
        block = {1, 1, 2, 1e-5L, 1000, 2000, 1000.5L, 1999.5L, a, b};
    }
};

TEST(Correction1965, BlockIsEvaluatedTermByTermInItsOrder)
{
    // Order (0,0) (0,1) (0,2) (1,0) (1,1) (2,0): the identity, then bends of their own.
    const SmallBlock identity({0, 0, 0, 1e5L, 0, 0}, {0, 1e5L, 0, 0, 0, 0});
    // The coefficients differ in size and sign, so two terms taken in the wrong order would change
    // the result.
    const SmallBlock bent({0.01L, 0, 0.02L, 1e5L, -0.03L, 0.04L}, {-0.01L, 1e5L, 0.05L, 0, 0.06L, 0});
    const struct
    {
        SurveyPoint in;
    } points[] = {{{1000, 2000}}, {{41000, -38000}}, {{-39000, 42000}}};
    for (const auto& p : points) {
        SurveyPoint out;
        ASSERT_EQ(EvaluateCorrection1965(identity.block, p.in, out), Correction1965Status::Done);
        EXPECT_NEAR(double(out.X), double(p.in.X + 0.5L), 1e-9);
        EXPECT_NEAR(double(out.Y), double(p.in.Y - 0.5L), 1e-9);

        ASSERT_EQ(EvaluateCorrection1965(bent.block, p.in, out), Correction1965Status::Done);
        // The polynomial is written out by hand here: the pair (i, j) stands for u to the i times
        // v to the j.
        const Extended u = (p.in.X - 1000) * 1e-5L, v = (p.in.Y - 2000) * 1e-5L;
        EXPECT_NEAR(double(out.X),
                    double(1000.5L + 0.01L + 0.02L * v * v + 1e5L * u - 0.03L * u * v + 0.04L * u * u),
                    1e-9);
        EXPECT_NEAR(double(out.Y), double(1999.5L - 0.01L + 1e5L * v + 0.05L * v * v + 0.06L * u * v),
                    1e-9);
    }
    // A block whose tables are cut short is refused whole.
    SmallBlock cut({0, 0, 0, 1e5L, 0, 0}, {0, 1e5L, 0, 0, 0});
    SurveyPoint out{1, 2};
    // The second list has five of its six coefficients. The refusal has to come before anything is
    // written, even though the X list is complete.
    EXPECT_EQ(EvaluateCorrection1965(cut.block, {1000, 2000}, out), Correction1965Status::TablesMissing);
    EXPECT_EQ(out.X, 1);
}

} // namespace
