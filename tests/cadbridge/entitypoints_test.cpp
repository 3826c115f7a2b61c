/*
 * Checks what the bridge reads from and writes to AutoCAD entities: points, vertices, colours,
 * active settings and the explode of the newest one. The fixture attaches AutoCAD and opens an
 * operation before each test; add then puts an entity straight into model space and fetches its
 * automation object by handle. Vertex arrays come back with X and Y swapped against the CAD, so
 * expected values are written in CAD coordinates and compared crosswise.
 */
#include "cadbridge/symbology/applysymbology.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/entities/explodelast.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::Point3;
using platform::AutoValue;

class EntityPoints : public SymbologyTest
{
protected:
    void SetUp() override
    {
        attachAcad();
        link = std::make_unique<CadOperation>();
    }
    // Ends the operation while the fixture is still whole, before the base class cleans up.
    void TearDown() override
    {
        link.reset();
        SymbologyTest::TearDown();
    }
    // The automation object of an entity added to model space as it stands.
    AutoValue add(Entity e)
    {
        const cadhost::Handle h = drawing().add(std::move(e));
        return vkDocument.call("HandleToObject", {cadhost::handleText(h)});
    }

    // The three arrays keep the length they were given; only their first count places hold
    // vertices.
    struct Vertices
    {
        std::vector<double> x, y, z;
        int count = 0;
        int typeCode = 0;
    };
    // The bridge gets no separate capacity, so the length of the arrays is what limits it. Ten
    // places are more than any entity here fills unless a test asks for fewer.
    Vertices vertices(const AutoValue& entity, int room = 10)
    {
        Vertices v;
        v.x.resize(std::size_t(room));
        v.y.resize(std::size_t(room));
        v.z.resize(std::size_t(room));
        vkGetEntityVertices(entity, v.x, v.y, v.z, v.typeCode, v.count);
        return v;
    }

    std::unique_ptr<CadOperation> link;
};

TEST_F(EntityPoints, APointReadBackKeepsItsZUnlessItIsNoise)
{
    struct Case
    {
        double z;
        double read;
    };
    // A z as small as 1e-120 is read as exactly 0, while 1e-90 is kept, so the limit lies between
    // the two. Negative values pass unchanged.
    for (const Case& c : {Case{-3.5, -3.5}, Case{1e-120, 0.0}, Case{1e-90, 1e-90}}) {
        // Starting z at 7 proves that the expected 0.0 was written and not just left over.
        double x = 0, y = 0, z = 7;
        vkPointFromVariant(vkMakePoint(1.5, 2.5, c.z), x, y, z);
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(y, 2.5);
        EXPECT_EQ(z, c.read) << c.z;
    }
    double x = 9, y = 9, z = 9;
    // Text is no point, so the three nines stay and add up to 27.
    vkPointFromVariant(AutoValue("nie punkt"), x, y, z);
    EXPECT_EQ(x + y + z, 27.0) << "what cannot be read stays";
}

TEST_F(EntityPoints, AClosedPolylineRepeatsItsFirstVertexAtItsElevation)
{
    Entity e = Entity::polyline(EntityKind::LwPolyline,
                                {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, true);
    // The vertices were given with z 0, so the 2.5 read back can only come from the elevation.
    e.data<cadhost::PolylineData>().elevation = 2.5;
    const Vertices v = vertices(add(e));

    EXPECT_EQ(v.typeCode, 25);
    // Four vertices and the first one again make five, so the last segment closes the outline.
    ASSERT_EQ(v.count, 5);
    EXPECT_EQ(v.x[1], 0.0) << "X is the CAD's y";
    EXPECT_EQ(v.y[1], 10.0);
    EXPECT_EQ(v.x[4], v.x[0]);
    EXPECT_EQ(v.y[4], v.y[0]);
    for (int i = 0; i < v.count; ++i)
        EXPECT_EQ(v.z[std::size_t(i)], 2.5) << i;
}

TEST_F(EntityPoints, ShortArraysTakeAsManyVerticesAsTheyHold)
{
    // Arrays of length 3 receive two of the four vertices, and the bridge stops there without
    // failing.
    const Vertices v = vertices(
        add(Entity::polyline(EntityKind::Polyline3d, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}})),
        3);
    EXPECT_EQ(v.count, 2);
    EXPECT_EQ(v.z[1], 2.0);
}

TEST_F(EntityPoints, OtherEntitiesGiveTheirEndsOrReferencePoint)
{
    struct Case
    {
        const char* what;
        Entity entity;
        std::vector<Point3> cad; // expected, in CAD coordinates
    };
    // With a horizontal alignment set, the text is placed by its alignment point, so 4, 5 is
    // expected and not the insertion point 1, 2.
    Entity aligned = Entity::text("opis", {1, 2, 0}, 1.0);
    aligned.textData()->horizontal = 1;
    aligned.textData()->alignmentPoint = {4, 5, 0};
    drawing().addBlock("ZNAK");
    const std::vector<Case> cases = {
        {"line", Entity::line({1, 2, 3}, {4, 5, 6}), {{1, 2, 3}, {4, 5, 6}}},
        {"text at 0,0 aligned", Entity::text("opis", {1, 2, 0}, 1.0), {{1, 2, 0}}},
        {"aligned text", aligned, {{4, 5, 0}}},
        {"block reference", Entity::insert("ZNAK", {7, 8, 0}), {{7, 8, 0}}},
        {"point", Entity::point({3, 4, 5}), {{3, 4, 5}}},
        {"circle", Entity::circle({6, 7, 0}, 2.0), {{6, 7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vertices v = vertices(add(c.entity));
        ASSERT_EQ(v.count, int(c.cad.size()));
        for (std::size_t i = 0; i < c.cad.size(); ++i) {
            // The swap in numbers: the line's start 1, 2, 3 arrives as x 2, y 1, z 3. Z is never
            // exchanged.
            EXPECT_EQ(v.x[i], c.cad[i].y);
            EXPECT_EQ(v.y[i], c.cad[i].x);
            EXPECT_EQ(v.z[i], c.cad[i].z);
        }
    }
}

TEST_F(EntityPoints, EntityColoursByLayerAndByBlock)
{
    const AutoValue line = add(Entity::line({0, 0, 0}, {1, 1, 0}));
    struct Case
    {
        int set;
        int stored;
    };
    // The interface's -1 is stored as 256, by layer, and -2 as 0, by block. Reading returns the
    // stored number, so a colour set as -1 comes back as 256.
    for (const Case& c : {Case{5, 5}, Case{-1, 256}, Case{-2, 0}, Case{256, 256}}) {
        vkSetEntityColor(line, c.set);
        EXPECT_EQ(drawing().newest()->color, c.stored) << c.set;
        EXPECT_EQ(vkGetEntityColor(line), c.stored) << c.set;
    }
    seam.faults().raise("Line", "Color");
    EXPECT_EQ(vkGetEntityColor(line), 0) << "AutoCAD: what it cannot read is by block";
}

TEST_F(EntityPoints, ANewEntityTakesTheActiveSettings)
{
    cadhost::Layer layer;
    layer.name = "OPISY";
    drawing().addLayer(layer);
    cadhost::TextStyle style;
    style.name = "ARIAL";
    drawing().addTextStyle(style);
    // Each variable feeds one field checked below: layer, colour, lineweight and text style.
    // CECOLOR is text, either a number such as 3 or the word BYLAYER, and both forms are tried.
    drawing().setVariable("CLAYER", "OPISY");
    drawing().setVariable("CECOLOR", "3");
    drawing().setVariable("CELWEIGHT", qint64(35));
    drawing().setVariable("TEXTSTYLE", "ARIAL");

    // Added directly to the drawing, the text has none of these settings until
    // vkApplyActiveSymbology copies them to it.
    const AutoValue text = add(Entity::text("opis", {0, 0, 0}, 1.0));
    vkApplyActiveSymbology(text);

    const Entity& e = *drawing().newest();
    EXPECT_EQ(e.layer, "OPISY");
    EXPECT_EQ(e.color, 3);
    EXPECT_EQ(e.lineweight, 35);
    EXPECT_EQ(e.textData()->style, "ARIAL");

    drawing().setVariable("CECOLOR", "BYLAYER");
    vkApplyActiveSymbology(add(Entity::line({0, 0, 0}, {1, 0, 0})));
    EXPECT_EQ(drawing().newest()->color, cadhost::Colors::ByLayer);
}

TEST_F(EntityPoints, TheNewestBlockReferenceIsExploded)
{
    drawing().addBlock("ZNAK");
    drawing().add(Entity::line({0, 0, 0}, {1, 0, 0}), "ZNAK");
    drawing().add(Entity::line({0, 0, 0}, {0, 1, 0}), "ZNAK");
    drawing().add(Entity::insert("ZNAK", {5, 5, 0}));

    // Two lines are expected in place of the one reference, and no typed command, since automation
    // does the work.
    vkExplodeLastEntity();

    ASSERT_EQ(drawing().modelSpace().count(), 2);
    EXPECT_EQ(drawing().modelSpace().at(0).kind(), EntityKind::Line);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(EntityPoints, WithoutAutomationTheExplodeCommandIsTypedAndEnded)
{
    // SetUp has already attached AutoCAD with automation, so the operation and then the host are
    // dropped before the DDE connection is made.
    link.reset();
    forgetCad();
    attachAcadDde();
    drawing().addBlock("ZNAK");
    drawing().add(Entity::line({0, 0, 0}, {1, 0, 0}), "ZNAK");
    drawing().add(Entity::insert("ZNAK", {5, 5, 0}));

    vkExplodeLastEntity();

    // After the cancel prefix, L selects the newest entity, the empty return closes the selection
    // and the escape ends whatever might still be waiting for input.
    EXPECT_EQ(commands(), QStringList({vkCancelPrefix + "_EXPLODE\r_L\r\r\x1b"}));
    ASSERT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_EQ(drawing().modelSpace().at(0).kind(), EntityKind::Line);
}
