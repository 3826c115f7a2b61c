/*
 * Checks how JoinEntities turns a group of lines and arcs into one entity: polylines chain into a
 * polyline, chains with arcs or polyarcs become a polyarc with bulges, and two arcs that complete
 * each other become a circle. If a single member cannot be placed, the result is null and the
 * group is left as it was. For polylines the order of the members decides the chain, so a plain
 * version, joinedInPasses, is kept here as the reference and run on the same pieces, both fixed
 * and random. Single entities and groups of one follow rules of their own.
 */
#include "model/entityshapes.h"
#include "model/joinentities.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

using namespace modeltest;

namespace {

using Vertices = std::vector<TPointRec>;
constexpr double kHalfTurn = std::numbers::pi;

// Every piece gets a layer, a handle and a colour, so that a test can tell whether a joined line
// has wrongly taken them over from a piece.
std::unique_ptr<CmEntities> lines(const std::vector<Vertices>& pieces)
{
    auto g = std::make_unique<CmEntities>();
    for (const Vertices& piece : pieces) {
        CmPolylineEntity& line = g->Add<CmPolylineEntity>();
        line.Vertices.items() = piece;
        line.Layer = "L1";
        line.Handle = "1A";
        line.Color = 3;
    }
    return g;
}

// The chain as the members join in passes over the member order, each checked against the
// chain's ends as they stand: the plain algorithm, one comparison per member and pass.
std::optional<Vertices> joinedInPasses(const std::vector<Vertices>& pieces)
{
    // An empty piece makes the whole join fail, and it must be caught before the loops below,
    // which read front() and back() of each piece. At least one piece must be given, since the
    // chain starts from pieces[0].
    for (const Vertices& p : pieces)
        if (p.empty())
            return std::nullopt;
    std::deque<TPointRec> chain(pieces[0].begin(), pieces[0].end());
    std::vector<bool> joined(pieces.size(), false);
    // Another pass runs as long as the last one joined something, because a longer chain has new
    // ends. With a-b, (2,0)-(3,0) and b-(2,0), the first pass skips the second piece and joins the
    // third; the second pass then joins the piece that was skipped.
    for (bool any = true; any;) {
        any = false;
        for (std::size_t m = 1; m < pieces.size(); ++m) {
            const Vertices& p = pieces[m];
            if (joined[m])
                continue;
            // The order of these four tests is part of the expected result: the chain's end is
            // tried before its start, and a piece's front before its back. A repeated piece a-b
            // thus meets the end b with its back and gives a, b, a. The shared vertex is left out
            // each time, so a piece of one vertex joins without adding anything.
            if (SamePoint(p.front(), chain.back()))
                chain.insert(chain.end(), p.begin() + 1, p.end());
            else if (SamePoint(p.back(), chain.back()))
                chain.insert(chain.end(), p.rbegin() + 1, p.rend());
            else if (SamePoint(p.front(), chain.front()))
                chain.insert(chain.begin(), p.rbegin(), p.rend() - 1);
            else if (SamePoint(p.back(), chain.front()))
                chain.insert(chain.begin(), p.begin(), p.end() - 1);
            else
                continue;
            joined[m] = any = true;
        }
    }
    // A chain that leaves a piece over counts as no chain at all; this is how branches and pieces
    // lying apart fail.
    for (std::size_t m = 1; m < pieces.size(); ++m)
        if (!joined[m])
            return std::nullopt;
    return Vertices(chain.begin(), chain.end());
}

// Brings the result of JoinEntities into the form joinedInPasses returns, so that the two can be
// compared directly: no value stands for a null result. A result of the wrong kind must not pass
// for that, so it gives a vertex that no test uses.
std::optional<Vertices> joinedVertices(CmEntity& entity)
{
    const std::unique_ptr<CmEntity> joined = JoinEntities(entity);
    if (!joined)
        return std::nullopt;
    const CmPolylineEntity* line = PolylineOrPolyarc(joined.get());
    if (!line)
        return Vertices{{1e300, 1e300, 1e300}}; // not a line at all: never expected
    return verticesOf(*line);
}

} // namespace

// A piece that meets the chain in its middle cannot be joined, which is why branches give no
// value. A ring stays open to further pieces at its closing point: with the spur a-e listed last
// the chain runs a, b, c, d, a, e, but listed second it goes in front and gives e, a, b, c, d, a.
TEST(JoinEntities, PolylineChains)
{
    const TPointRec a{0, 0}, b{1, 0}, c{1, 1}, d{0, 1}, e{-1, -1};
    const struct
    {
        const char* what;
        std::vector<Vertices> pieces;
        std::optional<Vertices> chain;
    } cases[] = {
        {"the second piece reversed", {{a, b}, {{2, 0}, b}}, Vertices{a, b, {2, 0}}},
        {"pieces apart", {{a, b}, {{2, 0}, {3, 0}}}, std::nullopt},
        {"the second piece forward", {{a, b}, {b, {2, 0}, {3, 1}}}, Vertices{a, b, {2, 0}, {3, 1}}},
        {"in front, ending at the start", {{b, {2, 0}}, {a, b}}, Vertices{a, b, {2, 0}}},
        {"in front, starting at the start",
         {{b, {2, 0}}, {b, a, {-1, 0}}},
         Vertices{{-1, 0}, a, b, {2, 0}}},
        {"a piece that fits only in a later pass",
         {{a, b}, {{2, 0}, {3, 0}}, {b, {2, 0}}},
         Vertices{a, b, {2, 0}, {3, 0}}},
        {"a branch: two pieces start at the chain's end",
         {{a, b}, {b, {2, 0}}, {b, {1, 5}}},
         std::nullopt},
        {"a branch met from the middle piece", {{b, {2, 0}}, {a, b}, {b, {1, 5}}}, std::nullopt},
        {"a branch at the chain's start", {{b, {2, 0}}, {a, b}, {{1, 5}, b}}, std::nullopt},
        {"a branch left for a later pass",
         {{a, b}, {{1, 5}, {1, 6}}, {b, {2, 0}}, {b, {1, 5}}},
         std::nullopt},
        {"a closed ring in mixed directions",
         {{a, b}, {c, b}, {c, d}, {a, d}},
         Vertices{a, b, c, d, a}},
        {"a ring met from behind", {{a, b}, {d, a}, {c, d}, {b, c}}, Vertices{c, d, a, b, c}},
        {"a ring with a spur at its closing point",
         {{a, b}, {b, c}, {c, d}, {d, a}, {a, e}},
         Vertices{a, b, c, d, a, e}},
        {"a spur met before the ring closes",
         {{a, b}, {a, e}, {b, c}, {c, d}, {d, a}},
         Vertices{e, a, b, c, d, a}},
        {"ends at other heights do not meet",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 1}, {2, 0, 1}}},
         std::nullopt},
        {"a repeated piece doubles back", {{a, b}, {a, b}}, Vertices{a, b, a}},
        {"a one-vertex piece at the end", {{a, b}, {b}}, Vertices{a, b}},
        {"a piece without vertices", {{a, b}, {}}, std::nullopt},
        {"a chain of one-vertex pieces", {{a}, {a}}, Vertices{a}},
    };
    for (const auto& c : cases) {
        const auto group = lines(c.pieces);
        EXPECT_EQ(joinedVertices(*group), c.chain) << c.what;
        // The pieces are only read, so the group must be complete afterwards whether the join
        // succeeded or not.
        EXPECT_EQ(group->Count(), int(c.pieces.size())) << c.what << ": the group keeps its pieces";
        if (c.pieces.size() > 1) {
            EXPECT_EQ(joinedInPasses(c.pieces), c.chain) << c.what << ": the plain passes agree";
        }
    }
}

TEST(JoinEntities, AJoinedPolylineIsNewAndBare)
{
    const TPointRec a{0, 0}, b{1, 0}, c{1, 1};
    const auto group = lines({{a, b}, {b, c}, {c, a}});
    const std::unique_ptr<CmEntity> joined = JoinEntities(*group);
    const auto* line = ExactlyAs<CmPolylineEntity>(joined.get());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->Layer.isEmpty());
    EXPECT_TRUE(line->Handle.isEmpty());
    EXPECT_EQ(line->Color, 0);
    EXPECT_FALSE(line->Closed);        // the flag is not set for a chain that closes ...
    EXPECT_TRUE(IsClosedEntity(line)); // ... which is closed by its ends all the same
}

// Two arcs make a circle only if both pairs of ends meet, where angles a full turn apart are the
// same. From 0, sweeps of half a turn each way end at pi and -pi, which is one point, so they
// close; arcs from 0 to 1 and from 0.5 to 1.5 overlap without their ends meeting.
TEST(JoinEntities, ArcPairs)
{
    const struct
    {
        const char* what;
        double x2, start1, sweep1, start2, sweep2;
        bool circle;
    } cases[] = {
        {"halves end to end", 0, 0, kHalfTurn, kHalfTurn, kHalfTurn, true},
        {"overlapping", 0, 0, 1, 0.5, 1, false},
        {"one start, opposite sweeps", 0, 0, kHalfTurn, 0, -kHalfTurn, true},
        {"ends past a full turn", 0, 1, kHalfTurn, 1 + kHalfTurn, kHalfTurn, true},
        {"ends meet within 1e-5", 0, 0, kHalfTurn + 5e-6, kHalfTurn, kHalfTurn, true},
        {"only one end meets", 0, 0, kHalfTurn, kHalfTurn, kHalfTurn / 2, false},
        {"centres 1e-6 apart", 1e-6, 0, kHalfTurn, kHalfTurn, kHalfTurn, true},
        {"centres 1e-4 apart", 1e-4, 0, kHalfTurn, kHalfTurn, kHalfTurn, false},
    };
    for (const auto& c : cases) {
        const auto group = groupOf(arc(5, 5, 2, c.start1, c.sweep1, 7),
                                   onLayer(arc(5 + c.x2, 5, 2, c.start2, c.sweep2, 7), "L"));
        const std::unique_ptr<CmEntity> joined = JoinEntities(*group);
        const auto* circle = ExactlyAs<CmCircleEntity>(joined.get());
        EXPECT_EQ(circle != nullptr, c.circle) << c.what;
        // Arcs that do not complete each other give null, not an entity of another kind.
        EXPECT_EQ(joined != nullptr, c.circle) << c.what;
        if (circle) {
            // The comparison is exact although one case has its second centre 1e-6 further along
            // x: the circle takes the first arc's centre and does not average the two. The layer
            // of the second arc is not taken over.
            EXPECT_EQ(circle->x, 5);
            EXPECT_EQ(circle->y, 5);
            EXPECT_EQ(circle->z, 7);
            EXPECT_EQ(circle->radius, 2);
            EXPECT_TRUE(circle->Layer.isEmpty());
        }
    }
}

TEST(JoinEntities, MixedChainsCarryBulges)
{
    // A quarter arc round the origin from (1, 0) to about (0, 1).
    const auto quarter = [] { return arc(0, 0, 1, 0, kHalfTurn / 2); };
    // A bulge is the tangent of a quarter of the sweep; for this quarter circle of pi / 2 that is
    // tan(pi / 8), about 0.414.
    const double t = std::tan(kHalfTurn / 8);
    // The end is taken from the arc itself, since in floating point the cosine of pi / 2 is not
    // exactly 0 and the point differs slightly from (0, 1).
    const TPointRec s{1, 0}, e = quarter()->EndPoint(), far{-1, 1}, before{2, 0};
    const struct
    {
        const char* what;
        std::unique_ptr<CmEntities> group;
        Vertices vertices;
        std::vector<double> bulges;
    } cases[] = {
        {"a line after the arc", groupOf(quarter(), polyline({e, far})), {s, e, far}, {t, 0, 0}},
        {"the arc after a line",
         groupOf(polyline({before, s}), quarter()),
         {before, s, e},
         {0, t, 0}},
        {"the arc reversed after a line",
         groupOf(polyline({far, e}), quarter()),
         {far, e, s},
         {0, -t, 0}},
        {"the arc in front, reversed",
         groupOf(polyline({s, before}), quarter()),
         {e, s, before},
         {-t, 0, 0}},
        {"the arc in front", groupOf(polyline({e, far}), quarter()), {s, e, far}, {t, 0, 0}},
        {"a polyarc reversed",
         groupOf(polyarc({{{0, 0}, 0.5}, {{1, 0}, 0}}),
                 polyarc({{{3, 0}, 0.75}, {{2, 0}, 0.25}, {{1, 0}, 0}})),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {0.5, -0.25, -0.75, 0}},
        {"a polyarc in front, reversed",
         groupOf(polyarc({{{2, 0}, 0.5}, {{3, 0}, 0}}),
                 polyarc({{{2, 0}, 0.75}, {{1, 0}, 0.25}, {{0, 0}, 0}})),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {-0.25, -0.75, 0.5, 0}},
        {"a polyarc in front",
         groupOf(polyarc({{{2, 0}, 0.5}, {{3, 0}, 0}}),
                 polyarc({{{0, 0}, 0.75}, {{1, 0}, 0.25}, {{2, 0}, 0}})),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {0.75, 0.25, 0.5, 0}},
        {"two polyarcs alike: no straight line",
         groupOf(polyarc({{s, 0}, {before, 0}}), polyarc({{before, 0}, {{3, 0}, 0}})),
         {s, before, {3, 0}},
         {0, 0, 0}},
    };
    // A bulge belongs to the vertex where its segment starts, so turning a piece round both
    // negates the bulges and moves them to the other end of their segments. The polyarc (3,0)
    // 0.75, (2,0) 0.25, (1,0) 0 becomes (1,0) -0.25, (2,0) -0.75, (3,0) 0. Two polyarcs with only
    // zero bulges still give a polyarc.
    for (const auto& c : cases) {
        const std::unique_ptr<CmEntity> joined = JoinEntities(*c.group);
        const auto* line = ExactlyAs<CmPolyarcEntity>(joined.get());
        ASSERT_NE(line, nullptr) << c.what;
        EXPECT_EQ(verticesOf(*line), c.vertices) << c.what;
        // The counts must agree before the loop indexes both lists.
        ASSERT_EQ(line->Bulges.size(), c.bulges.size()) << c.what;
        for (std::size_t i = 0; i < c.bulges.size(); ++i)
            EXPECT_NEAR(line->Bulges[i], c.bulges[i], 1e-15) << c.what << " bulge " << i;
    }

    // The first two arcs share the start (1, 0) and would chain, but the third touches neither, so
    // nothing is joined.
    const auto threeArcs =
        groupOf(arc(0, 0, 1, 0, kHalfTurn / 2), arc(0, 0, 1, 0, -kHalfTurn / 2), arc(5, 5, 1, 0, 1));
    EXPECT_EQ(JoinEntities(*threeArcs), nullptr) << "an arc apart";
    const auto branch = groupOf(quarter(), polyline({e, far}), polyline({e, before}));
    EXPECT_EQ(JoinEntities(*branch), nullptr) << "a branch of mixed pieces";
}

// A single entity, or a group of one, is split off or straightened rather than joined.
TEST(JoinEntities, SingleEntitiesAndOtherGroups)
{
    // A single polyarc without curves is turned into a polyline that keeps its handle, layer,
    // colour and other properties, unlike a line joined from several pieces, which starts bare.
    // The source is left intact, as its vertices are compared afterwards.
    auto straight = polyarc({{{0, 0}, 0}, {{1, 0}, 0}, {{1, 1}, 0}});
    straight->Handle = "2F";
    straight->Layer = "drogi";
    straight->Color = 4;
    straight->LineStyle = "DASHED";
    straight->Weight = 2;
    straight->XDataString = "KOD=1";
    straight->Selected = true;
    straight->Closed = true;
    const std::unique_ptr<CmEntity> line = JoinEntities(*straight);
    const auto* asLine = ExactlyAs<CmPolylineEntity>(line.get());
    ASSERT_NE(asLine, nullptr);
    EXPECT_EQ(verticesOf(*asLine), verticesOf(*straight));
    EXPECT_EQ(asLine->Handle, "2F");
    EXPECT_EQ(asLine->Layer, "drogi");
    EXPECT_EQ(asLine->Color, 4);
    EXPECT_EQ(asLine->LineStyle, "DASHED");
    EXPECT_EQ(asLine->Weight, 2.0f);
    EXPECT_EQ(asLine->XDataString, "KOD=1");
    EXPECT_TRUE(asLine->Selected);
    EXPECT_TRUE(asLine->Closed);

    // One curved segment is enough to refuse, since a polyline could not hold the bulge.
    EXPECT_EQ(JoinEntities(*polyarc({{{0, 0}, 0}, {{1, 0}, 0.3}, {{1, 1}, 0}})), nullptr);

    auto one = groupOf(text("opis", 1, 1));
    CmEntity* member = one->GetEntity(0);
    // The member of a group of one is handed over itself, not as a copy: the pointer is the same,
    // the group is empty afterwards and the caller owns the entity.
    const std::unique_ptr<CmEntity> taken = JoinEntities(*one);
    EXPECT_EQ(taken.get(), member);
    EXPECT_EQ(one->Count(), 0);

    const struct
    {
        const char* what;
        std::unique_ptr<CmEntity> entity;
    } nothing[] = {
        {"a polyline", polyline({{0, 0}, {1, 0}})},
        {"a text", text("opis", 0, 0)},
        {"a circle", circle(0, 0, 1)},
        {"an empty group", std::make_unique<CmEntities>()},
        {"a text among lines", groupOf(polyline({{0, 0}, {1, 0}}), text("t", 1, 0))},
        {"two circles", groupOf(circle(0, 0, 1), circle(0, 0, 1))},
        {"a nested group",
         groupOf(polyline({{0, 0}, {1, 0}}), groupOf(polyline({{1, 0}, {2, 0}})))},
        {"a symbol and a line", groupOf(symbol("drzewo", 1, 0), polyline({{0, 0}, {1, 0}}))},
    };
    for (const auto& c : nothing) {
        EXPECT_EQ(JoinEntities(*c.entity), nullptr) << c.what;
        // Every group in the table that is not empty has two members, so a count of 2 shows that
        // the refused join took none of them out.
        if (const auto* g = ExactlyAs<CmEntities>(c.entity.get()); g && g->Count() > 0) {
            EXPECT_EQ(g->Count(), 2) << c.what << ": the group keeps its members";
        }
    }
}

// Small groups on a 3 x 3 lattice, so that pieces meet, branch, repeat and close often.
TEST(JoinEntities, AgreesWithPlainPassesOnRandomGroups)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 2), pieceCount(2, 7), vertexCount(1, 3),
        height(0, 9);
    int joinedGroups = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Between two and seven pieces of one to three vertices are drawn. About one vertex in ten
        // is raised to height 1, so that some ends agree in x and y and still must not meet.
        std::vector<Vertices> pieces(std::size_t(pieceCount(random)));
        for (Vertices& p : pieces)
            for (int v = vertexCount(random); v > 0; --v)
                p.push_back({double(coordinate(random)), double(coordinate(random)),
                             height(random) == 0 ? 1.0 : 0.0});
        const auto expected = joinedInPasses(pieces);
        joinedGroups += expected.has_value();
        ASSERT_EQ(joinedVertices(*lines(pieces)), expected) << "trial " << trial;
    }
    // The bounds are 5 and 90 per cent of the trials. They are wide because the standard
    // distributions may give other numbers from the same seed in another library, yet they still
    // catch a generator that yields almost only one outcome.
    EXPECT_GT(joinedGroups, 150); // both outcomes are well represented
    EXPECT_LT(joinedGroups, 2700);
}

// The plain passes compare every remaining piece in every pass, which is too slow for 20000
// shuffled pieces, so the result is checked against the path the pieces were cut from. Each step
// moves x on by at least 0.5, so no point comes up twice and the chain can neither branch nor
// close.
TEST(JoinEntities, ALongChainInAnyOrder)
{
    const int n = 20000;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> step(0.5, 2.0);
    Vertices path{{5500000, 7400000, 100}};
    for (int i = 0; i < n; ++i)
        path.push_back(
            {path.back().x + step(random), path.back().y + step(random) - 1.25, path.back().z});
    std::vector<Vertices> pieces;
    for (int i = 0; i < n; ++i)
        pieces.push_back(random() % 2 ? Vertices{path[std::size_t(i)], path[std::size_t(i) + 1]}
                                      : Vertices{path[std::size_t(i) + 1], path[std::size_t(i)]});
    std::shuffle(pieces.begin(), pieces.end(), random);
    const auto joined = joinedVertices(*lines(pieces));
    ASSERT_TRUE(joined.has_value());
    // The piece that comes first after the shuffle sets the direction of the chain, and about half
    // the pieces are stored backwards, so the path may come out either way round.
    const Vertices reversed(path.rbegin(), path.rend());
    EXPECT_TRUE(*joined == path || *joined == reversed);
}
