/*
 * Checks two ways to find the text nearest to a point on a layer: FindNearestText, which is given
 * the model at each call, and NearestTextFinder, which is built once over a model and then asked
 * repeatedly. A table of small cases sets the rules for distance, height, layer and labelled
 * texts, and random models then require both to return the very same text. Results are pointers
 * into the model, which foundIndex turns back into places in the list of labels.
 */
#include "model/nearesttext.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace modeltest;

namespace {

// The cases name just the fields they are about and leave the rest at these defaults. Designated
// initializers must follow the order of declaration, so reordering the fields breaks them.
struct Label
{
    double x = 0, y = 0;
    QString layer = "OPISY";
    double height = 2;
    QString xdata;
};

std::unique_ptr<CmEntities> labels(const std::vector<Label>& list)
{
    auto model = std::make_unique<CmEntities>();
    // It also takes index 0, so label i of the list is entity i + 1 of the model.
    model->AddEntity(symbol("drzewo", 0, 0)); // not a text: never found
    for (const Label& l : list) {
        CmTextEntity& t = model->Add<CmTextEntity>();
        t.x = l.x;
        t.y = l.y;
        t.Layer = l.layer;
        t.FontHeight = l.height;
        t.XDataString = l.xdata;
    }
    return model;
}

int foundIndex(const CmEntities& model, const CmTextEntity* found)
{
    // Compares addresses, so labels with equal contents stay distinct. Null matches no entity and
    // ends in -1, the table's value for nothing found.
    for (int i = 0; i < model.Count(); ++i)
        if (model.GetEntity(i) == found)
            return i - 1; // the label's place in the list
    return -1;
}

} // namespace

// Every search starts from (0, 0). Height 0 accepts texts of any height and reaches to just short
// of 20 units; height 2 takes only texts of that height and reaches 15 units but not 16.5.
TEST(NearestText, Candidates)
{
    const struct
    {
        const char* what;
        std::vector<Label> texts;
        QString layer;
        double height;
        int found; // index in texts, -1 none
    } cases[] = {
        {"any height: 19 units away", {{.x = 25}, {.x = 19}}, "OPISY", 0, 1},
        {"any height: 25 units away is too far", {{.x = 25}}, "OPISY", 0, -1},
        {"any height: 20 units is too far", {{.x = 20}}, "OPISY", 0, -1},
        {"height 2: 15 units away", {{.x = 16.5}, {.x = 15}}, "OPISY", 2, 1},
        {"height 2: 16.5 units is too far", {{.x = 16.5}}, "OPISY", 2, -1},
        {"another height", {{.x = 1, .height = 2.5}, {.x = 3}}, "OPISY", 2, 1},
        {"a labelled text does not count", {{.x = 1, .xdata = "LINK=2A"}, {.x = 3}}, "OPISY", 2, 1},
        {"layers in any case", {{.x = 1, .layer = "Opisy"}}, "opisy", 0, 0},
        {"Polish letters in any case", {{.x = 1, .layer = "Łąki"}}, "ŁĄKI", 0, 0},
        {"another layer", {{.x = 1, .layer = "OPISY2"}}, "OPISY", 0, -1},
        {"the first of equally near", {{.x = 3}, {.x = -3}, {.y = 3}}, "OPISY", 2, 0},
        {"the nearest, not the first", {{.x = 3}, {.x = -2}, {.y = 1}}, "OPISY", 2, 2},
        {"a negative height finds nothing", {{.x = 0, .height = -1}}, "OPISY", -1, -1},
    };
    for (const auto& c : cases) {
        const auto model = labels(c.texts);
        EXPECT_EQ(foundIndex(*model, FindNearestText(*model, c.layer, 0, 0, c.height)), c.found)
            << c.what;
        const NearestTextFinder finder(*model);
        EXPECT_EQ(foundIndex(*model, finder.Find(c.layer, 0, 0, c.height)), c.found)
            << c.what << " (finder)";
    }
}

TEST(NearestText, MeasuredToWhereTheLeaderPoints)
{
    // The text itself is 50 units away, beyond the reach for height 2. It can be found only if the
    // distance is taken to the leader's end at (1, 1), about 1.4 units away.
    auto model = labels({{.x = 50}});
    auto* label = ExactlyAs<CmTextEntity>(model->GetEntity(1));
    label->Leader = polyline({{50, 0}, {60, 0}, {1, 1}}); // level first segment: points to (1, 1)
    EXPECT_EQ(FindNearestText(*model, "OPISY", 0, 0, 2), label);
    EXPECT_EQ(NearestTextFinder(*model).Find("OPISY", 0, 0, 2), label);
}

TEST(NearestText, FinderSeesLabelsMadeMeanwhile)
{
    const auto model = labels({{.x = 1}, {.x = 2}});
    const NearestTextFinder finder(*model);
    CmTextEntity* first = finder.Find("OPISY", 0, 0, 2);
    ASSERT_EQ(foundIndex(*model, first), 0);
    // The finder was built before this change and must still notice it, so a text's XDataString
    // has to be looked at during the search and not remembered from construction.
    first->XDataString = "LINK=1F"; // now labels a symbol
    EXPECT_EQ(foundIndex(*model, finder.Find("OPISY", 0, 0, 2)), 1);
}

// Texts spread over one place, densely over a small one (many cells within a search's reach),
// and the same with texts far apart and texts nowhere, so that the texts' cells are laid out
// over their extent or, when that is too wide, hashed; searches also come from outside the
// texts' extent.
TEST(NearestText, FinderAgreesWithTheSearchOnRandomModels)
{
    const double nowhere = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        double extent;
        std::vector<Label> extra;
    } layouts[] = {
        {"one place", 300, {}},
        {"one small place", 12, {}},
        {"texts far apart and nowhere", 300,
         {{.x = 1e7, .y = -3e6}, {.x = nowhere, .y = 5}, {.x = infinity, .y = 0}, {.x = -1e6}}},
    };
    for (const auto& layout : layouts) {
        // A fixed seed gives the same engine values in every run, so a failing query can be
        // repeated.
        std::mt19937 random(5);
        const double e = layout.extent, step = e / 60;
        // Searches start up to e / 6 + 20 beyond the texts on each side, farther than the longest
        // reach: for extent 300 they run from -70 to 370.
        std::uniform_real_distribution<double> place(0, e), outside(-e / 6 - 20, e * 7 / 6 + 20);
        std::uniform_int_distribution<int> pick(0, 3), grid(0, 60);
        const double heights[] = {0, 1, 2, 2.5};
        const QString layers[] = {"OPISY", "opisy", "DROGI", "Łąki"};
        std::vector<Label> list = layout.extra;
        for (int i = 0; i < 3000; ++i) {
            // Some on a coarse lattice, so that equally near texts are common.
            const bool lattice = pick(random) == 0;
            // The index pick % 3 + 1 skips height 0, which means any height only in a search;
            // picks 0 to 3 give 1, 2, 2.5 and 1 again. Braces evaluate from left to right, so the
            // random numbers are always drawn in the same order.
            list.push_back({lattice ? grid(random) * step : place(random),
                            lattice ? grid(random) * step : place(random), layers[pick(random)],
                            heights[pick(random) % 3 + 1], pick(random) == 0 ? "KOD=1" : ""});
        }
        const auto model = labels(list);
        const NearestTextFinder finder(*model);
        for (int q = 0; q < 2000; ++q) {
            const bool lattice = q % 2 == 0;
            // Half a step off the lattice, the search stands midway between two columns, where
            // texts to the left and right are equally near and both searches must settle the tie
            // alike.
            const double x = lattice ? grid(random) * step + step / 2 : outside(random);
            const double y = lattice ? grid(random) * step : outside(random);
            const QString layer = layers[pick(random)];
            const double height = heights[pick(random)];
            ASSERT_EQ(finder.Find(layer, x, y, height),
                      FindNearestText(*model, layer, x, y, height))
                << layout.what << ", query " << q;
        }
        // No distance from NaN compares as near enough, so nothing is found even with any height
        // allowed.
        EXPECT_EQ(finder.Find("OPISY", nowhere, 0, 0), nullptr) << layout.what;
    }
}

// Texts already used do not count when asked so, and the next nearest is found however many
// used ones stand nearer.
TEST(NearestText, FinderPassesOverUsedTexts)
{
    std::vector<Label> list;
    // A grid of 20 by 20 texts, 0.01 apart, all within 0.27 of the origin. The extra text at (5,
    // 5) is about 7.1 away, still within reach for height 2.
    for (int i = 0; i < 400; ++i)
        list.push_back({.x = 0.01 * (i % 20), .y = 0.01 * (i / 20)});
    list.push_back({.x = 5, .y = 5});
    const auto model = labels(list);
    // Entity 0 is the symbol, so this marks labels 0 to 399 and leaves the one at (5, 5) free.
    for (int i = 1; i <= 400; ++i)
        model->GetEntity(i)->Selected = true;
    const NearestTextFinder finder(*model);
    // The last argument makes the search skip Selected texts; without it the used text at the
    // origin is the nearest again.
    EXPECT_EQ(foundIndex(*model, finder.Find("OPISY", 0, 0, 2, true)), 400);
    EXPECT_EQ(foundIndex(*model, finder.Find("OPISY", 0, 0, 2)), 0);
}
