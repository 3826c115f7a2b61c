/*
 * Checks two ways of finding an entity by its handle against each other: FindEntityByHandle, which
 * serves as the reference, and CmHandleIndex, which is built from a model once and then asked. A
 * small model with known answers fixes the rules of the search, and a large random one checks that
 * the index follows them for awkward handles too. GetTextByHandle is checked on the small model.
 */
#include "model/entitylookup.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

#include <random>

using namespace modeltest;

namespace {

// The handles 1A and 2C each occur twice, so the order of the members decides which entity is
// found: 2C is first an attribute of the second member and then the last member. Adding or moving
// members here shifts the indices used in the test's table.
std::unique_ptr<CmEntities> lookupModel()
{
    auto model = std::make_unique<CmEntities>();
    model->AddEntity(withHandle(polyline({{0, 0}, {1, 0}}), "1A"));
    auto tree = withHandle(symbol("drzewo", 5, 5), "2B");
    CmTextEntity& number = tree->Attributes.Add<CmTextEntity>();
    number.Handle = "2C";
    number.Text = "12";
    model->AddEntity(std::move(tree));
    auto label = withHandle(text("opis", 1, 1), "3D");
    label->Leader = withHandle(polyline({{1, 1}, {2, 2}}), "3E");
    model->AddEntity(std::move(label));
    model->AddEntity(withHandle(groupOf(withHandle(text("inner", 0, 0), "4F")), "40"));
    model->AddEntity(withHandle(text("second 1A", 0, 0), "1A"));
    model->AddEntity(withHandle(text("same as the attribute", 0, 0), "2C"));
    return model;
}

} // namespace

TEST(EntityLookup, FindEntityByHandle)
{
    const auto model = lookupModel();
    const auto* tree = ExactlyAs<CmSymbolEntity>(model->GetEntity(1));
    const struct
    {
        QString handle;
        const CmEntity* found;
    } cases[] = {
        {"1A", model->GetEntity(0)}, // the first of two
        {"2B", tree},
        {"2C", tree->Attributes.GetEntity(0)}, // attributes before later members
        {"3D", model->GetEntity(2)},
        {"3E", nullptr}, // leaders are not searched
        {"4F", nullptr}, // nor nested groups
        {"1a", nullptr}, // handles are compared exactly
        {"", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindEntityByHandle(*model, c.handle), c.found) << c.handle.toStdString();
        EXPECT_EQ(CmHandleIndex(*model).Find(c.handle), c.found) << c.handle.toStdString();
    }
    // Two texts have the handle 2C; the attribute's 12 is returned because the symbol holding it
    // comes before the other text.
    EXPECT_EQ(GetTextByHandle(*model, "2C"), "12");
    EXPECT_EQ(GetTextByHandle(*model, "3D"), "opis");
    EXPECT_EQ(GetTextByHandle(*model, "2B"), "") << "a symbol";
    EXPECT_EQ(GetTextByHandle(*model, "ZZ"), "");
}

// Handles as the CADs write them and handles that only differ from them in ways a look-up
// must not overlook: case, leading zeros, length beyond a packed key, other characters, and the
// long identifiers beyond ASCII that an imported file gives for handles.
TEST(EntityLookup, HandleIndexFindsWhatTheSearchFinds)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> number(0, 400), kind(0, 2), attributes(0, 3), form(0, 9);
    const auto handle = [&](int n) {
        const QString hex = QString::number(n, 16).toUpper();
        switch (form(random)) {
        case 0:
            return hex.toLower();
        case 1:
            return "0" + hex;
        case 2:
            // For n = 400 the hex is 190 and 400 % 3 is 1, so the last 15 characters are kept:
            // twelve F's and 190.
            return QString("FFFFFFFFFFFFFF" + hex).right(14 + n % 3); // 14, 15 and 16 digits
        case 3:
            return "#" + hex;
        case 4:
            return QString();
        case 5:
            return QStringLiteral("PL.Łódź.") + hex + QStringLiteral("_budynek");
        default:
            return hex;
        }
    };
    CmEntities model;
    QStringList asked;
    for (int i = 0; i < 1000; ++i) {
        const QString h = handle(number(random));
        asked << h;
        if (kind(random) == 0) {
            CmSymbolEntity& s = model.Add<CmSymbolEntity>();
            s.Handle = h;
            for (int a = attributes(random); a > 0; --a)
                asked << (s.Attributes.Add<CmTextEntity>().Handle = handle(number(random)));
        } else {
            model.Add<CmTextEntity>().Handle = h;
        }
    }
    // Each number is asked for in two randomly drawn forms and in plain hex. The model uses
    // numbers up to 400, so the plain hex of 401, 191, is a sure miss.
    for (int n = 0; n <= 401; ++n)
        asked << handle(n) << handle(n) << QString::number(n, 16).toUpper();
    // The index is built only after the last member is added, so both searches see the same model.
    // About one handle in ten is empty, so duplicates are compared as well.
    const CmHandleIndex index(model);
    for (const QString& key : asked)
        ASSERT_EQ(index.Find(key), FindEntityByHandle(model, key)) << key.toStdString();
}
