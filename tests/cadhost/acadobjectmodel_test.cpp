/*
 * Drives the CAD through its automation objects and compares what they return with the Drawing
 * behind them. Most tests change something by a call, then read it back through the object,
 * through drawing(), or both. drawing().newest() is the entity added last, so it has to be read
 * before anything else is added. Results passed by reference come back in the AutoArgs slots given
 * to callByRef. A refusal is an AutomationError, and several tests read the data again afterwards
 * to see that the refused call changed nothing. Questions to the person take their answers from
 * the script in user, in the order they were queued.
 */
#include "acadfixture.h"

#include "cadhost/acad/acaddocument.h"
#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

#include "platform/activeobjects.h"
#include "platform/transcript.h"

#include <QTemporaryDir>

#include <numbers>

using namespace cadhost;
using platform::AutoArgs;
using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

namespace {

// z defaults to 0, so the expected corner of a raised entity has to name it, as acadPoint(0, 0, 2)
// does.
AutoValue acadPoint(double x, double y, double z = 0.0)
{
    return AutoValue::point(x, y, z);
}

} // namespace

TEST_F(AcadTest, NewEntitiesTakeTheActiveLayerColourAndLineweight)
{
    const AutoValue doc = document();
    const AutoValue layer = doc.get("Layers").call("Add", {"Budynki"});
    EXPECT_EQ(layer.get("Name"), AutoValue("Budynki"));
    // The current layer, colour and lineweight are applied when an entity is made, so all three
    // are set before AddLine.
    doc.put("ActiveLayer", layer);
    // The colour goes in as text and the lineweight as an integer; the entity holds both as
    // numbers, 3 and 35.
    doc.call("SetVariable", {"CECOLOR", "3"});
    doc.call("SetVariable", {"CELWEIGHT", 35});

    const AutoValue line = modelSpace().call("AddLine", {acadPoint(0, 0), acadPoint(10, 5)});

    const Entity* e = drawing().newest();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->layer, "Budynki");
    EXPECT_EQ(e->color, 3);
    EXPECT_EQ(e->lineweight, 35);
    EXPECT_EQ(line.get("Layer"), AutoValue("Budynki"));
    EXPECT_EQ(line.get("ObjectName"), AutoValue("AcDbLine"));
    EXPECT_EQ(line.get("Handle"), AutoValue(handleText(e->handle)));
    EXPECT_EQ(doc.get("ActiveLayer").get("Name"), AutoValue("Budynki"));
    EXPECT_EQ(doc.get("Layers").call("Add", {"Budynki"}).get("Name"), AutoValue("Budynki"))
        << "adding an existing layer gives it back";
}

TEST_F(AcadTest, VariablesRefuseWhatTheCadRefuses)
{
    const AutoValue doc = document();
    // BadArgument means a known variable was given a value it cannot take: a wrong type, or a
    // layer that does not exist. Failed means the variable cannot be set at all, because it is
    // read-only (CMDACTIVE) or unknown.
    struct Case
    {
        const char* name;
        AutoValue value;
        AutomationError::Kind kind;
    };
    const Case cases[] = {
        {"CECOLOR", 256, AutomationError::Kind::BadArgument}, // an integer for a text variable
        {"CELWEIGHT", 1.0, AutomationError::Kind::BadArgument},
        {"CLAYER", "nie ma takiej", AutomationError::Kind::BadArgument},
        {"CMDACTIVE", 1, AutomationError::Kind::Failed},
        {"NIEZNANA", 1, AutomationError::Kind::Failed},
    };
    for (const Case& c : cases) {
        // A try block instead of EXPECT_THROW, because the kind of the error is checked as well as
        // its type.
        try {
            doc.call("SetVariable", {c.name, c.value});
            ADD_FAILURE() << c.name << " accepted";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name;
        }
    }
    // Colour 256 is valid as text; it is the index for "by layer" and reads back under that name.
    doc.call("SetVariable", {"CECOLOR", "256"});
    EXPECT_EQ(doc.call("GetVariable", {"CECOLOR"}), AutoValue("BYLAYER"));
    EXPECT_EQ(doc.call("GetVariable", {"CMDACTIVE"}), AutoValue(0));
    // A point variable comes back as an array of three coordinates.
    EXPECT_EQ(doc.call("GetVariable", {"VIEWCTR"}).toArray().size(), 3u);
    EXPECT_THROW(doc.call("GetVariable", {"NIEZNANA"}), AutomationError);
}

TEST_F(AcadTest, ExtendedDataRoundTripWithTheApplicationAtIndexZero)
{
    const AutoValue line = modelSpace().call("AddLine", {acadPoint(0, 0), acadPoint(1, 1)});
    const AutoValue other = modelSpace().call("AddPoint", {acadPoint(5, 5)});
    const QString linked = other.get("Handle").toText();
    // Two parallel arrays: a group code and its value at the same index. 1001 names the
    // application and has to come first, 1000 is a text, 1005 the handle of another entity.
    line.call("SetXData", {AutoArray{1001, 1000, 1005, 1000},
                           AutoArray{"OVRA", "kod=BUD;LINK=", linked, ";opis=x"}});

    // The name goes in at slot 0; the call fills slot 1 with the codes and slot 2 with the values.
    AutoArgs out{"OVRA", AutoValue(), AutoValue()};
    line.callByRef("GetXData", out);
    EXPECT_EQ(out[1], AutoValue(AutoArray{1001, 1000, 1005, 1000}));
    EXPECT_EQ(out[2], AutoValue(AutoArray{"OVRA", "kod=BUD;LINK=", linked, ";opis=x"}));
    EXPECT_TRUE(drawing().applications().find("OVRA")) << "the application is registered";

    AutoArgs none{"INNA", AutoValue(), AutoValue()};
    line.callByRef("GetXData", none);
    EXPECT_TRUE(none[1].isEmpty()) << "no data: no array";

    const AutoValue doc = document();
    // The document carries extended data of its own: the same application name here does not
    // disturb what the line holds, as the later reads of the line show.
    doc.call("SetXData", {AutoArray{1001, 1000}, AutoArray{"OVRA", "model"}});
    AutoArgs model{"OVRA", AutoValue(), AutoValue()};
    doc.callByRef("GetXData", model);
    EXPECT_EQ(model[2], AutoValue(AutoArray{"OVRA", "model"}));

    // Each row breaks one rule: no 1001 at the start, two codes for one value, 256 characters
    // where 255 is the limit, and a handle that is not hexadecimal.
    const struct
    {
        const char* what;
        AutoArray types;
        AutoArray values;
    } refused[] = {
        {"no application first", {1000}, {"x"}},
        {"lengths differ", {1001, 1000}, {"OVRA"}},
        {"text too long", {1001, 1000}, {"OVRA", QString(256, QLatin1Char('a'))}},
        {"not a handle", {1001, 1005}, {"OVRA", "zz"}},
    };
    for (const auto& r : refused) {
        EXPECT_THROW(line.call("SetXData", {r.types, r.values}), AutomationError) << r.what;
    }

    // An object keeps at most 16383 bytes of extended data; more is refused, the data stays.
    AutoArray types{1001};
    AutoArray values{"OVRA"};
    // 70 texts of 250 characters make 17500, over the 16383 limit, while each text alone is within
    // 255. So it is the total that is refused.
    for (int i = 0; i < 70; ++i) {
        types.push_back(1000);
        values.push_back(QString(250, QLatin1Char('x')));
    }
    EXPECT_THROW(line.call("SetXData", {types, values}), AutomationError);
    line.callByRef("GetXData", out);
    EXPECT_EQ(out[2], AutoValue(AutoArray{"OVRA", "kod=BUD;LINK=", linked, ";opis=x"}));

    // The application alone removes its data; another application's stays.
    line.call("SetXData", {AutoArray{1001, 1000}, AutoArray{"INNA", "cudze"}});
    line.call("SetXData", {AutoArray{1001}, AutoArray{"OVRA"}});
    AutoArgs removed{"OVRA", AutoValue(), AutoValue()};
    line.callByRef("GetXData", removed);
    EXPECT_TRUE(removed[1].isEmpty());
    AutoArgs kept{"INNA", AutoValue(), AutoValue()};
    line.callByRef("GetXData", kept);
    EXPECT_EQ(kept[2], AutoValue(AutoArray{"INNA", "cudze"}));
}

TEST_F(AcadTest, HandleToObjectFindsEntitiesAndAttributesAndRefusesTheRest)
{
    const AutoValue doc = document();
    const AutoValue line = modelSpace().call("AddLine", {acadPoint(0, 0), acadPoint(1, 1)});
    const QString handle = line.get("Handle").toText();
    const AutoValue found = doc.call("HandleToObject", {handle});
    EXPECT_EQ(found, line) << "the same object while it is held";
    EXPECT_EQ(found.get("EndPoint"), acadPoint(1, 1));

    Drawing& d = drawing();
    // The block and its attribute definition go straight into the database, and before
    // InsertBlock, which makes the reference's attributes from the definitions it finds.
    d.addBlock("ZNAK");
    Entity tag(EntityKind::AttributeDefinition);
    tag.data<AttributeData>().tag = "NR";
    tag.data<AttributeData>().text.text = "1";
    d.add(tag, "ZNAK");
    const AutoValue insert =
        modelSpace().call("InsertBlock", {acadPoint(5, 5), "ZNAK", 1.0, 1.0, 1.0, 0.0});
    const AutoArray attributes = insert.call("GetAttributes").toArray();
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(attributes[0].get("TagString"), AutoValue("NR"));
    // The definition holds "1"; the new text goes to the attribute of this one reference.
    attributes[0].put("TextString", "12");
    // An attribute has a handle of its own and can be looked up by it like an entity.
    EXPECT_EQ(doc.call("HandleToObject", {attributes[0].get("Handle")}).get("TextString"),
              AutoValue("12"));

    line.call("Delete");
    EXPECT_THROW(line.get("Layer"), AutomationError) << "an erased entity raises";
    EXPECT_THROW(doc.call("HandleToObject", {handle}), AutomationError);
    // Well formed as a handle, but no object in this small drawing has it.
    EXPECT_THROW(doc.call("HandleToObject", {"FFFFF"}), AutomationError);
}

// Collections and vertex indexes count from the identity's base; bulges always from 0.
TEST(AcadIndexBase, ItemsAndVerticesCountFromTheBase)
{
    for (const int base : {0, 1}) {
        SCOPED_TRACE(base);
        platform::SeamTestScope seam;
        // The same identity both times with just the base replaced, so a difference between the
        // passes comes from the base alone. It is set before the host is built from the identity.
        AcadIdentity identity = AcadIdentity::autoCad(19);
        identity.indexBase = base;
        AcadHost cad(identity);
        const AutoValue doc = platform::ActiveObjects::instance()
                                  .getActiveObject("AutoCAD.Application")
                                  .get("ActiveDocument");
        const AutoValue space = doc.get("ModelSpace");
        // A lightweight polyline takes flat x, y pairs: here the vertices (0,0), (10,0) and
        // (10,10).
        const AutoValue first =
            space.call("AddLightWeightPolyline", {AutoValue::reals({0, 0, 10, 0, 10, 10})});
        space.call("AddPoint", {acadPoint(3, 3)});

        EXPECT_EQ(space.item(base), first);
        EXPECT_EQ(space.item(base + 1).get("ObjectName"), AutoValue("AcDbPoint"));
        // Two entities were added, so base + 2 is one past the last: 2 when counting from 0, 3
        // when counting from 1.
        EXPECT_THROW(space.item(base + 2), AutomationError);
        if (base == 1) {
            EXPECT_THROW(space.item(0), AutomationError) << "position 0 is no item";
        }
        // Layer 0 is there in a new drawing and comes first.
        EXPECT_EQ(doc.get("Layers").item(base).get("Name"), AutoValue("0"));
        EXPECT_EQ(first.get("Coordinate", {base + 1}), AutoValue::reals({10, 0}));
        // The third vertex, (10,10), becomes (20,20).
        first.put("Coordinate", {base + 2}, AutoValue::reals({20, 20}));
        // Bulge index 0 is the first vertex, (0,0), under either base. AddVertex at the base then
        // puts (-5,0) in front of it, which moves (0,0) and its bulge to index 1.
        first.call("SetBulge", {0, 0.5});
        first.call("AddVertex", {base, AutoValue::reals({-5, 0})});
        EXPECT_EQ(first.get("Coordinates"), AutoValue::reals({-5, 0, 0, 0, 10, 0, 20, 20}));
        EXPECT_EQ(first.call("GetBulge", {1}), AutoValue(0.5)) << "the bulge moved with its vertex";
    }
}

TEST_F(AcadTest, EntityMembersReadAndChangeTheDatabase)
{
    const AutoValue space = modelSpace();
    // This polyline takes x, y, z triples, four corners of a 10 by 10 square. The z values are 0
    // here; Elevation below lifts all the vertices to 2.
    const AutoValue pline =
        space.call("AddPolyline", {AutoValue::reals({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0})});
    EXPECT_EQ(pline.get("ObjectName"), AutoValue("AcDb2dPolyline"));
    // Closing is a flag and adds no vertex: Coordinates still lists four points.
    pline.put("Closed", true);
    pline.put("Elevation", 2.0);
    EXPECT_EQ(pline.get("Coordinates"), AutoValue::reals({0, 0, 2, 10, 0, 2, 10, 10, 2, 0, 10, 2}));

    // Both slots are filled by the call, the lower corner first; the same pair serves again for
    // the offset outline.
    AutoArgs box{AutoValue(), AutoValue()};
    pline.callByRef("GetBoundingBox", box);
    EXPECT_EQ(box[0], acadPoint(0, 0, 2));
    EXPECT_EQ(box[1], acadPoint(10, 10, 2));

    // The move is the difference of the two points, (1,1), so the square now runs from 1 to 11 and
    // keeps its elevation.
    pline.call("Move", {acadPoint(0, 0), acadPoint(1, 1)});
    EXPECT_EQ(pline.get("Coordinate", {0}), AutoValue::reals({1, 1, 2}));

    // Offset gives an array, since one outline may yield several; this one yields one. Growing by
    // 1 takes the lower corner from (1,1) back to (0,0).
    const AutoValue offset = pline.call("Offset", {1.0});
    ASSERT_EQ(offset.toArray().size(), 1u);
    offset.toArray()[0].callByRef("GetBoundingBox", box);
    EXPECT_EQ(box[0], acadPoint(0, 0, 2)) << "a closed polyline grows outward";

    const AutoValue text = space.call("AddText", {"Ala", acadPoint(5, 5), 3.0});
    text.put("Alignment", 10); // middle centre
    text.put("TextAlignmentPoint", acadPoint(6, 6));
    // A reference into the newest entity, so it is checked before the paragraph text is added. The
    // one Alignment value splits into horizontal 1 and vertical 2, and the anchor is the alignment
    // point (6,6), not the insertion point (5,5).
    const TextData& t = *drawing().newest()->textData();
    EXPECT_EQ(t.height, 3.0);
    EXPECT_EQ(t.horizontal, 1);
    EXPECT_EQ(t.vertical, 2);
    EXPECT_EQ(t.anchor(), (Point3{6, 6, 0}));
    // The alignments run from 0 to 14, so 15 is the first value out of range.
    EXPECT_THROW(text.put("Alignment", 15), AutomationError);
    EXPECT_THROW(text.get("Name"), AutomationError) << "only block references have a Name";

    // A line break in the given text is stored as the paragraph code \P.
    const AutoValue mtext = space.call("AddMText", {acadPoint(0, 0), 10.0, "a\nb"});
    mtext.put("BackgroundFill", true);
    EXPECT_EQ(drawing().newest()->data<MTextData>().text, "a\\Pb");
    EXPECT_EQ(drawing().newest()->data<MTextData>().backgroundFlags, 3);

    const AutoValue circle = space.call("AddCircle", {acadPoint(0, 0), 2.0});
    // Scaled by 2 about its own centre: the radius goes from 2 to 4.
    circle.call("ScaleEntity", {acadPoint(0, 0), 2.0});
    EXPECT_EQ(circle.get("Radius"), AutoValue(4.0));
    try {
        space.call("AddCircle", {acadPoint(0, 0), 0.0});
        ADD_FAILURE() << "a circle without a radius was made";
    } catch (const AutomationError& error) {
        // The wording is checked too, as it tells the person what was wrong.
        EXPECT_EQ(error.message(), QString::fromUtf8("Promień musi być większy od zera"));
    }
    // Assigning a layer does not create it; the name has to exist already.
    EXPECT_THROW(circle.put("Layer", "brak"), AutomationError);
}

// A hidden entity stays in the drawing but is neither picked nor shown, and the DXF keeps it
// hidden; shown again it is picked again.
TEST_F(AcadTest, VisibleHidesAnEntityThatStaysInTheDrawing)
{
    const AutoValue line = modelSpace().call("AddLine", {acadPoint(0, 0), acadPoint(10, 0)});
    EXPECT_EQ(line.get("Visible"), AutoValue(true));
    // Taken from the entity now, as it is needed both for the pick and to find the line in the
    // drawing read back. That also requires the DXF to keep handles.
    const Handle handle = drawing().newest()->handle;
    line.put("Visible", false);
    EXPECT_EQ(line.get("Visible"), AutoValue(false));
    // The point lies on the middle of the line, so distance cannot explain the miss; 0 stands for
    // nothing picked.
    EXPECT_EQ(drawing().entityAt({5, 0, 0}, 0.1), 0) << "a hidden entity is not picked";
    DxfResult read;
    // Written to bytes and read into a second drawing, without a file on disk.
    const std::unique_ptr<Drawing> back = readDxf(dxfBytes(drawing()), &read);
    ASSERT_TRUE(back && read.ok);
    ASSERT_NE(back->entity(handle), nullptr);
    EXPECT_FALSE(back->entity(handle)->visible);
    line.put("Visible", true);
    EXPECT_EQ(drawing().entityAt({5, 0, 0}, 0.1), handle);
}

TEST_F(AcadTest, ExplodeAndImportAddEntitiesAndDocumentsOpenFiles)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("wstaw.dxf");
    {
        // The source drawing ends with this block; from here on just the saved file supplies the
        // two entities.
        Drawing source;
        source.add(Entity::line({0, 0, 0}, {1, 0, 0}));
        source.add(Entity::point({2, 2, 0}));
        ASSERT_TRUE(saveDxf(source, file).ok);
    }
    const AutoValue doc = document();
    // Import adds the two entities themselves, not a reference to them.
    doc.call("Import", {file, acadPoint(0, 0), 1.0});
    EXPECT_EQ(modelSpace().get("Count"), AutoValue(2));

    const AutoValue insert =
        modelSpace().call("InsertBlock", {acadPoint(10, 0), file, 1.0, 1.0, 1.0, 0.0});
    EXPECT_EQ(insert.get("Name"), AutoValue("wstaw")) << "a file inserts as a block named after it";
    // Explode adds the parts beside the reference: 2 imported, 1 reference and 2 parts make 5. The
    // line that starts at (0,0) in the file starts at the insertion point (10,0).
    const AutoValue parts = insert.call("Explode");
    EXPECT_EQ(parts.toArray().size(), 2u);
    EXPECT_EQ(parts.toArray()[0].get("StartPoint"), acadPoint(10, 0));
    EXPECT_EQ(modelSpace().get("Count"), AutoValue(5)) << "the reference stays until deleted";

    // The opened file becomes the active document, so document() and modelSpace() would reach it
    // from here on.
    const AutoValue opened = application().get("Documents").call("Open", {file});
    EXPECT_EQ(opened.get("FullName"), AutoValue(file));
    EXPECT_EQ(application().get("ActiveDocument"), opened);
    EXPECT_EQ(application().get("Documents").get("Count"), AutoValue(2));
    EXPECT_THROW(application().get("Documents").call("Open", {folder.filePath("brak.dxf")}),
                 AutomationError);
}

TEST_F(AcadTest, UtilityAsksThePersonInsideTheCall)
{
    const AutoValue utility = document().get("Utility");
    const AutoValue line = modelSpace().call("AddLine", {acadPoint(0, 0), acadPoint(10, 0)});
    // One answer per question, in the order of the calls below: GetPoint, GetCorner, GetEntity,
    // then Esc for the last GetPoint. The line has to exist first because the pick names its
    // handle.
    user.point({1, 2, 0}).point({5, 6, 0}).pick(drawing().newest()->handle, {5, 0, 0}).escape();

    utility.call("Prompt", {"\nWskaż punkt"});
    EXPECT_EQ(utility.call("GetPoint"), acadPoint(1, 2));
    EXPECT_EQ(utility.call("GetCorner", {acadPoint(1, 2), "Drugi narożnik: "}), acadPoint(5, 6));
    // Slots 0 and 1 receive the entity and the picked point; slot 2 passes the prompt in.
    AutoArgs picked{AutoValue(), AutoValue(), "Wskaż linię"};
    utility.callByRef("GetEntity", picked);
    EXPECT_EQ(picked[0], line);
    EXPECT_EQ(picked[1], acadPoint(5, 0));
    EXPECT_THROW(utility.call("GetPoint"), AutomationError) << "Esc raises";
    // Prompt shows a message and uses up no answer; the prompt texts given to GetCorner and
    // GetEntity are not among the messages.
    EXPECT_EQ(user.messages(), QStringList{"\nWskaż punkt"});
    // An angle of pi/2 points straight up, so y is 1 + 2 = 3.
    EXPECT_EQ(utility.call("PolarPoint", {acadPoint(1, 1), std::numbers::pi / 2, 2.0}).toPoint()[1],
              3.0);
}

TEST_F(AcadTest, SelectionSetsSelectByWindowPreviousAndOnScreen)
{
    const AutoValue space = modelSpace();
    space.call("AddLine", {acadPoint(0, 0), acadPoint(10, 0)});
    const AutoValue far = space.call("AddPoint", {acadPoint(50, 50)});
    const AutoValue sets = document().get("SelectionSets");
    const AutoValue set = sets.call("Add", {"TMPSSET"});
    // A name can be taken just once while its set exists.
    EXPECT_THROW(sets.call("Add", {"TMPSSET"}), AutomationError);

    set.call("Select", {1, acadPoint(5, -1), acadPoint(6, 1)}); // crossing catches the line
    EXPECT_EQ(set.get("Count"), AutoValue(1));
    // Emptied first, so that the count of 0 below speaks for the window selection alone. The box
    // spans x from 5 to 6 of a line that runs from 0 to 10.
    set.call("Clear");
    set.call("Select", {0, acadPoint(5, -1), acadPoint(6, 1)}); // a window must hold it whole
    EXPECT_EQ(set.get("Count"), AutoValue(0));

    // The newest entity is the point at (50,50); Enter ends the picking.
    user.pick(drawing().newest()->handle, {50, 50, 0}).enter();
    set.call("SelectOnScreen");
    EXPECT_EQ(set.item(0), far);
    set.call("Delete");
    EXPECT_EQ(sets.get("Count"), AutoValue(0));
}

TEST_F(AcadTest, FaultInjectionMakesAMemberFailSoTheCallerFallsBack)
{
    // The fault is matched by object and member name. AddLine raises without adding anything, so
    // the single entity counted below comes from the command line.
    seam.faults().raise("ModelSpace", "AddLine");
    // What a program does: the object model first, the command line when it refuses.
    try {
        modelSpace().call("AddLine", {acadPoint(200, 100), acadPoint(220, 110)});
        FAIL() << "the fault did not raise";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.kind(), AutomationError::Kind::Failed);
        // The first carriage return ends the second point; the empty answer after it ends the
        // command, which would otherwise go on asking for points.
        send("_LINE 200.0000,100.0000,0.0000 220.0000,110.0000,0.0000\r\r");
    }
    ASSERT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_EQ(drawing().newest()->data<LineData>().end, (Point3{220, 110, 0}));
    // The call is in the transcript although it raised.
    EXPECT_TRUE(seam.transcript().lines().contains(
        "automation: ModelSpace.AddLine([200.0, 100.0, 0.0], [220.0, 110.0, 0.0])"));

    // Fetching the document does not use up a read; the first two GetVariable calls do, and the
    // third finds the command line idle.
    cad->documentObject(&drawing())->keepCommandActiveFor(2);
    const AutoValue doc = document();
    EXPECT_EQ(doc.call("GetVariable", {"CMDACTIVE"}), AutoValue(1));
    EXPECT_EQ(doc.call("GetVariable", {"CMDACTIVE"}), AutoValue(1));
    EXPECT_EQ(doc.call("GetVariable", {"CMDACTIVE"}), AutoValue(0)) << "busy for two reads";
}

TEST_F(AcadTest, UndoMarksTakeBackWhatTheObjectModelDid)
{
    const AutoValue doc = document();
    modelSpace().call("AddPoint", {acadPoint(0, 0)});
    // The first point was added before the mark, so it has to survive the undo.
    doc.call("StartUndoMark");
    modelSpace().call("AddPoint", {acadPoint(1, 1)});
    modelSpace().call("AddPoint", {acadPoint(2, 2)});
    doc.call("EndUndoMark");
    // One step takes back the whole marked group: three points less the two inside the marks leave
    // one.
    send("_.UNDO 1\r");
    EXPECT_EQ(drawing().modelSpace().count(), 1);
}

// The symbol-name rule of the CAD holds for every way a name enters the drawing: references
// and -XREF as Blocks.Add, layers made by entmake as by Layers.Add; a single-line text takes
// no line break (only a paragraph text does).
TEST_F(AcadTest, NamesAndTextsTheCadForbidsAreRefusedEveryWay)
{
    QTemporaryDir dir;
    Drawing other;
    other.add(Entity::circle({0, 0, 0}, 3));
    const QString file = dir.filePath("ref.dxf");
    ASSERT_TRUE(saveDxf(other, file).ok);
    const AutoValue space = modelSpace();
    for (const QString bad : {"a;b", "a,b", "a=b", "a\"b", "a`b", "a:b", "a<b"}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(document().get("Blocks").call("Add", {AutoValue::point(0, 0, 0), bad}), AutomationError);
        EXPECT_THROW(space.call("AttachExternalReference", {file, bad, AutoValue::point(0, 0, 0), 1.0, 1.0, 1.0, 0.0, false}),
                     AutomationError);
        EXPECT_THROW(document().get("Layers").call("Add", {bad}), AutomationError);
        // Only the quote needs escaping inside a LISP string. Left as it is, it would end the
        // string early, and the expression would fail on its syntax instead of the name.
        const QString layer = QString(bad).replace('"', "\\\"");
        send(QStringLiteral("(setq made (entmake (list '(0 . \"LINE\") '(8 . \"%1\") '(10 0.0 0.0 0.0) '(11 1.0 0.0 0.0))))\r").arg(layer));
        // entmake is judged by the layer table: a refused name must not have made a layer.
        EXPECT_FALSE(drawing().layers().contains(bad));
    }
    // No block name is given to the command, so it comes from the file name: a;b.dxf would become
    // the block "a;b".
    const QString badFile = dir.filePath("a;b.dxf");
    ASSERT_TRUE(saveDxf(other, badFile).ok);
    // Marks where the messages stand now, so that what the loop above caused is not searched.
    const qsizetype before = user.messages().size();
    // FILEDIA 0 makes the command ask for the file at the command line instead of in a dialog; the
    // empty (command) ends whatever is still being asked.
    send(QStringLiteral("(command \"FILEDIA\" \"0\" \"_-XREF\" \"_A\" \"%1\")\r(command)\r").arg(badFile));
    EXPECT_EQ(drawing().block("a;b"), nullptr);
    EXPECT_TRUE(user.messages().mid(before).join('\n').contains("Nieprawidłowa nazwa bloku"))
        << user.messages().mid(before).join('\n').toStdString();

    EXPECT_THROW(space.call("AddText", {"jeden\ndwa", AutoValue::point(0, 0, 0), 2.5}), AutomationError);
    const AutoValue text = space.call("AddText", {"jeden", AutoValue::point(0, 0, 0), 2.5});
    EXPECT_THROW(text.put("TextString", "jeden\r\ndwa"), AutomationError);
    EXPECT_EQ(text.get("TextString"), AutoValue("jeden"));
    send("(setq made (entmake (list '(0 . \"TEXT\") '(10 0.0 0.0 0.0) '(40 . 2.5) '(1 . \"a\\nb\"))))\r");
    // Still the text made by AddText: neither the refused assignment nor the refused entmake left
    // anything behind.
    EXPECT_EQ(drawing().newest()->textData()->text, "jeden");
    EXPECT_NO_THROW(space.call("AddMText", {AutoValue::point(0, 0, 0), 10.0, "jeden\\Pdwa"}));
}

namespace {

// The message of the failure a member raises; empty when it raised none.
template <class Call>
QString layerRenameFailure(Call&& call)
{
    // A result that is not empty proves two things: the call raised, and the failure carries a
    // message. An exception of another type passes through to the test.
    try {
        call();
    } catch (const AutomationError& error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST_F(AcadTest, LayerNameRenamesTheLayerAndRefusesZeroAndTakenNames)
{
    const AutoValue layers = document().get("Layers");
    const AutoValue budynki = layers.call("Add", {"Budynki"});
    layers.call("Add", {"Drogi"});
    // Made active so that the line below lands on this layer and both have to follow the rename.
    document().put("ActiveLayer", budynki);
    modelSpace().call("AddLine", {AutoValue::point(0, 0, 0), AutoValue::point(5, 5, 0)});

    budynki.put("Name", "BUD");
    EXPECT_EQ(budynki.get("Name"), AutoValue("BUD")) << "the object stays with its layer";
    // Entities keep their layer by name, so a rename has to rewrite the name in each entity on
    // that layer.
    EXPECT_EQ(drawing().newest()->layer, "BUD");
    EXPECT_EQ(document().get("ActiveLayer").get("Name"), AutoValue("BUD"));
    // Count - 1 is the last item because the fixture's identity counts from 0.
    const AutoValue line = modelSpace().call("Item", {modelSpace().get("Count").toInt() - 1});
    EXPECT_EQ(line.get("Layer"), AutoValue("BUD"));

    // Taken by "Drogi": layer names are compared without regard to case.
    EXPECT_FALSE(layerRenameFailure([&] { budynki.put("Name", "drogi"); }).isEmpty());
    // A slash is among the characters a symbol name may not contain.
    EXPECT_FALSE(layerRenameFailure([&] { budynki.put("Name", "z/ukosnikiem"); }).isEmpty());
    // Layer 0 has to be there in every drawing, so even a valid free name is refused for it.
    EXPECT_FALSE(layerRenameFailure([&] { layers.call("Item", {"0"}).put("Name", "Zero"); }).isEmpty());
    // The refused renames left the earlier name in place.
    EXPECT_EQ(budynki.get("Name"), AutoValue("BUD"));
    EXPECT_TRUE(drawing().layers().contains(QStringLiteral("0")));
}
