/*
 * Drives the CAD host the way a client program does, through late-bound get, put and call on
 * automation objects, and checks the outcome through those objects or directly in the host's
 * drawing. An element made by the application stands outside the model until AddElement gives it
 * an ID; from then on edits to its object reach the model only with Rewrite, so the tests read
 * elements back by ID to see what was really stored. Refused requests surface as AutomationError.
 * Key-ins set the active settings that new elements take.
 */
#include "tests/cadhost/ustnfixture.h"

#include "platform/activeobjects.h"
#include "platform/autoobject.h"
#include "platform/automationerror.h"
#include "platform/windowlist.h"

using platform::AutoArgs;
using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

namespace {

// Drains an enumerator into the IDs of its elements, in the order it gives them. MoveNext has to
// come before each Current, the first included, because the enumerator starts ahead of its first
// element; an empty scan gives an empty list.
QList<qint64> ids(const AutoValue& enumerator)
{
    QList<qint64> found;
    while (enumerator.call("MoveNext").toBool()) {
        found << enumerator.get("Current").get("ID").toInt64();
    }
    return found;
}

} // namespace

// Covers both ends of the host's life: while it runs, the application, its helper objects and its
// window can be found from outside, and once it is destroyed none of them answers. The destruction
// must stay last, since the earlier checks need a live host.
TEST_F(UstnTest, TheCadIsOnTheDesktopWhileTheHostLives)
{
    EXPECT_EQ(app.get("Version").toText(), "10.00.00.25");
    EXPECT_TRUE(app.get("HasActiveDesignFile").toBool());
    // Asking for a new application hands back the running one, equal to the fixture's, not a
    // second instance.
    EXPECT_EQ(platform::ActiveObjects::instance().createObject("MicroStationDGN.Application"), app);
    const AutoValue criteria =
        platform::ActiveObjects::instance().createObject("MicroStationDGN.ElementScanCriteria");
    EXPECT_EQ(criteria.toObject()->typeName(), "ElementScanCriteria");
    const auto window = platform::WindowList::instance().findByClass("MstnTop");
    // Has to stop the test on failure, because the lookup by this handle is dereferenced right
    // after.
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(platform::WindowList::instance().find(window)->title.startsWith(
        app.get("Caption").toText()));

    // The fixture's app value outlives the host here, so a program still holding the object must
    // get an error from it and not reach into a destroyed host.
    host.reset();
    EXPECT_THROW(platform::ActiveObjects::instance().getActiveObject("MicroStationDGN.Application"),
                 AutomationError);
    EXPECT_EQ(platform::WindowList::instance().findByClass("MstnTop"), 0u);
    EXPECT_THROW(app.get("ActiveModelReference"), AutomationError) << "the CAD has gone";
}

// New elements take level, colour, weight, style and text height from the active settings when the
// first argument is empty, and from the element passed there otherwise.
TEST_F(UstnTest, CreatedElementsTakeTheActiveSettingsOrTheirTemplate)
{
    // One key-in string carries several commands split by semicolons, run in turn: the level must
    // be created before lv can make it active.
    keyin("level create Granice;lv=Granice;co=3;wt=1;lc=2;th=1.5");
    const AutoValue line = app.call("CreateLineElement", {AutoValue(), point(0, 0), point(3, 4)});
    EXPECT_EQ(line.get("ID").toInt64(), 0) << "not in a model yet";
    model().call("AddElement", {line});
    EXPECT_GT(line.get("ID").toInt64(), 0);
    EXPECT_EQ(read(line, "Level.Name").toText(), "Granice");
    EXPECT_EQ(line.get("Color").toInt(), 3);
    EXPECT_EQ(line.get("LineWeight").toInt(), 1);
    EXPECT_EQ(read(line, "LineStyle.Name").toText(), "2");

    // Moves the active colour away from the line's, so that the 3 found on the shape can only have
    // come from the template.
    keyin("co=7");
    const AutoValue copy =
        app.call("CreateShapeElement", {line, AutoArray{point(0, 0), point(1, 0), point(1, 1)}});
    EXPECT_EQ(copy.get("Color").toInt(), 3) << "from the template";
    EXPECT_EQ(copy.get("Type").toInt(), 6);
    EXPECT_EQ(copy.get("VerticesCount").toInt(), 4) << "a shape repeats its first vertex";

    const AutoValue text = app.call("CreateTextElement", {AutoValue(), "Ogród", point(10, 20),
                                                          app.call("RotationAboutZ", {0.5})});
    model().call("AddElement", {text});
    EXPECT_EQ(text.get("Origin").toPoint(), (platform::Point3{10, 20, 0}));
    EXPECT_DOUBLE_EQ(read(text, "TextStyle.Height").toDouble(), 1.5);
    EXPECT_EQ(text.get("Type").toInt(), 17);

    // A text node starts without text and gains it line by line; Text then joins the lines with a
    // line feed.
    const AutoValue node = app.call("CreateTextNodeElement",
                                    {AutoValue(), point(0, 0), app.call("RotationAboutZ", {0.0})});
    node.call("AddTextLine", {"pierwszy"});
    node.call("AddTextLine", {"drugi"});
    model().call("AddElement", {node});
    EXPECT_EQ(node.get("Type").toInt(), 7);
    EXPECT_EQ(node.get("Text").toText(), "pierwszy\ndrugi");

    // An element object can enter the model once. A level that does not exist is likewise refused,
    // not created on the way.
    EXPECT_THROW(model().call("AddElement", {line}), AutomationError) << "already in the model";
    EXPECT_THROW(line.put("Level", "Nieznany"), AutomationError);
}

// An element object holds its own state: edits stay in it until Rewrite, and a fresh read by ID
// shows what the model holds meanwhile.
TEST_F(UstnTest, ElementChangesWaitForRewrite)
{
    const AutoValue line = app.call("CreateLineElement", {AutoValue(), point(0, 0), point(1, 0)});
    model().call("AddElement", {line});
    const qint64 id = line.get("ID").toInt64();
    // Vertex indexes count from 0, so 1 is the end point of this two-point line. The model still
    // gives (1,0) until the Rewrite below, then (5,0).
    line.call("SetVertex", {1, point(5, 0)});
    EXPECT_EQ(model().call("GetElementByID", {id}).get("EndPoint").toPoint(),
              (platform::Point3{1, 0, 0}));
    line.call("Rewrite");
    EXPECT_EQ(model().call("GetElementByID", {id}).get("EndPoint").toPoint(),
              (platform::Point3{5, 0, 0}));
    // The extra vertex changes the element's type on Rewrite but not its ID, which is why the same
    // id still finds it.
    line.call("InsertVertex", {1, point(2, 2)});
    line.call("Rewrite");
    const AutoValue reread = model().call("GetElementByID", {id});
    EXPECT_EQ(reread.get("Type").toInt(), 4) << "a third vertex makes a line string";
    EXPECT_EQ(reread.get("VerticesCount").toInt(), 3);

    // Removed through one object, the element is gone for the other as well: line was obtained
    // separately, yet its next property read throws. An ID that was never given out throws too, so
    // a lookup does not signal absence with an empty value.
    model().call("RemoveElement", {reread});
    EXPECT_THROW(model().call("GetElementByID", {id}), AutomationError);
    EXPECT_THROW(line.get("Color"), AutomationError) << "the removed element fails";
    EXPECT_THROW(model().call("GetElementByID", {987654}), AutomationError);
}

// Vertices added one by one, at the end or at an index, give the string in their order, each
// with its height; a closed shape takes none after its first vertex.
TEST_F(UstnTest, VerticesAddedOneByOneMakeALineString)
{
    // Starts with vertices 0 and 1, so each index i in the loop equals the current count and
    // appends. The point without an index goes to the end as the seventh vertex, and the one with
    // index 1 pushes (1,0) and all after it one place up, making eight.
    const AutoValue line = app.call("CreateLineElement", {AutoValue(), point(0, 0), point(1, 0)});
    for (int i = 2; i < 6; ++i)
        line.call("AddVertex", {AutoValue::point(i, i % 2, i), i});
    line.call("AddVertex", {point(9, 9)});
    line.call("AddVertex", {point(0.5, -1), 1});
    model().call("AddElement", {line});
    EXPECT_EQ(line.get("Type").toInt(), 4);
    QList<platform::Point3> vertices;
    // Held in a local so that the array lives through the whole loop.
    const AutoValue all = line.get("Vertices");
    for (const AutoValue& v : all.toArray())
        vertices << v.toPoint();
    EXPECT_EQ(vertices, (QList<platform::Point3>{{0, 0, 0}, {0.5, -1, 0}, {1, 0, 0}, {2, 0, 2}, {3, 1, 3},
                                                 {4, 0, 4}, {5, 1, 5}, {9, 9, 0}}));
    EXPECT_THROW(line.call("AddVertex", {point(1, 1), 12}), AutomationError) << "no place 12";

    // Three corners are stored as four vertices, the closing one at index 3. Inserting at 3
    // therefore still leaves the closing vertex last, and the count becomes five.
    const AutoValue shape = app.call("CreateShapeElement", {AutoValue(), AutoArray{point(0, 0), point(1, 0), point(1, 1)}});
    shape.call("AddVertex", {point(0, 1), 3});
    EXPECT_EQ(shape.get("VerticesCount").toInt(), 5) << "inserted before the closing vertex";
}

// Extended data is a list of type and value pairs filed under an application name. Like other
// element changes it reaches the model with Rewrite, and setting or removing one application's
// list leaves the others alone.
TEST_F(UstnTest, ExtendedDataIsKeptPerApplication)
{
    const AutoValue line = app.call("CreateLineElement", {AutoValue(), point(0, 0), point(1, 0)});
    model().call("AddElement", {line});
    const qint64 id = line.get("ID").toInt64();
    EXPECT_TRUE(line.call("GetXData", {"OVRA"}).toArray().empty());

    // AppendXDatum takes the list by reference: it begins as an empty value, and each call writes
    // the grown list back into append[0]. Only the type and value slots are replaced before the
    // second call, so the first datum is kept.
    AutoArgs append{AutoValue(), 1000, "kod=A;LINK="};
    app.callByRef("AppendXDatum", append);
    append[1] = 1005;
    append[2] = "47";
    app.callByRef("AppendXDatum", append);
    line.call("SetXData", {"OVRA", append[0]});
    // The list may also be given as plain two-item arrays, without AppendXDatum.
    line.call("SetXData", {"MSG40", AutoArray{AutoArray{1000, "kod"}, AutoArray{1000, "B"}}});
    EXPECT_FALSE(model().call("GetElementByID", {id}).call("HasXData", {"OVRA"}).toBool())
        << "not in the file before Rewrite";
    line.call("Rewrite");

    const AutoValue reread = model().call("GetElementByID", {id});
    // The name is matched without regard to case: data stored under OVRA is found as ovra.
    const AutoArray ovra = reread.call("GetXData", {"ovra"}).toArray();
    ASSERT_EQ(ovra.size(), 2u);
    EXPECT_EQ(ovra[0].get("Type").toInt(), 1000);
    EXPECT_EQ(ovra[0].get("Value").toText(), "kod=A;LINK=");
    EXPECT_EQ(ovra[1].get("Type").toInt(), 1005);
    EXPECT_EQ(ovra[1].get("Value").toText(), "47");
    EXPECT_EQ(reread.call("GetXData", {"MSG40"}).toArray().at(1).get("Value").toText(), "B");

    // Removal waits for Rewrite as well. A second removal of the same name throws, so callers have
    // to check HasXData first if they are unsure.
    reread.call("RemoveXData", {"MSG40"});
    reread.call("Rewrite");
    EXPECT_FALSE(model().call("GetElementByID", {id}).call("HasXData", {"MSG40"}).toBool());
    EXPECT_TRUE(model().call("GetElementByID", {id}).call("HasXData", {"OVRA"}).toBool());
    EXPECT_THROW(reread.call("RemoveXData", {"MSG40"}), AutomationError) << "none left";
    EXPECT_THROW(line.call("SetXData", {"OVRA", AutoArray{AutoArray{1040, "x"}}}), AutomationError)
        << "a value that does not fit its type";

    // The model's own data is apart from its elements'.
    model().call("SetXData", {"OVRA", AutoArray{AutoArray{1000, "model"}}});
    EXPECT_EQ(model().call("GetXData", {"OVRA"}).toArray().at(0).get("Value").toText(), "model");
    EXPECT_EQ(reread.call("GetXData", {"OVRA"}).toArray().size(), 2u);
}

// Scans the same five elements without criteria, with a list of allowed types plus a range, and
// with a single type shut out.
TEST_F(UstnTest, ScanCriteriaSelectByRangeAndType)
{
    const AutoValue line = app.call("CreateLineElement", {AutoValue(), point(0, 0), point(10, 0)});
    const AutoValue near = app.call("CreateTextElement", {AutoValue(), "blisko", point(5, 5)});
    const AutoValue far = app.call("CreateTextElement", {AutoValue(), "daleko", point(50, 50)});
    for (const AutoValue& e : {line, near, far}) {
        model().call("AddElement", {e});
    }
    // A cell with a tag, put in through the database.
    cadhost::Drawing& d = host->drawing();
    d.addBlock("ZNAK");
    d.add(cadhost::Entity::circle({0, 0, 0}, 0.5), "ZNAK");
    // The cell is centred on (6,6) with a circle of radius 0.5, and its tag sits at (6,7), so both
    // fall inside the 10 by 10 range scanned below.
    cadhost::Entity cell = cadhost::Entity::insert("ZNAK", {6, 6, 0});
    cadhost::Entity tag(cadhost::EntityKind::Attribute);
    tag.data<cadhost::AttributeData>().tag = "NR";
    tag.data<cadhost::AttributeData>().text = {"12", {6, 7, 0}, {6, 7, 0}, 0.5};
    cell.data<cadhost::InsertData>().attributes.push_back(tag);
    const cadhost::Handle cellHandle = d.add(cell);
    // The handle is read from the stored cell because the drawing assigns it on adding; the local
    // tag was only copied into the cell before that.
    const auto tagHandle =
        qint64(d.entity(cellHandle)->data<cadhost::InsertData>().attributes[0].handle);

    const qint64 lineId = line.get("ID").toInt64();
    const qint64 nearId = near.get("ID").toInt64();
    const qint64 farId = far.get("ID").toInt64();
    EXPECT_EQ(ids(model().call("Scan")),
              (QList<qint64>{lineId, nearId, farId, qint64(cellHandle), tagHandle}))
        << "file order, tags after their cell";

    const AutoValue criteria = app.call("CreateObject", {"MicroStationDGN.ElementScanCriteria"});
    // Clears the types first, so that the loop builds the complete list of those let through; the
    // line's type is not among them.
    criteria.call("ExcludeAllTypes");
    for (int type : {2, 7, 17, 35, 37}) {
        criteria.call("IncludeType", {type});
    }
    criteria.call("ExcludeNonGraphical");
    // The range is given a great height both ways so that only x and y decide: the near text at
    // (5,5) is in, the far one at (50,50) out.
    criteria.call("IncludeOnlyOverlappingRange", {point(0, 0, -1e6), point(10, 10, 1e6)});
    EXPECT_EQ(ids(model().get("GraphicalElementCache").call("Scan", {criteria})),
              (QList<qint64>{nearId, qint64(cellHandle), tagHandle}))
        << "the line is in range but of another type, the far text out of range";

    // Fresh criteria let everything through, so one exclusion drops just the two texts. The tag
    // stays, which shows that it is not counted as type 17 although it has text.
    const AutoValue texts = app.call("CreateObject", {"MicroStationDGN.ElementScanCriteria"});
    texts.call("ExcludeType", {17});
    EXPECT_EQ(ids(model().call("Scan", {texts})),
              (QList<qint64>{lineId, qint64(cellHandle), tagHandle}));
    EXPECT_EQ(model().call("GetElementByID", {tagHandle}).get("Text").toText(), "12");
}

// Settings are reached by expression, with or without the leading tcb->, and follow key-ins;
// unknown or read-only ones throw on writing. Configuration variables are looked up by name, and
// an undefined one throws.
TEST_F(UstnTest, CExpressionsAndConfigurationVariables)
{
    app.call("SetCExpressionValue", {"tcb->msToolSettings.rotate.method", 1, "TRANSFRM"});
    EXPECT_EQ(app.call("GetCExpressionValue", {"msToolSettings.rotate.method"}).toInt(), 1);
    keyin("lc=4");
    EXPECT_EQ(app.call("GetCExpressionValue", {"tcb->symbology.style"}).toInt(), 4);
    EXPECT_THROW(app.call("SetCExpressionValue", {"tcb->nosuch.value", 1}), AutomationError);
    EXPECT_THROW(app.call("SetCExpressionValue", {"tcb->symbology.style", 1}), AutomationError)
        << "read only";

    host->setConfigurationVariable("_USTN_WORKSPACE", "/praca");
    // The reference is stored as written and resolved on reading: passing true expands it to
    // /praca/komorki/, false returns the raw text. The lower-case lookup below finds the same
    // variable.
    host->setConfigurationVariable("MS_CELL", "$(_USTN_WORKSPACE)/komorki/");
    const AutoValue workspace = app.get("ActiveWorkspace");
    EXPECT_EQ(workspace.call("ConfigurationVariableValue", {"MS_CELL", true}).toText(),
              "/praca/komorki/");
    EXPECT_EQ(workspace.call("ConfigurationVariableValue", {"ms_cell", false}).toText(),
              "$(_USTN_WORKSPACE)/komorki/");
    EXPECT_THROW(workspace.call("ConfigurationVariableValue", {"MS_NIEMA", true}), AutomationError);
}

namespace {

// The message of the failure a member raises; empty when it raised none.
template <class Call>
QString levelRenameFailure(Call&& call)
{
    // Only AutomationError becomes text; another exception passes through and fails the test.
    // Callers take a non-empty result as proof of refusal.
    try {
        call();
    } catch (const platform::AutomationError& error) {
        return error.message();
    }
    return {};
}

} // namespace

// Elements carry their level by name, so a rename has to change the level and every element on it
// together; otherwise they would point to a name that no longer exists.
TEST_F(UstnTest, LevelNameRenamesTheLevelAndItsElements)
{
    const AutoValue levels = app.get("ActiveDesignFile").get("Levels");
    const AutoValue level = levels.call("Add", {"Budynki"});
    levels.call("Add", {"Drogi"});
    // Added directly to the drawing, so the test can read back the layer name the entity itself
    // stores.
    cadhost::Entity line = cadhost::Entity::line({0, 0, 0}, {1, 0, 0});
    line.layer = QStringLiteral("Budynki");
    const cadhost::Handle h = host->drawing().add(line);

    level.put("Name", "Budynki_nowe");
    EXPECT_EQ(level.get("Name"), AutoValue("Budynki_nowe"));
    EXPECT_EQ(host->drawing().entity(h)->layer, "Budynki_nowe");
    // Unlike GetElementByID, Find reports a missing name with an empty value.
    EXPECT_TRUE(levels.call("Find", {"Budynki"}).isEmpty());

    // Three renames are refused: to a name already taken, to an empty name, and of the Default
    // level. The level keeps its earlier name after the failed attempts.
    EXPECT_FALSE(levelRenameFailure([&] { level.put("Name", "Drogi"); }).isEmpty());
    EXPECT_FALSE(levelRenameFailure([&] { level.put("Name", ""); }).isEmpty());
    EXPECT_FALSE(levelRenameFailure([&] { levels.call("Find", {"Default"}).put("Name", "X"); }).isEmpty());
    EXPECT_EQ(level.get("Name"), AutoValue("Budynki_nowe"));
}
