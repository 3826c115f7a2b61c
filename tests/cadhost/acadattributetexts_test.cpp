// What a LISP program that turns block attributes into texts takes of the CAD: the attribute
// and text members it copies, the answer to its keyword questions, UCS World and an undo group
// that takes the whole program back at once.

#include "acadfixture.h"

#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"

#include "platform/autoobject.h"

using namespace cadhost;
using platform::AutoArray;
using platform::AutoValue;

namespace {

// A block reference with one attribute of the given flags.
Handle insertWithAttribute(Drawing& d, int flags)
{
    // The block is added just once, so a test can place several references in one drawing.
    if (!d.block("ZNAK"))
        d.addBlock("ZNAK");
    Entity insert = Entity::insert("ZNAK", {5, 5, 0});
    Entity attribute(EntityKind::Attribute);
    attribute.data<AttributeData>().tag = "NR";
    attribute.data<AttributeData>().text.text = "12";
    attribute.data<AttributeData>().flags = flags;
    // The list takes a copy of the attribute, so its tag, text and flags have to be set before
    // this line.
    insert.data<InsertData>().attributes.push_back(attribute);
    return d.add(std::move(insert));
}

const Entity& firstAttribute(const Drawing& d, Handle insert)
{
    // The entity is looked up by handle at each call, so a check made after a change or an undo
    // reads the drawing's present state. The insert must exist and have an attribute.
    return d.entity(insert)->data<InsertData>().attributes.front();
}

} // namespace

TEST_F(AcadTest, AttributesAndTextsShowTheirFlagsAndThicknessToAutomation)
{
    Drawing& d = drawing();
    // Bit 1 is the one Invisible switches; bit 8 is set beside it to show that a neighbouring flag
    // survives: 9 becomes 8, then 9 again.
    const Handle insert = insertWithAttribute(d, 1 | 8);
    const AutoValue block = document().call("HandleToObject", {handleText(insert)});
    const AutoArray attributes = block.call("GetAttributes").toArray();
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(attributes[0].get("Invisible"), AutoValue(true));
    attributes[0].put("Invisible", false);
    EXPECT_EQ(firstAttribute(d, insert).data<AttributeData>().flags, 8) << "only the invisible flag goes";
    attributes[0].put("Invisible", true);
    EXPECT_EQ(firstAttribute(d, insert).data<AttributeData>().flags, 9);

    const AutoValue text = modelSpace().call("AddText", {"Lipowa", AutoValue::point(1, 2, 0), 2.0});
    // The text just added is the newest entity; its handle lets the checks read the drawing itself
    // rather than the automation object.
    const Handle h = drawing().newest()->handle;
    EXPECT_EQ(text.get("Backward"), AutoValue(false));
    text.put("Backward", true);
    text.put("UpsideDown", true);
    // Backward is bit 2 and UpsideDown bit 4, kept in one number: 2 + 4 = 6, and clearing Backward
    // leaves 4.
    EXPECT_EQ(d.entity(h)->textData()->generation, 6);
    text.put("Backward", false);
    EXPECT_EQ(d.entity(h)->textData()->generation, 4);
    EXPECT_EQ(text.get("UpsideDown"), AutoValue(true));
    text.put("Thickness", 0.5);
    EXPECT_EQ(d.entity(h)->thickness, 0.5);
    EXPECT_EQ(attributes[0].get("Thickness"), AutoValue(0.0));
    EXPECT_FALSE(text.toObject()->hasMember("Invisible")) << "a plain text has no attribute flags";

    EXPECT_EQ(application().get("LocaleId"), AutoValue(1045)) << "the CAD speaks Polish";
}

// initget's keywords answer getkword by their capitals or from the start of the word, in any
// case; Enter gives nil; what is no keyword is asked again.
TEST_F(AcadTest, GetkwordTakesTheKeywordsOfInitget)
{
    // The capitals are S in wSzystkie and W in Wybrane. Both words begin with a w, so a lone "w"
    // has to go to Wybrane by its capital, while "wsz" fits only the start of wSzystkie.
    const QString lisp = "(progn (initget \"wSzystkie Wybrane\") (getkword \"Wybierz opcję: \"))";
    const struct
    {
        const char* typed;
        AutoValue value;
    } cases[] = {
        {"S", AutoValue("wSzystkie")}, {"wsz", AutoValue("wSzystkie")}, {"w", AutoValue("Wybrane")},
        {"WYBRANE", AutoValue("Wybrane")}, {"", AutoValue::null()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (*c.typed)
            user.expecting("Wybierz opcję:").type(c.typed);
        else
            user.expecting("Wybierz opcję:").enter();
        const auto value = cad->commandLine().evaluateLisp(lisp);
        // Enter also has to give a result, one that holds null; an empty result would mean that
        // the evaluation failed.
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, c.value);
    }
    // Both answers are queued before the call because getkword asks twice within it: x is refused,
    // then Wyb is taken as the start of Wybrane.
    user.type("x").type("Wyb");
    EXPECT_EQ(cad->commandLine().evaluateLisp(lisp), AutoValue("Wybrane"));
    EXPECT_TRUE(user.messages().contains("Nieprawidłowa opcja.")) << "x is asked again";
    EXPECT_EQ(user.pending(), 0);
}

TEST_F(AcadTest, UcsWorldBringsTheWorldSystemBack)
{
    Drawing& d = drawing();
    // Makes a system with its origin at 10,20 and its axes turned 90 degrees: X points along world
    // Y and Y along negative world X. All five variables then differ from their world values.
    const auto madeUcs = [&] {
        d.setHostVariable("UCSNAME", QString("DZIAŁKA"));
        d.setHostVariable("UCSORG", Point3{10, 20, 0});
        d.setHostVariable("UCSXDIR", Point3{0, 1, 0});
        d.setHostVariable("UCSYDIR", Point3{-1, 0, 0});
        d.setHostVariable("WORLDUCS", qint64(0));
    };
    const auto ucs = [&] {
        QStringList values;
        for (const char* name : {"UCSNAME", "UCSORG", "UCSXDIR", "UCSYDIR", "WORLDUCS"})
            values << groupText(*d.variable(name));
        return values.join(" | ");
    };
    // The string begins with the separator because the world system has an empty UCSNAME.
    const QString world = " | 0,0,0 | 1,0,0 | 0,1,0 | 1";
    madeUcs();
    const QString made = ucs();
    send("_.UCS _W\r");
    EXPECT_EQ(ucs(), world);
    // A single undo step has to restore all five variables, since the comparison covers them
    // together.
    send("_.UNDO 1\r");
    EXPECT_EQ(ucs(), made) << "undo brings the system before back";

    user.expecting("Określ początek LUW").enter();
    send("_UCS\r");
    EXPECT_EQ(ucs(), world) << "Enter takes the world system";

    // The system is set away from world again; otherwise the Polish keyword would pass without
    // changing anything.
    madeUcs();
    send("_UCS Globalny\r");
    EXPECT_EQ(ucs(), world) << "by the Polish keyword";

    send("_UCS _X\r");
    EXPECT_TRUE(user.errors().contains("Ten rysunek ma tylko globalny układ współrzędnych."));
    EXPECT_EQ(ucs(), world);
    EXPECT_EQ(user.pending(), 0);
}

// Everything a program does between UNDO Group and UNDO End, through commands, variables and
// the object model, is one step; a setting kept in the registry is not in the drawing's undo.
TEST_F(AcadTest, AnUndoGroupOfALispProgramIsTakenBackAsOneStep)
{
    Drawing& d = drawing();
    // The circle and the insert exist before the group, so model space starts with two entities
    // and has steps older than the group.
    d.add(Entity::circle({0, 0, 0}, 1.0));
    const Handle insert = insertWithAttribute(d, 0);
    // The program reaches the drawing by three routes: setvar, the vla object model and command.
    // The handle of the insert is spliced into the text so that handent finds it and its attribute
    // can be deleted.
    cad->commandLine().evaluateLisp(
        "(vl-load-com)"
        "(setq ms (vla-get-ModelSpace (vla-get-ActiveDocument (vlax-get-acad-object))))"
        "(command \"_.UNDO\" \"_group\")"
        "(setvar \"CECOLOR\" \"3\")"
        "(setvar \"OSMODE\" 33)"
        "(vla-AddText ms \"12\" (vlax-3d-point 5 5) 2.0)"
        "(vla-Delete (car (vlax-invoke (vlax-ename->vla-object (handent \"" + handleText(insert) +
        "\")) 'GetAttributes)))"
        "(command \"_POINT\" \"1,1\")"
        "(command \"_.UCS\" \"_W\")"
        "(command \"_.UNDO\" \"_end\")");
    // Circle and insert, plus the text and the point of the program, make four; UNDO 1 has to take
    // both additions away at once.
    EXPECT_EQ(d.modelSpace().count(), 4);
    EXPECT_TRUE(d.entity(insert)->data<InsertData>().attributes.empty());
    send("_.UNDO 1\r");
    EXPECT_EQ(d.modelSpace().count(), 2);
    EXPECT_EQ(firstAttribute(d, insert).data<AttributeData>().text.text, "12");
    EXPECT_EQ(groupText(*d.variable("CECOLOR")), "BYLAYER");
    // OSMODE keeps the program's 33 although the same undo returned CECOLOR to BYLAYER.
    EXPECT_EQ(groupText(*d.variable("OSMODE")), "33");
    send("_.UNDO 1\r");
    EXPECT_EQ(d.modelSpace().count(), 1) << "the step before the group is a step of its own";
}
