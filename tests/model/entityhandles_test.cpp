/*
 * Checks the order in which GetEntityHandles walks a model and that SetEntityHandles writes to
 * those same places, so that a list of handles can be matched to entities by position alone. It
 * also checks that GetEntityLayers folds layer names which differ only in case. The tests share
 * surveyModel but each builds a fresh one, since setting handles changes the model.
 */
#include "model/entityhandles.h"
#include "model/entitylayers.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

// A line, a symbol with three attributes (one without a value but with a leader, one with both),
// a text with a leader and a circle.
std::unique_ptr<CmEntities> surveyModel()
{
    auto model = std::make_unique<CmEntities>();
    model->AddEntity(onLayer(withHandle(polyline({{0, 0}, {1, 0}}), "10"), "Drogi"));

    auto tree = onLayer(withHandle(symbol("drzewo", 5, 5), "20"), "Zielen");
    const auto attribute = [&](const QString& handle, const QString& value, const QString& layer) {
        CmTextEntity& t = tree->Attributes.Add<CmTextEntity>();
        t.Handle = handle;
        t.Text = value;
        t.Layer = layer;
        return &t;
    };
    // ZIELEN is the symbol's layer Zielen in another case; the layer test expects the two to count
    // as one, in the form met first.
    attribute("21", "12", "ZIELEN");
    attribute("22", "", "Opisy")->Leader =
        onLayer(withHandle(polyline({{5, 5}, {6, 6}}), "23"), "Odnosniki");
    attribute("24", "lipa", "Opisy")->Leader = withHandle(polyline({{5, 5}, {7, 7}}), "25");
    model->AddEntity(std::move(tree));

    auto label = onLayer(withHandle(text("12.5", 8, 8), "30"), "opisy");
    label->Leader = onLayer(withHandle(polyline({{8, 8}, {9, 9}}), "31"), "Łąki");
    model->AddEntity(std::move(label));
    model->AddEntity(onLayer(withHandle(circle(0, 0, 1), ""), "ŁĄKI"));
    return model;
}

} // namespace

TEST(EntityHandles, HandleOrder)
{
    // After symbol 20 come its attributes that have a value, 21 and 24, and only then the
    // attribute leaders, 23 and 25. Attribute 22 has no value and is left out, yet its leader 23
    // is listed. The circle's empty handle still holds a place.
    EXPECT_EQ(GetEntityHandles(*surveyModel()),
              (QStringList{"10", "20", "21", "24", "23", "25", "30", "31", ""}));
    EXPECT_EQ(GetEntityHandles(CmEntities()), QStringList());
}

TEST(EntityHandles, SetEntityHandlesFillsTheSamePlaces)
{
    const QStringList handles{"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    const struct
    {
        const char* what;
        QStringList given;
        bool result;
        QStringList after;
    } cases[] = {
        {"one for each place", handles, true, handles},
        {"fewer: the first places",
         {"A", "B", "C"},
         true,
         {"A", "B", "C", "24", "23", "25", "30", "31", ""}},
        {"more: left over", handles + QStringList{"J"}, false, handles},
        {"none", {}, true, GetEntityHandles(*surveyModel())},
    };
    for (const auto& c : cases) {
        const auto model = surveyModel();
        // A list that is too long gives false but still fills all nine places; a short one gives
        // true and leaves the remaining places as they were.
        EXPECT_EQ(SetEntityHandles(*model, c.given), c.result) << c.what;
        EXPECT_EQ(GetEntityHandles(*model), c.after) << c.what;
    }
    const auto model = surveyModel();
    SetEntityHandles(*model, handles);
    const auto* tree = ExactlyAs<CmSymbolEntity>(model->GetEntity(1));
    EXPECT_EQ(tree->Attributes.GetEntity(1)->Handle, "22")
        << "an attribute without a value keeps its handle";
    EXPECT_EQ(ExactlyAs<CmTextEntity>(tree->Attributes.GetEntity(1))->Leader->Handle, "E");
}

TEST(EntityLayers, DistinctInFirstSeenForm)
{
    // Attribute leaders are not visited: "Odnosniki" is missing.
    EXPECT_EQ(GetEntityLayers(*surveyModel()), (QStringList{"Drogi", "Zielen", "Opisy", "Łąki"}));
    EXPECT_EQ(GetEntityLayers(CmEntities()), QStringList());
}
