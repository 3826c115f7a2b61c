/*
 * Checks what the bridge reads back from elements a person picks: handles, clicked points, kind
 * words, properties, line vertices and text placement. Picks travel by automation calls, by an
 * AutoLISP function in GstarCAD 2010, or, in BasicPicks, by a BASIC macro that writes an answer
 * file. A test attaches a CAD, opens a CadOperation, draws, queues the person's answers in `user`
 * and calls the bridge, then compares the outputs and the vkLastPick globals. Interface X is the
 * CAD's y, so expected coordinates are swapped.
 */
#include "cadbridge/entities/entitykinds.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/readback/kindwords.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/pickelement.h"
#include "cadbridge/readback/picklinevertices.h"
#include "cadbridge/readback/picktext.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/ustn/elementtypes.h"
#include "common/files.h"
#include "model/pickproperties.h"
#include "platform/autoobject.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

#include <cmath>
#include <numbers>

using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::Handle;
using cadhost::Point3;
using platform::AutoValue;

namespace {

// An automation object that only names itself, as an entity of any CAD would.
class NamedEntity : public platform::AutoObject
{
public:
    NamedEntity(const QString& name, int type)
        : AutoObject(QStringLiteral("Entity"))
    {
        // The lambdas capture name and type by value, because they are called long after the
        // constructor's arguments are gone.
        addProperty(QStringLiteral("EntityName"), [name] { return AutoValue(name); });
        addProperty(QStringLiteral("EntityType"), [type] { return AutoValue(type); });
    }
};

// Output arrays for vkPickLineVertices. All three have the same length, which is the room the
// bridge may fill, and count receives how many vertices were stored: with room for 2, a line of
// three vertices gives 2.
struct Vertices
{
    std::vector<double> x, y, z;
    int count = 0;
    explicit Vertices(int room)
        : x(std::size_t(room))
        , y(std::size_t(room))
        , z(std::size_t(room))
    {
    }
};

} // namespace

TEST(EntityKinds, NamesAreComparedWhole)
{
    struct Case
    {
        const char* name;
        int entityType;
        // A recognised name can change the number, as AcDbLine turns 19 into 21, while an
        // unrecognised one lets EntityType through, as AcDbXline does with 45.
        int code;
        // Empty where the kind has no word, which can happen even when its code is translated, as
        // for AcDbRasterImage.
        const char* word;
    };
    // Several names contain another one: AcDbPointCloud starts with AcDbPoint, and
    // AcDbArcAlignedText starts with AcDbArc. A match on part of the name would give them the
    // wrong code and word. The name also decides over the type: AcDbPolyline and
    // LightweightPolyline both have type 24, yet give 25 and 22.
    const Case cases[] = {
        {"AcDbLine", 19, 21, "Line"},
        {"AcDbSpline", 44, 44, "Spline"},
        {"AcDbXline", 45, 45, ""},
        {"AcDbRay", 46, 46, ""},
        {"AcDbPolyline", 24, 25, "Line"},
        {"AcDb2dPolyline", 23, 22, "Line"},
        {"AcDb3dPolyline", 25, 2, "Line"},
        {"LightweightPolyline", 24, 22, "Line"},
        {"AcDbMline", 39, 40, "Line"},
        {"AcDbText", 32, 33, "Text"},
        {"AcDbMText", 13, 33, "Text"},
        {"AcDbArcAlignedText", 41, 41, ""},
        {"AcDbBlockReference", 7, 6, "Symbol"},
        {"AcDbRasterImage", 16, 18, ""},
        {"AcDbPoint", 22, 24, "Point"},
        {"AcDbPointCloud", 50, 50, ""},
        {"AcDbCircle", 8, 7, "Circle"},
        {"AcDbEllipse", 35, 35, "Ellipse"},
        {"AcDbArc", 4, 4, "Arc"},
        {"AcDbHatch", 15, 15, ""},
    };
    // No CAD is attached in this plain TEST, so the global kind is set by hand and has to be put
    // back to None at the end.
    vkCadKind = CadKind::Acad;
    for (const Case& c : cases) {
        const AutoValue entity(std::make_shared<NamedEntity>(QString::fromLatin1(c.name), c.entityType));
        EXPECT_EQ(vkGetEntityTypeCode(entity), c.code) << c.name;
        EXPECT_EQ(vkAcadKindWord(QString::fromLatin1(c.name)), QString::fromLatin1(c.word)) << c.name;
    }
    vkCadKind = CadKind::None;
}

TEST(EntityKinds, MicroStationTypesGiveTheirWords)
{
    // Different types can share a word, as 2 and 35 do, and a type without one, such as 36 or 37,
    // gives an empty string.
    const std::pair<int, const char*> cases[] = {
        {2, "Symbol"}, {35, "Symbol"}, {3, "Line"},    {4, "Line"},  {12, "Line"},
        {6, "Shape"},  {14, "Shape"},  {7, "Text"},    {17, "Text"}, {11, "Spline"},
        {27, "Spline"}, {15, "Circle"}, {16, "Arc"},   {36, ""},     {37, ""},
    };
    for (const auto& [type, word] : cases)
        EXPECT_EQ(vkUstnKindWord(type), QString::fromLatin1(word)) << type;
}

class ReadBack : public SymbologyTest
{
protected:
    void TearDown() override
    {
        // The operation ends before the base class tears down. Left alone, link would live until
        // the fixture's destructor, after the base TearDown has run.
        link.reset();
        SymbologyTest::TearDown();
    }

    // Call this after attaching a CAD. The new CadOperation is built before the assignment
    // destroys an old one, so a test that opens repeatedly resets link first.
    void open() { link = std::make_unique<CadOperation>(); }

    // The IntelliCAD program whose picks go through AutoLISP.
    void attachGstarCad2010()
    {
        attachAcad(cadhost::AcadIdentity::gstarCad(2010), CadKind::Icad);
        // ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(vkCadSubVersion, CadSubVersion::GstarCad2010);
    }

    // A layer with its own colour, for the entities of the tests.
    void addLayer(const QString& name)
    {
        cadhost::Layer layer;
        layer.name = name;
        layer.color = 3;
        drawing().addLayer(layer);
    }

    // A block whose reference can be picked at its insertion point.
    void addBlock(const QString& name)
    {
        drawing().addBlock(name);
        // The line runs through the block's origin, so a pick at the insertion point falls on it.
        // The circle alone would be missed there, as its outline lies 1 away.
        drawing().add(Entity::line({-1, 0, 0}, {1, 0, 0}), name);
        drawing().add(Entity::circle({0, 0, 0}, 1.0), name);
    }

    // MicroStation names an element by its decimal number, the other CADs by the text cadhost
    // makes of the handle. The qualified name is needed because this method hides that function.
    QString handleText(Handle h) const
    {
        return ustn ? QString::number(h) : cadhost::handleText(h);
    }

    std::unique_ptr<CadOperation> link;
};

TEST_F(ReadBack, APickGivesTheHandleAndTheClickedPoint)
{
    struct Case
    {
        const char* what;
        std::function<void()> attach;
    };
    const Case cases[] = {
        {"AutoCAD", [this] { attachAcad(); }},
        {"IntelliCAD (automation)",
         [this] { attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad); }},
        {"GstarCAD 2010 (AutoLISP)", [this] { attachGstarCad2010(); }},
        {"MicroStation CONNECT", [this] { attachConnect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the CAD of the previous row before the next one is attached.
        forgetCad();
        c.attach();
        open();
        const Handle h = drawing().add(Entity::line({0, 0, 0}, {10, 5, 0}));
        // MicroStation locates by the data point alone, so (4, 2) has to lie on the line from (0,
        // 0) to (10, 5). The other CADs are handed the entity together with the point.
        if (ustn)
            user.point({4, 2, 0});
        else
            user.pick(h, {4, 2, 0});
        double X = 0, Y = 0;
        // A stale value, so that a call which leaves the handle untouched is noticed.
        QString handle = QStringLiteral("stary");
        vkPickElement(QStringLiteral("Wskaż element:"), X, Y, handle);
        EXPECT_EQ(handle, handleText(h));
        EXPECT_EQ(vkLastPickHandle, handle);
        EXPECT_EQ(vkLastPickModel, "");
        EXPECT_DOUBLE_EQ(X, 2.0) << "X is the CAD's y";
        EXPECT_DOUBLE_EQ(Y, 4.0);
        EXPECT_DOUBLE_EQ(vkLastPickPoint.X, 2.0);
        EXPECT_DOUBLE_EQ(vkLastPickPoint.Y, 4.0);
        EXPECT_TRUE(user.prompts().join('|').contains("Wskaż element:"));
        if (ustn) {
            EXPECT_TRUE(ustn->selection().empty()) << "the pick leaves nothing selected";
        }

        // The handle still holds the successful pick at this point; a cancelled one has to empty
        // both the output and the global.
        user.escape();
        vkPickElement(QStringLiteral("Wskaż element:"), X, Y, handle);
        EXPECT_EQ(handle, "");
        EXPECT_EQ(vkLastPickHandle, "");
        EXPECT_TRUE(temporaryFiles().filter(".tmp").isEmpty()) << temporaryFiles().join(' ').toStdString();
        link.reset();
    }
}

TEST_F(ReadBack, TheAutoLispPickIsDefinedOncePerDrawing)
{
    attachGstarCad2010();
    open();
    const Handle h = drawing().add(Entity::circle({5, 5, 0}, 2.0));
    double X = 0, Y = 0;
    QString handle;
    for (int i = 0; i < 2; ++i) {
        // The point (7, 5) lies on the circle: 2 to the right of its centre (5, 5), with radius 2.
        user.pick(h, {7, 5, 0});
        // Quotes and a backslash have a meaning of their own in an AutoLISP string, so they have
        // to be escaped on the way for the person to see them as given.
        vkPickElement(QStringLiteral("Wskaż okrąg \"A\\B\":"), X, Y, handle);
        EXPECT_EQ(handle, cadhost::handleText(h)) << i;
    }
    // After two picks only one recorded automation call may contain the function's full name, so
    // the second pick has to use the definition already in the drawing.
    const QStringList defined = automationCalls().filter("C:OV_GET_ELEM");
    EXPECT_EQ(defined.size(), 1) << automationCalls().join('\n').toStdString();
    EXPECT_TRUE(user.prompts().join('|').contains("Wskaż okrąg \"A\\B\":"))
        << "the prompt arrives as it was given";
}

TEST_F(ReadBack, EveryDrawnKindReadsBackAsDrawnInAutoCad)
{
    attachAcad();
    open();
    addLayer(QStringLiteral("ZNAKI"));
    addBlock(QStringLiteral("DRZEWO"));
    struct Case
    {
        const char* what;
        Entity entity;
        Point3 at;
        const char* kindWord;
        std::vector<Point3> vertices; // CAD coordinates; empty: no line
    };
    Entity text = Entity::text(QStringLiteral("Zażółć \"gęślą\" jaźń"), {20, 30, 0}, 2.5);
    // The closed polyline is drawn with three vertices and expected back with four, since its
    // first point is repeated at the end to close the line.
    std::vector<Case> cases = {
        {"line", Entity::line({0, 0, 0}, {10, 5, 0}), {4, 2, 0}, "Line", {{0, 0, 0}, {10, 5, 0}}},
        {"polyline",
         Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true),
         {5, 0, 0},
         "Line",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}},
        {"3D polyline",
         Entity::polyline(EntityKind::Polyline3d, {{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}),
         {0, 0, 1},
         "Line",
         {{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}},
        {"circle", Entity::circle({50, 50, 0}, 5.0), {55, 50, 0}, "Circle", {}},
        {"text", text, {20, 30, 0}, "Text", {}},
        {"block", Entity::insert(QStringLiteral("DRZEWO"), {70, 70, 0}), {70, 70, 0}, "Symbol", {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.entity.layer = QStringLiteral("ZNAKI");
        c.entity.color = 1;
        c.entity.lineweight = 35;
        const Handle h = drawing().add(c.entity);
        user.pick(h, c.at);
        // Made anew for each case, so a text or block name cannot carry over from the one before.
        ElementProperties p;
        EXPECT_EQ(vkPickElementProperties(QStringLiteral("Wskaż element:"), p), 1);
        EXPECT_EQ(vkLastPickHandle, cadhost::handleText(h));
        EXPECT_EQ(p.kindWord, QString::fromLatin1(c.kindWord));
        EXPECT_EQ(p.layer, "ZNAKI");
        EXPECT_EQ(p.color, 3) << "AutoCAD red is MicroStation colour 3";
        EXPECT_EQ(p.weight, 3.0) << "0.35 mm is weight 3";
        if (c.entity.kind() == EntityKind::Text) {
            EXPECT_EQ(p.text, "Zażółć \"gęślą\" jaźń");
            EXPECT_DOUBLE_EQ(p.height, 2.5);
            EXPECT_DOUBLE_EQ(p.width, 2.5);
        }
        if (c.entity.kind() == EntityKind::Insert) {
            EXPECT_EQ(p.blockName, "DRZEWO");
        }

        Vertices v(10);
        // Each bridge call asks the person again, so the same pick is queued a second time for the
        // line vertices.
        user.pick(h, c.at);
        const int lineResult = vkPickLineVertices(QStringLiteral("Wskaż linię:"), v.x, v.y, v.z, v.count);
        // A circle, text or block ends the call at once with 0 and no vertices. The macro route in
        // BasicPicks asks again instead.
        EXPECT_EQ(lineResult, c.vertices.empty() ? 0 : 1);
        ASSERT_EQ(v.count, c.vertices.empty() ? 0 : int(c.vertices.size()));
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_DOUBLE_EQ(v.x[i], c.vertices[i].y) << i;
            EXPECT_DOUBLE_EQ(v.y[i], c.vertices[i].x) << i;
            EXPECT_DOUBLE_EQ(v.z[i], c.vertices[i].z) << i;
        }
    }
}

// The element import reads colours and weights as the CAD numbers them; the colour the CAD
// gave is kept for the definition walk either way.
TEST_F(ReadBack, AutoCadPropertiesInTheCadsOwnTerms)
{
    attachAcad();
    open();
    Entity e = Entity::line({0, 0, 0}, {10, 0, 0});
    e.color = 1;
    e.lineweight = 35;
    const Handle h = drawing().add(e);
    Entity byLayer = Entity::line({0, 5, 0}, {10, 5, 0});
    // 256 is AutoCAD's colour number for ByLayer. It becomes -1 in MicroStation's terms and stays
    // 256 in the CAD's own.
    byLayer.color = 256;
    const Handle hb = drawing().add(byLayer);
    struct Case
    {
        bool ustnTerms;
        Handle entity;
        int color;
        double weight;
        int pickColor;
    };
    // Colour 1 and lineweight 35 read as 3 and 3 in MicroStation's terms, and unchanged in the
    // CAD's. The second line has no lineweight of its own and gives -1 both ways. The last column
    // is the CAD's own colour number, whichever terms are asked for.
    const Case cases[] = {
        {true, h, 3, 3.0, 1},
        {false, h, 1, 35.0, 1},
        {true, hb, -1, -1.0, 256},
        {false, hb, 256, -1.0, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ustnTerms);
        vkUstnTermsReadBack = c.ustnTerms;
        // Each point lies on the line it picks: the first runs along y 0, the second along y 5.
        user.pick(c.entity, c.entity == h ? Point3{5, 0, 0} : Point3{5, 5, 0});
        ElementProperties p;
        EXPECT_EQ(vkPickElementProperties(QStringLiteral("Wskaż element:"), p), 1);
        EXPECT_EQ(p.color, c.color);
        EXPECT_EQ(p.weight, c.weight);
        EXPECT_EQ(vkLastPickColor, c.pickColor);
    }
    // The flag is a global that outlives this test, and the other read-back tests expect
    // MicroStation's terms.
    vkUstnTermsReadBack = true;
}

TEST_F(ReadBack, EveryDrawnKindReadsBackAsDrawnInMicroStation)
{
    attachConnect();
    open();
    const AutoValue app = vkAppIntf;
    const AutoValue model = app.get("ActiveModelReference");
    // Colour and weight are put on the element before it is added to the model. The element is
    // handed back so that the table can keep it and ask for its handle and level later.
    auto place = [&](const AutoValue& element) {
        element.put("Color", 5);
        element.put("LineWeight", 4);
        model.call("AddElement", {element});
        return element;
    };
    const AutoValue none;
    auto points = [](std::initializer_list<Point3> list) {
        platform::AutoArray array;
        for (const Point3& p : list)
            array.push_back(AutoValue::point(p.x, p.y, p.z));
        return AutoValue(std::move(array));
    };
    const AutoValue text = app.call("CreateTextElement", {none, QStringLiteral("Zażółć \"gęślą\""),
                                                         AutoValue::point(20, 60, 0)});
    text.get("TextStyle").put("Height", 2.5);
    const AutoValue cellLine = app.call(
        "CreateLineElement", {none, AutoValue::point(-1, 0, 0), AutoValue::point(1, 0, 0)});
    // A cell reads with its first component's colour and weight.
    cellLine.put("LineWeight", 4);
    cellLine.put("Color", 5);
    const AutoValue cell = app.call(
        "CreateCellFromElements",
        {QStringLiteral("DRZEWO"), AutoValue(platform::AutoArray{cellLine}), AutoValue::point(0, 0, 0)});
    // The cell is made around the origin and then moved, so its line runs from x 69 to 71 at y 70
    // and the pick at (70, 70) falls on it.
    cell.call("Move", {AutoValue::point(70, 70, 0)});
    struct Case
    {
        const char* what;
        AutoValue element;
        Point3 at;
        const char* kindWord;
        std::vector<Point3> vertices;
    };
    // Building this table already places the six elements, so all of them are in the model at
    // every pick; the pick points lie far enough apart to find the right one. The shape has three
    // corners and gives four vertices, with the first repeated at the end.
    const std::vector<Case> cases = {
        {"line",
         place(app.call("CreateLineElement",
                        {none, AutoValue::point(0, 0, 0), AutoValue::point(10, 5, 0)})),
         {4, 2, 0},
         "Line",
         {{0, 0, 0}, {10, 5, 0}}},
        {"line string",
         place(app.call("CreateLineStringElement",
                        {none, points({{0, 20, 0}, {10, 20, 0}, {10, 30, 0}})})),
         {5, 20, 0},
         "Line",
         {{0, 20, 0}, {10, 20, 0}, {10, 30, 0}}},
        {"shape",
         place(app.call("CreateShapeElement", {none, points({{30, 0, 0}, {40, 0, 0}, {40, 10, 0}})})),
         {35, 0, 0},
         "Shape",
         {{30, 0, 0}, {40, 0, 0}, {40, 10, 0}, {30, 0, 0}}},
        {"circle",
         place(app.call("CreateEllipseElement", {none, AutoValue::point(50, 50, 0), 5.0, 5.0})),
         {55, 50, 0},
         "Circle",
         {}},
        {"text", place(text), {20, 60, 0}, "Text", {}},
        {"cell", place(cell), {70, 70, 0}, "Symbol", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString handle;
        // Asked from the element itself before the pick, to have an independent value for the
        // handle the pick reports.
        handle = vkHandleFromElement(c.element);
        ASSERT_FALSE(handle.isEmpty());
        user.point(c.at);
        ElementProperties p;
        EXPECT_EQ(vkPickElementProperties(QStringLiteral("Wskaż element:"), p), 1);
        EXPECT_EQ(vkLastPickHandle, handle);
        EXPECT_EQ(p.kindWord, QString::fromLatin1(c.kindWord));
        EXPECT_EQ(p.color, 5);
        EXPECT_EQ(p.weight, 4.0);
        // The test sets no level, so the expected name is read from the element.
        EXPECT_EQ(p.layer, c.element.get("Level").get("Name").toText());
        if (QLatin1String(c.what) == QLatin1String("text")) {
            EXPECT_EQ(p.text, "Zażółć \"gęślą\"");
            EXPECT_DOUBLE_EQ(p.height, 2.5);
        }
        if (QLatin1String(c.what) == QLatin1String("cell")) {
            EXPECT_EQ(p.blockName, "DRZEWO");
        }

        Vertices v(10);
        user.point(c.at);
        // A shape counts as a line on this automation route and answers 1; the macro route in
        // BasicPicks does not accept it.
        EXPECT_EQ(vkPickLineVertices(QStringLiteral("Wskaż linię:"), v.x, v.y, v.z, v.count),
                  c.vertices.empty() ? 0 : 1);
        ASSERT_EQ(v.count, int(c.vertices.size()));
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_DOUBLE_EQ(v.x[i], c.vertices[i].y) << i;
            EXPECT_DOUBLE_EQ(v.y[i], c.vertices[i].x) << i;
        }
    }
}

TEST_F(ReadBack, APickedTextGivesItsPlaceSizeAndTurn)
{
    attachAcad();
    open();
    Entity e = Entity::text(QStringLiteral("opis"), {20, 30, 0}, 2.5);
    e.textData()->rotation = std::numbers::pi / 6;
    const Handle text = drawing().add(e);
    const Handle line = drawing().add(Entity::line({0, 0, 0}, {1, 1, 0}));
    // A single pick on the wrong kind is enough to end the call with 0 here, whereas MicroStation
    // lets the person try again.
    user.pick(line, {0.5, 0.5, 0});
    PickedText picked;
    EXPECT_EQ(vkPickText(QStringLiteral("Wskaż tekst:"), picked), 0) << "a line is no text";

    // The click is 1 away from the text's position (20, 30) on both axes, which keeps the picked
    // point and the insertion point apart in the checks.
    user.pick(text, {21, 31, 0});
    ASSERT_EQ(vkPickText(QStringLiteral("Wskaż tekst:"), picked), 1);
    EXPECT_EQ(picked.text, "opis");
    EXPECT_DOUBLE_EQ(picked.X, 30.0);
    EXPECT_DOUBLE_EQ(picked.Y, 20.0);
    EXPECT_DOUBLE_EQ(picked.pickX, 31.0);
    EXPECT_DOUBLE_EQ(picked.pickY, 21.0);
    EXPECT_DOUBLE_EQ(picked.height, 2.5);
    EXPECT_DOUBLE_EQ(picked.charWidth, 2.5);
    // The entity is turned by pi / 6 counter-clockwise, while the pick gives the clockwise turn as
    // a positive angle: 2 pi - pi / 6, about 5.76. The macro route gives the same turn as -pi / 6.
    EXPECT_DOUBLE_EQ(picked.rotation, 2 * std::numbers::pi - std::numbers::pi / 6);
    AutoValue low, high;
    // GetBoundingBox writes the two corners into box, the low one first. Element 1 of a corner is
    // its y, which is why it goes into centreX.
    platform::AutoArgs box{low, high};
    vkDocument.call("HandleToObject", {cadhost::handleText(text)}).callByRef("GetBoundingBox", box);
    EXPECT_DOUBLE_EQ(picked.centreX, (box[0].toArray()[1].toDouble() + box[1].toArray()[1].toDouble()) / 2);
    EXPECT_DOUBLE_EQ(picked.centreY, (box[0].toArray()[0].toDouble() + box[1].toArray()[0].toDouble()) / 2);
}

TEST_F(ReadBack, MicroStationLocatesAgainUntilATextIsPicked)
{
    attachConnect();
    open();
    const AutoValue app = vkAppIntf;
    const AutoValue text =
        app.call("CreateTextElement", {AutoValue(), QStringLiteral("opis"), AutoValue::point(20, 30, 0)});
    text.get("TextStyle").put("Height", 2.0);
    app.get("ActiveModelReference").call("AddElement", {text});
    drawing().add(Entity::line({0, 0, 0}, {10, 0, 0}));
    // Both clicks serve one call: the first hits the line and is refused with a message, the
    // second hits the text and ends the locate.
    user.point({5, 0, 0}).point({20, 30, 0});
    PickedText picked;
    ASSERT_EQ(vkPickText(QStringLiteral("Wskaż tekst:"), picked), 1);
    EXPECT_EQ(user.messages().filter("wskazany element nie jest tekstem").size(), 1);
    EXPECT_EQ(picked.text, "opis");
    EXPECT_DOUBLE_EQ(picked.X, 30.0);
    EXPECT_DOUBLE_EQ(picked.Y, 20.0);
    EXPECT_DOUBLE_EQ(picked.height, 2.0);
    const AutoValue range = text.get("Range");
    // Y is the CAD's x, so centreY is the middle of the range's first coordinate.
    EXPECT_DOUBLE_EQ(picked.centreY, (range.get("Low").toPoint()[0] + range.get("High").toPoint()[0]) / 2);
    // The message about the wrong element must not stay on the status line after a successful
    // pick.
    EXPECT_EQ(ustn->statusText(), "");

    user.escape();
    EXPECT_EQ(vkPickText(QStringLiteral("Wskaż tekst:"), picked), 0);
}

TEST_F(ReadBack, HandlesNameElementsAndFilePositions)
{
    attachConnect();
    open();
    const Handle h = drawing().add(Entity::line({0, 0, 0}, {10, 0, 0}));
    AutoValue element;
    element = vkElementFromHandle(QString::number(h));
    ASSERT_FALSE(element.isNotFound());
    QString handle;
    handle = vkHandleFromElement(element);
    EXPECT_EQ(handle, QString::number(h));
    // Handle to file position and back has to end at the same element.
    const qint64 position = vkFilePosFromHandle(handle);
    handle = vkHandleFromFilePos(position, 0);
    EXPECT_EQ(handle, QString::number(h));
    // A number that no element has and a text that is no number must both answer not found.
    element = vkElementFromHandle(QStringLiteral("99999"));
    EXPECT_TRUE(element.isNotFound());
    element = vkElementFromHandle(QStringLiteral("nie uchwyt"));
    EXPECT_TRUE(element.isNotFound());

    // Only the kind is switched, to reach the V7 naming; the attached CAD stays the same. It is
    // set back below so that the teardown meets the kind that was attached.
    vkCadKind = CadKind::Ustn7;
    handle = vkHandleFromFilePos(1234, 0);
    EXPECT_EQ(handle, "1234") << "V7 names an element by its file position";
    EXPECT_EQ(vkFilePosFromHandle(handle), 1234);
    vkCadKind = CadKind::Ustn;
}

// MicroStation before CONNECT picks through a BASIC macro that the CAD runs: the macro lets
// the person locate an element and writes the answer file the bridge reads. A V8 with
// automation names elements by ID, a V7 or a V8 without automation by file position.
struct BasicEdition
{
    // Becomes the suffix of the test names. GoogleTest accepts only letters and digits there, and
    // each name must be unique.
    const char* name;
    int kind;
    bool automation;
};

class BasicPicks : public ReadBack, public ::testing::WithParamInterface<BasicEdition>
{
protected:
    void SetUp() override
    {
        // With automation the kind in the table is not used, as attachV8 needs none; without it,
        // the kind tells V7 from V8.
        if (GetParam().automation)
            attachV8();
        else
            attachUstnKeyins(GetParam().kind);
        open();
    }

    // An element drawn with the active settings (colour 5, weight 4).
    Handle add(Entity e)
    {
        // An entity's own colour and weight are not relied on here: the active settings give it
        // the values that the checks expect.
        ustn->applyActiveSettings(e);
        return ustn->addElement(std::move(e));
    }
    QString handleOf(Handle h) const
    {
        // Without automation the name is the element's position in model space, counted from 0:
        // the second element drawn is "1".
        return vkUseOle ? QString::number(h)
                        : QString::number(drawing().modelSpace().indexOf(h));
    }
    QStringList trimmedMacroLines() const
    {
        QStringList lines = lastMacroLines();
        // Removes the indentation only. Spaces inside a line stay, so the comparisons below are
        // strict about them.
        for (QString& line : lines)
            line = line.trimmed();
        return lines;
    }
    void expectMacroRanAndFilesWentAway() const
    {
        // ASSERT keeps back() away from an empty list.
        ASSERT_FALSE(ustn->macros().empty());
        EXPECT_TRUE(ustn->macros().back().ran)
            << ustn->macros().back().errorLine << ": "
            << ustn->macros().back().error.toStdString();
        EXPECT_TRUE(temporaryFiles().filter(".tmp").isEmpty())
            << temporaryFiles().join(' ').toStdString();
        // The macro has to consume every answer the person had ready, clicks and escapes alike.
        EXPECT_EQ(user.pending(), 0);
    }
};

INSTANTIATE_TEST_SUITE_P(Editions, BasicPicks,
                         ::testing::Values(BasicEdition{"V8", CadKind::Ustn, true},
                                           BasicEdition{"V7", CadKind::Ustn7, false},
                                           BasicEdition{"V8BezAutomatyzacji", CadKind::Ustn, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BasicPicks, ThePersonPicksAnElementAndTheMacroAnswers)
{
    const Handle first = add(Entity::line({0, 0, 0}, {10, 0, 0}));
    const Handle second = add(Entity::line({0, 5, 0}, {10, 5, 0}));
    // The first line is selected beforehand to give the macro a selection set to empty, and the
    // person then picks the second line.
    ustn->select({ustn->activeModel(), first});
    user.expecting("Wskaż \"element\":").point({4.5, 5, 0});
    double X = 0, Y = 0;
    QString handle;
    vkPickElement(QStringLiteral("Wskaż \"element\":"), X, Y, handle);
    EXPECT_EQ(handle, handleOf(second));
    EXPECT_EQ(vkLastPickHandle, handle);
    // Positions count from 0, so the second line is at 1 in every edition, whatever form its
    // handle takes.
    EXPECT_EQ(vkLastPickFilePos, 1);
    EXPECT_DOUBLE_EQ(X, 5.0);
    EXPECT_DOUBLE_EQ(Y, 4.5);
    EXPECT_EQ(vkLastPickModel, "");
    EXPECT_TRUE(ustn->selection().empty()) << "the macro empties the selection set first";
    expectMacroRanAndFilesWentAway();

    const QStringList lines = trimmedMacroLines();
    // The macro's text is compared line by line, so a changed space or letter case in the
    // generated BASIC fails here. A quote inside a BASIC string is written twice, which is why
    // \"element\" in the prompt appears with doubled quotes.
    const QStringList expectedStart = {
        "Sub Main",
        "Dim saveMsgs as Integer",
        "Dim elemSet as New MbeElementSet",
        "Dim elem as New MbeElement",
        "Dim filePos as Long",
        "Dim point as MbePoint",
        "Dim firstScreenPt as MbePoint",
        "Dim view as Integer",
        "Dim haveAcceptPoint as Integer",
        "Dim continueLocate as Integer",
        "Dim cmdString as String",
        "On Error resume next",
        "SaveMsgs=MbeState.messages",
        "MbeSendCommand \"NULL\"",
        "If elemSet.fromSelectionSet (1) = MBE_Success Then",
        "elemSet.clear",
        "End If",
        "MbeState.messages=0",
        "MbeWritePrompt  \"Wskaż \"\"element\"\":\"",
        "MbeStartLocate 0,0,0,FALSE",
        "MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput",
        "If MbeState.inputType = MBE_DataPointInput Then",
        "stat = MbeState.getInputDataPoint (point, view, firstScreenPt)",
        "MbeSendLastInput",
        "Else",
        "GoTo Lab1",
        "End If",
        "filePos = elem.fromLocate ()",
        "If filepos>=0 Then",
        "if MbeState.locateHeaderFilePos<>MbeState.locateComponentFilePos Then",
        "filePos = elem.fromFile (MbeState.locateHeaderFilePos, MbeState.locateFileNum)",
        "End If",
    };
    EXPECT_EQ(lines.mid(0, expectedStart.size()), expectedStart);
    // The part that a pick and a refusal both end with. A reset jumps to Lab1, so the message
    // state is restored and the written fields are cleared either way. A command typed in place of
    // a pick is then sent on, and otherwise the default command starts.
    const QStringList expectedEnd = {
        "Close #1",
        "elem.display MBE_NormalDraw",
        "End If",
        "Lab1:",
        "MbeState.messages   = saveMsgs",
        "MbeWriteStatus",
        "MbeWritePrompt",
        "MbeWriteCommand",
        "If MbeState.inputType = MBE_CommandInput Then",
        "If MbeState.getInputCommand (cmdString) = MBE_Success Then",
        "MbeSendCommand cmdString",
        "End If",
        "Else",
        "MbeStartDefaultCommand",
        "End If",
    };
    // \"Close #1\" occurs more than once in the macro, so the unique line after it is looked up
    // and one is taken off. If that line is missing, indexOf gives -1 and end becomes -2, which
    // the assert stops before it is used as an index.
    const qsizetype end = lines.indexOf("elem.display MBE_NormalDraw") - 1;
    ASSERT_GT(end, 0);
    EXPECT_EQ(lines.mid(end, expectedEnd.size()), expectedEnd);
    // The path of this second file varies from run to run, so only the start of the line is
    // compared. The three lines after it are fixed and have to be the macro's last.
    EXPECT_TRUE(lines[end + expectedEnd.size()].startsWith("Open \""));
    EXPECT_EQ(lines.mid(end + expectedEnd.size() + 1),
              QStringList({"print #1, \"123\"", "Close #1", "End Sub"}));
}

TEST_P(BasicPicks, AResetOrAKeyinInPlaceOfAPickPicksNothing)
{
    add(Entity::line({0, 0, 0}, {10, 0, 0}));
    user.escape();
    double X = 1, Y = 2;
    QString handle = QStringLiteral("stary");
    // The global is made stale as well as the local handle, so that the refusal is seen to clear
    // both.
    vkLastPickHandle = QStringLiteral("stary");
    vkPickElement(QStringLiteral("Wskaż element:"), X, Y, handle);
    EXPECT_EQ(handle, "");
    EXPECT_EQ(vkLastPickHandle, "");
    expectMacroRanAndFilesWentAway();

    // What is recorded from here on belongs to the second pick only.
    seam.transcript().clear();
    // The typed command ends the pick. The escape stays queued for the tool which that command
    // starts, so it is still pending until serveUser runs below.
    user.type(QStringLiteral("place line")).escape();
    vkPickElement(QStringLiteral("Wskaż element:"), X, Y, handle);
    EXPECT_EQ(handle, "");
    EXPECT_TRUE(commands().contains("place line")) << commands().join('|').toStdString();
    EXPECT_FALSE(ustn->activeTool().isDefault()) << "the key-in typed in place of a pick runs";
    ustn->serveUser(); // the person's Esc ends it
    expectMacroRanAndFilesWentAway();
}

TEST_P(BasicPicks, TheLineAndTextPicksLocateAgainUntilTheElementFits)
{
    add(Entity::circle({50, 50, 0}, 5));
    const Handle path = add(cadhost::ustn::lineStringEntity({{0, 20, 1}, {10, 20, 2}, {10, 30, 3}}, false));
    Entity label = Entity::text(QStringLiteral("Działka 12/3"), {20, 60, 0}, 2.0);
    ustn->applyActiveSettings(label);
    // Set after applyActiveSettings, so that an active text size cannot replace the height the
    // test expects.
    label.textData()->height = 2.0;
    label.textData()->rotation = std::numbers::pi / 6;
    const Handle text = ustn->addElement(label);

    // The first click falls on the circle and is refused; the second is halfway along the first
    // segment, where the height between 1 and 2 is 1.5.
    user.point({55, 50, 0}).point({5, 20, 1.5});
    Vertices two(2);
    EXPECT_EQ(vkPickLineVertices(QStringLiteral("Wskaż linię:"), two.x, two.y, two.z, two.count), 1);
    EXPECT_EQ(vkLastPickHandle, handleOf(path));
    EXPECT_EQ(user.messages().filter("Wskazany element nie jest linią").size(), 1);
    ASSERT_EQ(two.count, 2) << "the arrays hold two of the three vertices";
    // The second and last vertex stored is (10, 20, 2) in the CAD, so X is 20, Y is 10 and Z is 2.
    // The third vertex is left out, yet the pick still succeeds.
    EXPECT_DOUBLE_EQ(two.x[1], 20.0);
    EXPECT_DOUBLE_EQ(two.y[1], 10.0);
    EXPECT_DOUBLE_EQ(two.z[1], 2.0);
    EXPECT_DOUBLE_EQ(vkLastPickPoint.X, 20.0);
    EXPECT_DOUBLE_EQ(vkLastPickPoint.Y, 5.0);
    expectMacroRanAndFilesWentAway();
    QStringList lines = trimmedMacroLines();
    EXPECT_FALSE(lines.contains("On Error resume next"));
    // The checks below count lines from Do. Adding or removing a line near the top of the loop in
    // the generated macro moves these offsets.
    const qsizetype loop = lines.indexOf("Do");
    ASSERT_GT(loop, 0);
    EXPECT_EQ(lines[loop - 1], "continueLocate=FALSE");
    EXPECT_EQ(lines[loop + 8], "Exit Do");
    EXPECT_EQ(lines[loop + 12],
              "If ((elem.type=MBE_Line)or(elem.type=MBE_LineString)or(elem.type=MBE_MultiLine))and( "
              "elem.getPoints (points) = MBE_Success) Then");

    // This time the line string is the wrong element and the label the right one. The second click
    // is off the label's position by 1 and 0.5, so pickX and pickY differ from X and Y.
    user.point({5, 20, 1.5}).point({21, 60.5, 0});
    PickedText picked;
    ASSERT_EQ(vkPickText(QStringLiteral("Wskaż tekst:"), picked), 1);
    EXPECT_EQ(vkLastPickHandle, handleOf(text));
    EXPECT_EQ(user.messages().filter("Wskazany element nie jest tekstem").size(), 1);
    EXPECT_EQ(picked.text, "Działka 12/3");
    EXPECT_DOUBLE_EQ(picked.X, 60.0);
    EXPECT_DOUBLE_EQ(picked.Y, 20.0);
    EXPECT_DOUBLE_EQ(picked.pickX, 60.5);
    EXPECT_DOUBLE_EQ(picked.pickY, 21.0);
    EXPECT_DOUBLE_EQ(picked.height, 2.0);
    EXPECT_NEAR(picked.rotation, -std::numbers::pi / 6, 1e-9) << "clockwise, as AutoCAD's pick reads it";
    // The text is turned, so the expected box is taken from the CAD's own geometry instead of
    // being worked out from the height by hand.
    const cadhost::BoundingBox box = cadhost::entityBounds(*drawing().entity(text), &drawing());
    EXPECT_NEAR(picked.centreX, box.centre().y, 1e-9); // through the answer file's 15 digits
    EXPECT_NEAR(picked.centreY, box.centre().x, 1e-9);
    expectMacroRanAndFilesWentAway();
    lines = trimmedMacroLines();
    EXPECT_TRUE(lines.contains("MbeWriteStatus \"Wskazany element nie jest tekstem\""));

    // The circle is refused and the locate goes on, so only the escape ends the call, with 0.
    user.point({55, 50, 0}).escape();
    EXPECT_EQ(vkPickText(QStringLiteral("Wskaż tekst:"), picked), 0) << "a reset ends the locate";
    expectMacroRanAndFilesWentAway();
}

TEST_P(BasicPicks, EveryDrawnKindReadsBackAsDrawn)
{
    // These are the active settings that add() and the cell's component take over, and the source
    // of the 5 and 4 checked in each case.
    ustn->keyin(QStringLiteral("co=5;wt=4"));
    drawing().addBlock(QStringLiteral("DRZEWO"));
    Entity component = Entity::line({-1, 0, 0}, {1, 0, 0});
    ustn->applyActiveSettings(component); // a cell's weight is its first component's
    drawing().add(component, QStringLiteral("DRZEWO"));
    drawing().add(Entity::circle({0, 0, 0}, 1.0), QStringLiteral("DRZEWO"));
    cadhost::ustn::markCellDefinition(drawing(), QStringLiteral("DRZEWO"));
    struct Case
    {
        const char* what;
        Entity element;
        Point3 at;
        const char* kindWord;
        std::vector<Point3> vertices;
    };
    const Entity text = Entity::text(QStringLiteral("Zażółć \"gęślą\""), {20, 60, 0}, 2.5);
    // The elements are drawn one by one in the loop and the earlier ones stay in the drawing, so
    // the pick points must not meet another element. The cell is clicked at (70.5, 70), on its
    // line from x 69 to 71.
    const std::vector<Case> cases = {
        {"line", Entity::line({0, 0, 0}, {10, 5, 0}), {4, 2, 0}, "Line", {{0, 0, 0}, {10, 5, 0}}},
        {"line string",
         cadhost::ustn::lineStringEntity({{0, 20, 0}, {10, 20, 0}, {10, 30, 0}}, false),
         {5, 20, 0},
         "Line",
         {{0, 20, 0}, {10, 20, 0}, {10, 30, 0}}},
        {"shape", // the macro's line pick takes lines, line strings and multilines only
         cadhost::ustn::shapeEntity({{30, 0, 0}, {40, 0, 0}, {40, 10, 0}}),
         {35, 0, 0},
         "Shape",
         {}},
        {"circle", Entity::circle({50, 50, 0}, 5.0), {55, 50, 0}, "Circle", {}},
        {"text", text, {20.5, 60.5, 0}, "Text", {}},
        {"cell", Entity::insert(QStringLiteral("DRZEWO"), {70, 70, 0}), {70.5, 70, 0}, "Symbol", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Handle h = add(c.element);
        user.point(c.at);
        ElementProperties p;
        EXPECT_GT(vkPickElementProperties(QStringLiteral("Wskaż element:"), p), 0);
        expectMacroRanAndFilesWentAway();
        // The handle is compared only with automation; the file position after it is checked in
        // all three editions.
        if (vkUseOle) {
            EXPECT_EQ(vkLastPickHandle, handleOf(h));
        }
        EXPECT_EQ(vkLastPickFilePos, drawing().modelSpace().indexOf(h));
        EXPECT_EQ(p.kindWord, QString::fromLatin1(c.kindWord));
        EXPECT_EQ(p.color, 5);
        EXPECT_EQ(p.weight, 4.0);
        const QString level = drawing().entity(h)->layer;
        // A V8 gives the level's name, with or without automation. The V7 number starts at 1, so
        // the first level in the table, at index 0, reads as \"1\".
        EXPECT_EQ(p.layer, vkCadKind == CadKind::Ustn
                               ? level
                               : QString::number(drawing().layers().indexOf(level) + 1))
            << "a V7 gives the level's number";
        if (QLatin1String(c.what) == QLatin1String("text")) {
            EXPECT_EQ(p.text, "Zażółć \"gęślą\"");
            // Compared with the stored entity and not with 2.5, because add() applies the active
            // settings to the text before drawing it.
            EXPECT_DOUBLE_EQ(p.height, drawing().entity(h)->textData()->height);
        }
        if (QLatin1String(c.what) == QLatin1String("cell")) {
            EXPECT_EQ(p.blockName, "DRZEWO");
        }

        Vertices v(10);
        user.point(c.at);
        if (c.vertices.empty())
            user.escape(); // the line pick locates again until a line comes
        EXPECT_EQ(vkPickLineVertices(QStringLiteral("Wskaż linię:"), v.x, v.y, v.z, v.count),
                  c.vertices.empty() ? 0 : 1);
        // After a refused element and an escape the count has to be 0, so nothing of the wrong
        // element is handed over as vertices.
        ASSERT_EQ(v.count, int(c.vertices.size()));
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_DOUBLE_EQ(v.x[i], c.vertices[i].y) << i;
            EXPECT_DOUBLE_EQ(v.y[i], c.vertices[i].x) << i;
        }
    }
}
