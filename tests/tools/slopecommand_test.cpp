// A definition whose user command draws a slope, activated as the catalogue activates it: the
// line picked first receives the definition's attributes, linked to the line picked last, and
// a cancelled slope leaves every element of the drawing as it was.

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadhost/drawing/drawing.h"
#include "definitions/usercommands.h"
#include "tests/integration/enginefixture.h"
#include "tools/draftingtools.h"

using cadhost::Entity;
using cadhost::Point3;

namespace {

class SlopeCommandTest : public EngineTest
{
protected:
    void SetUp() override
    {
        attachAcad();
        user.setStrict(true);
        setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa warstwy", "GML_Target",
                  "GML_Childs", "komenda użytkownika"},
                 {{DefaultAttrId, "", "", "", "Domyślne"},
                  {"T", DefaultAttrId, "", "T", "Kategoria"},
                  {"S", "T", "", "&S", "Obiekt", "", "ot:OT_Skarpa", "rodzaj="},
                  {"", "S", "Line", "&1", "Skarpa drogowa", "SKARPY", "", "", "$SKARPA"}});
        // Attribute editing on, and with it the lock while drawing.
        options.attributes = true;
        vkLockWhileDrawing = true;
        host.onUserCommand = [this](const QString& command) {
            commands.RunUserCommand(command, rowOf("Skarpa drogowa"));
        };
        top = drawing().add(Entity::polyline(cadhost::EntityKind::LwPolyline, {{0, 10, 0}, {40, 10, 0}}));
        foot = drawing().add(Entity::polyline(cadhost::EntityKind::LwPolyline, {{0, 0, 0}, {40, 0, 0}}));
        const cadhost::Handle marked = drawing().add(Entity::line({100, 0, 0}, {110, 0, 0}));
        drawing().modify(marked, [](Entity& e) {
            e.setXData("OVRA", {{1000, cadhost::GroupValue(QStringLiteral("KOD=X"))}});
        });
    }

    void TearDown() override
    {
        vkLockWhileDrawing = false;
        EngineTest::TearDown();
    }

    // The extended data of every entity, in drawing order.
    QStringList extendedData() const
    {
        QStringList all;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i) {
            const cadhost::XData* x = model.at(i).findXData("OVRA");
            QString text;
            for (const cadhost::Group& g : x ? x->items : cadhost::GroupList{})
                text += cadhost::groupText(g.value) + u'|';
            all.append(text);
        }
        return all;
    }

    cadhost::Handle top = 0, foot = 0;
    DraftingTools tools{table, engine, [](const QString&) {}};
    UserCommands commands{table, options, host, tools};
};

TEST_F(SlopeCommandTest, TheTopLineReceivesTheAttributesLinkedToTheFootLine)
{
    user.pick(top, {20, 10, 0}).pick(foot, {20, 0, 0});
    activate("Skarpa drogowa", 0);
    EXPECT_EQ(vkPlacedHandle, cadhost::handleText(top));
    const cadhost::XData* attributes = drawing().entity(top)->findXData("OVRA");
    ASSERT_NE(attributes, nullptr) << host.attributeCalls.join(" / ").toStdString() << " / " << vkPendingAttributes.toStdString();
    QString text;
    for (const cadhost::Group& g : attributes->items)
        text += cadhost::groupText(g.value);
    EXPECT_TRUE(text.contains("->=" + cadhost::handleText(foot))) << text.toStdString();
    EXPECT_EQ(drawing().entity(foot)->findXData("OVRA"), nullptr);
}

TEST_F(SlopeCommandTest, ACancelledSlopeChangesNoElement)
{
    const QStringList before = extendedData();
    const int entities = drawing().modelSpace().count();
    // Esc at the top line; the line the definition's type then places is cancelled too.
    user.escape().escape();
    activate("Skarpa drogowa", 0);
    EXPECT_EQ(drawing().modelSpace().count(), entities);
    EXPECT_EQ(extendedData(), before);

    // Esc at the foot line, after the top line was picked.
    user.pick(top, {20, 10, 0}).escape().escape();
    activate("Skarpa drogowa", 0);
    EXPECT_EQ(drawing().modelSpace().count(), entities);
    EXPECT_EQ(extendedData(), before);
    EXPECT_TRUE(vkPlacedHandle.isEmpty());
}

} // namespace
