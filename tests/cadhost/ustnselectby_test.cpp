// The select-by application and the change tools of the MicroStation personality, as the
// program drives them over the input queue.

#include "tests/cadhost/ustnfixture.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/symbology.h"

#include "platform/automationerror.h"

using cadhost::Entity;
using cadhost::Handle;
using platform::AutomationError;

namespace {

// Fixture with two extra layers on top of whatever the new host's drawing holds. The key-ins below
// reach them by name or by level number, and level 3 stands for A, so adding another layer before
// these would shift that number.
class UstnSelectBy : public UstnTest
{
protected:
    UstnSelectBy()
    {
        for (const char* name : {"A", "B"}) {
            cadhost::Layer layer;
            layer.name = name;
            host->drawing().addLayer(layer);
        }
    }

    // The entity comes by value, so layer and colour are set on a copy and one prepared entity can
    // be added several times.
    Handle add(Entity e, const QString& layer, int color)
    {
        e.layer = layer;
        e.color = color;
        return host->drawing().add(e);
    }

    // Handles keep the order of the host's selection, so comparing them with a list checks the
    // order as well as the members.
    std::vector<Handle> selected() const
    {
        std::vector<Handle> handles;
        for (const auto& ref : host->selection())
            handles.push_back(ref.handle);
        return handles;
    }

    // Callers note the message count first and compare what came after, so messages from earlier
    // steps do not disturb the check.
    QStringList messagesSince(qsizetype from) const { return user.messages().mid(from); }
};

} // namespace

TEST_F(UstnSelectBy, SelectsByTypeLevelColourAndCellNameOnlyWhileLoaded)
{
    const Handle line = add(Entity::line({0, 0, 0}, {1, 0, 0}), "A", 3);
    const Handle other = add(Entity::line({0, 1, 0}, {1, 1, 0}), "A", 4);
    add(Entity::line({0, 2, 0}, {1, 2, 0}), "B", 3);
    add(Entity::text("t", {0, 3, 0}, 1.0), "A", 3);

    const qsizetype before = user.messages().size();
    keyin("selectby type none");
    EXPECT_EQ(messagesSince(before), QStringList{"Nieznane polecenie: selectby type none"})
        << "the application's key-ins are unknown until it is loaded";
    keyin("mdl unload selectby");
    EXPECT_EQ(user.messages().last(), "Aplikacja MDL SELECTBY nie jest załadowana");
    keyin("mdl load nieznana");
    EXPECT_EQ(user.messages().last(), "Nie znaleziono aplikacji MDL nieznana");

    const qsizetype loaded = user.messages().size();
    keyin("mdl silentload selectby");
    EXPECT_TRUE(host->isApplicationLoaded("selectby"));
    // Of the four elements, the type filter drops the text, level 3 drops the line on B and colour
    // 3 drops the line of colour 4, which leaves one.
    keyin("selectby type none;selectby type Line;selectby type LineString;selectby level 3");
    keyin("selectby color on;selectby color 3");
    keyin("selectby execute");
    EXPECT_EQ(selected(), std::vector<Handle>{line}) << "level 3 is A, colour 3, lines only";
    // With colour off the value 3 no longer counts, and both levels are open: the three lines
    // match, while the text stays out because the types are still Line and LineString.
    keyin("selectby color off;selectby level A B;selectby execute");
    EXPECT_EQ(selected().size(), 3u);
    EXPECT_EQ(messagesSince(loaded), QStringList{});

    // Refused values leave the settings as they were.
    keyin("selectby color 300;selectby type Kropka;selectby level C");
    // The list is counted from the loading, so it also proves that the accepted key-ins before it
    // wrote nothing.
    EXPECT_EQ(messagesSince(loaded),
              (QStringList{"Nieprawidłowe polecenie selectby color 300",
                           "Nieprawidłowe polecenie selectby type Kropka", "Nie ma poziomu C"}));
    keyin("selectby execute");
    EXPECT_EQ(selected().size(), 3u);
    static_cast<void>(other);

    keyin("mdl unload selectby");
    EXPECT_FALSE(host->isApplicationLoaded("selectby"));
    EXPECT_THROW(app.call("SetCExpressionValue", {"selectorGlobals.style", 2, "SELECTBY"}),
                 AutomationError)
        << "the globals go with the application";
}

// A style by its number, or a custom style by its name (quoted when it has blanks), any case.
TEST_F(UstnSelectBy, SelectsByStyleNumberOrCustomStyleName)
{
    Entity dashed = Entity::line({0, 0, 0}, {1, 0, 0});
    dashed.linetype = "2";
    const Handle byNumber = add(dashed, "A", 3);
    Entity custom = Entity::line({0, 1, 0}, {1, 1, 0});
    custom.linetype = "Granica działki";
    const Handle byName = add(custom, "A", 3);
    add(Entity::line({0, 2, 0}, {1, 2, 0}), "A", 3);
    const qsizetype before = user.messages().size();
    keyin("mdl silentload selectby");
    keyin("selectby style on;selectby style 2;selectby execute");
    EXPECT_EQ(selected(), std::vector<Handle>{byNumber});
    // The new style replaces the number 2 and is not added to it, otherwise both styled lines
    // would be selected.
    keyin("selectby style \"GRANICA DZIAŁKI\"");
    keyin("selectby execute");
    EXPECT_EQ(selected(), std::vector<Handle>{byName});
    // An unknown style name is accepted without a message, unlike an unknown level; it simply
    // matches no element.
    keyin("selectby style Brak;selectby execute");
    EXPECT_TRUE(selected().empty()) << "no element has that style";
    // Turning the criterion off makes the last style, which matched nothing, irrelevant, so the
    // plain line is selected too.
    keyin("selectby style off;selectby execute");
    EXPECT_EQ(selected().size(), 3u);
    EXPECT_EQ(messagesSince(before), QStringList{});
}

TEST_F(UstnSelectBy, SelectsCellsByNameAndTextsBySizeInUnitsOfResolution)
{
    for (const char* name : {"DRZEWO", "SLUP"}) {
        host->drawing().addBlock(name);
        // The circle goes into the block's definition and not into the model, so the elements to
        // select there are the two inserts.
        host->drawing().add(Entity::circle({0, 0, 0}, 1.0), name);
    }
    const Handle tree = add(Entity::insert("DRZEWO", {0, 0, 0}), "A", 1);
    add(Entity::insert("SLUP", {5, 0, 0}), "A", 1);
    const Handle small = add(Entity::text("a", {0, 5, 0}, 2.5), "A", 1);
    add(Entity::text("b", {0, 9, 0}, 3.0), "A", 1);
    keyin("mdl load selectby;selectby type none;selectby type Cell;selectby type SharedCell");
    keyin("selectby cellname \"DRZEWO\";selectby sharedcellname \"DRZEWO\";selectby execute");
    EXPECT_EQ(selected(), std::vector<Handle>{tree});

    keyin("selectby cellname;selectby sharedcellname;selectby type none;selectby type text");
    app.call("SetCExpressionValue", {"selectorGlobals.textheightButton", -1, "SELECTBY"});
    // The height is given in units of resolution, here 1000 to a drawing unit: 2500 finds the text
    // 2.5 high, and the one of 3.0 would need 3000.
    app.call("SetCExpressionValue", {"selectorGlobals.textheight", 2500.0, "SELECTBY"});
    keyin("selectby execute");
    EXPECT_EQ(selected(), std::vector<Handle>{small});
    EXPECT_DOUBLE_EQ(app.call("GetCExpressionValue", {"selectorGlobals.textheight", "SELECTBY"}).toDouble(), 2500.0);
}

TEST_F(UstnSelectBy, ChangeAttributesAndModifyTextApplyToTheSelectionAtSelview)
{
    const Handle line = add(Entity::line({0, 0, 0}, {1, 0, 0}), "A", 3);
    const Handle text = add(Entity::text("t", {0, 3, 0}, 1.0), "A", 3);
    // These active settings are what the change tools give to the elements later, so they are set
    // before the tools start.
    keyin("lv=B;co=7;wt=4;th=2.5;tw=2");
    // Selected once for the whole test: both tools below work on this same selection.
    for (const Handle h : {line, text})
        host->select({host->activeModel(), h});

    const qsizetype before = user.messages().size();
    keyin("MODIFY TEXT");
    // Switches on the height alone; the active width of 2 must then leave the text's width as it
    // was.
    app.call("SetCExpressionValue", {"tcb->msToolSettings.changeText.height", 1, "MODIFY"});
    keyin("selview 1");
    const Entity* t = host->drawing().entity(text);
    EXPECT_DOUBLE_EQ(t->textData()->height, 2.5);
    // Width is height times width factor. The text was 1.0 wide, so at the new height of 2.5 its
    // factor has to become 0.4 for the product to stay 1.0.
    EXPECT_DOUBLE_EQ(t->textData()->height * t->textData()->widthFactor, 1.0) << "width is off";

    keyin("change attributes;CHANGE ATTRIBUTES ENABLE LEVEL;CHANGE ATTRIBUTES ENABLE COLOR");
    // Both are refused with a message that repeats the parameter, and the level and colour enabled
    // just before stay enabled.
    keyin("CHANGE ATTRIBUTES ENABLE SIZE;CHANGE ATTRIBUTES MAKECOPY MAYBE");
    EXPECT_EQ(messagesSince(before),
              (QStringList{"Nieznany parametr polecenia change attributes: ENABLE SIZE",
                           "Nieznany parametr polecenia change attributes: MAKECOPY MAYBE"}));
    keyin("selview 1");
    for (const Handle h : {line, text}) {
        // The entity is looked up again after the change rather than kept from before it.
        const Entity* e = host->drawing().entity(h);
        EXPECT_EQ(e->layer, "B");
        EXPECT_EQ(e->color, 7);
        EXPECT_NE(e->lineweight, cadhost::ustn::lineweightFromUstnWeight(4)) << "weight not enabled";
    }
    keyin("selview 9");
    EXPECT_EQ(user.messages().last(), "Nieprawidłowy numer widoku: 9");
}
