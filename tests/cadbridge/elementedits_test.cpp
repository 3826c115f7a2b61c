/*
 * Checks edits made through element objects: moving and inserting vertices, replacing text,
 * closing, deleting and waiting for a placed element. Each test attaches a host, which also opens
 * the operation, adds an entity and edits the object the bridge returns for it. The result is then
 * read from the drawing itself, so an edit that only reports success does not pass. Where the
 * bridge has several ways to make an edit, injected faults make the object refuse the earlier
 * ones.
 */
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/elements/elementtext.h"
#include "cadbridge/elements/placedelement.h"
#include "cadbridge/elements/vertexedits.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::Point3;
using platform::AutoValue;

// Edits through element objects, shown by what the drawing holds afterwards.
class ElementEdits : public SymbologyTest
{
protected:
    // Besides attaching the host this opens the operation, which the fixture keeps so that element
    // objects can be used throughout the test.
    void attach(bool microStation)
    {
        if (microStation)
            attachConnect();
        else
            attachAcad();
        link = std::make_unique<CadOperation>();
    }
    // The operation ends before the base class takes the fixture apart. Left to the member's own
    // destruction, it would last until after TearDown.
    void TearDown() override
    {
        link.reset();
        SymbologyTest::TearDown();
    }
    // Needed between two hosts in one test. Without the reset, attach would construct the new
    // operation before the assignment released the old one.
    void forget()
    {
        link.reset();
        forgetCad();
    }
    // The element object of an entity added to the active drawing.
    AutoValue add(Entity e)
    {
        // Each call overwrites last, so a test that adds a second entity must first check or copy
        // the handle of the one it edited.
        last = drawing().add(std::move(e));
        return vkElementFromHandle(acad ? cadhost::handleText(last) : QString::number(last));
    }
    // Works only for entities that store polyline data, and the handle must still exist in the
    // drawing.
    std::vector<Point3> vertices(cadhost::Handle h) const
    {
        std::vector<Point3> points;
        for (const auto& v : drawing().entity(h)->data<cadhost::PolylineData>().vertices)
            points.push_back(v.point);
        return points;
    }

    // Held by pointer so that a test can end the operation and open another.
    std::unique_ptr<CadOperation> link;
    cadhost::Handle last = 0;
};

TEST_F(ElementEdits, MovingAVertexMovesThatVertexOnly)
{
    // Vertices that share coordinates with the one moved, or are equal to it, stay.
    const std::vector<Point3> points = {{5, 5, 0}, {10, 5, 0}, {5, 5, 0}, {5, 10, 0}};
    struct Case
    {
        const char* route;
        bool microStation;
        // Members the object refuses in this case, which forces the bridge on to its next way of
        // making the edit.
        std::vector<std::pair<const char*, const char*>> faults; // object type, member
    };
    // Each AutoCAD case refuses one member more than the case before it. With Coordinate refused
    // the whole Coordinates array is written, and with both refused only AutoLISP is left.
    const std::vector<Case> cases = {
        {"MicroStation vertex list", true, {}},
        {"Coordinate", false, {}},
        {"Coordinates array", false, {{"LWPolyline", "Coordinate"}}},
        {"AutoLISP", false, {{"LWPolyline", "Coordinate"}, {"LWPolyline", "Coordinates"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        attach(c.microStation);
        const AutoValue element =
            add(Entity::polyline(EntityKind::LwPolyline, points));
        for (const auto& [type, member] : c.faults)
            seam.faults().raise(type, member);

        // Vertices are numbered from one, so 3 means after[2]. That vertex equals the first one,
        // so a search by coordinates could move the wrong vertex.
        EXPECT_EQ(vkMoveVertex(element, 3, 7.5, 8.5, 0.0), vkDone);

        const std::vector<Point3> after = vertices(last);
        ASSERT_EQ(after.size(), 4u);
        EXPECT_EQ(after[0], Point3(5, 5, 0));
        EXPECT_EQ(after[1], Point3(10, 5, 0));
        EXPECT_EQ(after[2], Point3(7.5, 8.5, 0));
        EXPECT_EQ(after[3], Point3(5, 10, 0));
        // A fault stays raised until it is cleared, and would otherwise shift the next case to
        // another route.
        seam.faults().clear();
        forget();
    }
}

TEST_F(ElementEdits, ALineMovesItsEndsAndHasNoThirdVertex)
{
    attach(false);
    const AutoValue line = add(Entity::line({0, 0, 0}, {10, 0, 0}));

    EXPECT_EQ(vkMoveVertex(line, 1, 1, 2, 3), vkDone);
    EXPECT_EQ(vkMoveVertex(line, 2, 4, 5, 6), vkDone);
    // The return value is not checked here. What counts is that neither end takes the 9, 9, 9.
    vkMoveVertex(line, 3, 9, 9, 9);

    const auto& data = drawing().entity(last)->data<cadhost::LineData>();
    EXPECT_EQ(data.start, Point3(1, 2, 3));
    EXPECT_EQ(data.end, Point3(4, 5, 6)) << "the AutoLISP way finds no third vertex";
}

TEST_F(ElementEdits, AThreeDimensionalPolylineTakesTheWholePointThroughItsArray)
{
    attach(false);
    const AutoValue poly =
        add(Entity::polyline(EntityKind::Polyline3d, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}));
    // With Coordinate refused, the array of x, y, z triples is written instead. Vertex 2 fills
    // places 3 to 5 of its nine numbers, and the new z of 9 shows that all three are replaced.
    seam.faults().raise("3DPolyline", "Coordinate");

    EXPECT_EQ(vkMoveVertex(poly, 2, 1, 1, 9), vkDone);

    EXPECT_EQ(vertices(last),
              std::vector<Point3>({{0, 0, 1}, {1, 1, 9}, {2, 0, 3}}));
}

TEST_F(ElementEdits, AnInsertedVertexTakesThePlaceAsked)
{
    const std::vector<Point3> points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    struct Case
    {
        const char* route;
        bool microStation;
        EntityKind kind;
        std::vector<std::pair<const char*, const char*>> faults;
    };
    // The 3D polyline gets to the array without a fault. The lightweight polyline must have both
    // AddVertex and Coordinates refused before PEDIT is used.
    const std::vector<Case> cases = {
        {"MicroStation vertex list", true, EntityKind::LwPolyline, {}},
        {"AddVertex", false, EntityKind::LwPolyline, {}},
        {"Coordinates array", false, EntityKind::Polyline3d, {}},
        {"PEDIT", false, EntityKind::LwPolyline,
         {{"LWPolyline", "AddVertex"}, {"LWPolyline", "Coordinates"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // The three vertices allow places 1 to 4: 1 goes before the first, 3 before the last and 4
        // after the last.
        for (const int index : {1, 3, 4}) {
            SCOPED_TRACE(index);
            // Every index starts from a newly attached host and an unedited polyline, so one
            // insertion cannot affect the next.
            attach(c.microStation);
            const AutoValue element = add(Entity::polyline(c.kind, points));
            for (const auto& [type, member] : c.faults)
                seam.faults().raise(type, member);

            EXPECT_EQ(vkInsertVertex(element, index, 5, 5, 0), vkDone);

            std::vector<Point3> expected = points;
            // The index becomes an offset from zero. For 4 it is begin() + 3, the end of the
            // vector, so the vertex is appended.
            expected.insert(expected.begin() + (index - 1), Point3(5, 5, 0));
            EXPECT_EQ(vertices(last), expected);
            seam.faults().clear();
            forget();
        }
    }
}

TEST_F(ElementEdits, TextsAreReadAndReplaced)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        const AutoValue text = add(Entity::text("stary", {1, 1, 0}, 2.0));

        EXPECT_EQ(vkGetElementText(text), "stary");
        vkSetElementText(text, "nowy \"opis\"");

        EXPECT_EQ(drawing().entity(last)->textData()->text, "nowy \"opis\"");
        // An element without text gives an empty string. This line has to follow the check of the
        // text, because add moves last on to the new line.
        EXPECT_EQ(vkGetElementText(add(Entity::line({0, 0, 0}, {1, 0, 0}))), "");
        forget();
    }
}

TEST_F(ElementEdits, AnIntelliCadTextRefusedByItsObjectIsReplacedByAutoLisp)
{
    attachAcad(cadhost::AcadIdentity::zwCad(), CadKind::Icad);
    // The fixture's attach offers no choice of AutoCAD identity, so the operation is opened by
    // hand here.
    link = std::make_unique<CadOperation>();
    const AutoValue text = add(Entity::text("stary", {1, 1, 0}, 2.0));
    seam.faults().raise("Text", "TextString");

    // Unescaped, the quote after opis would end the LISP string, and the rest would be read as a
    // call that erases the drawing.
    vkSetElementText(text, "nowy \"opis\") (command \"_ERASE\" \"_ALL\" \"\")");

    EXPECT_EQ(drawing().entity(last)->textData()->text,
              "nowy \"opis\") (command \"_ERASE\" \"_ALL\" \"\")")
        << "the text stays one LISP string";
}

TEST_F(ElementEdits, ClosingAnOpenLine)
{
    attach(false);
    const AutoValue poly =
        add(Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}));
    // The call may put another object into its argument, as the MicroStation half below shows, so
    // it is given a variable that can change.
    AutoValue element = poly;
    EXPECT_EQ(vkSetElementClosed(element), vkDone);
    EXPECT_TRUE(drawing().entity(last)->data<cadhost::PolylineData>().closed);
    AutoValue line = add(Entity::line({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(vkSetElementClosed(line), vkFailed);
    forget();

    // MicroStation replaces a line string by a shape of the same vertices.
    attach(true);
    element = add(Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}));
    // Copied before the next add changes last. The extra line also makes sure that the shape is
    // not found merely by being the newest element.
    const cadhost::Handle lineString = last;
    add(Entity::line({20, 0, 0}, {30, 0, 0}));

    EXPECT_EQ(vkSetElementClosed(element), vkDone);

    EXPECT_EQ(element.get("Type").toInt(), 6) << "the element is the shape now";
    EXPECT_TRUE(element.get("IsClosed").toBool());
    EXPECT_EQ(vkHandleFromElement(element), QString::number(lineString));
    // The shape and the extra line make two; a line string left beside its shape would make three.
    EXPECT_EQ(drawing().modelSpace().count(), 2);
    EXPECT_EQ(vkSetElementClosed(element), vkFailed) << "closed already";
}

TEST_F(ElementEdits, RangeHighlightAndDelete)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        const AutoValue line = add(Entity::line({1, 2, 0}, {11, 7, 3}));

        ElementRange range;
        // The range uses the CAD's own axes: MinX is 1, the x of the line's start. The vertex
        // arrays of vkGetEntityVertices swap x and y instead.
        EXPECT_EQ(vkGetElementRange(line, range), vkDone);
        EXPECT_EQ(range.MinX, 1.0);
        EXPECT_EQ(range.MinY, 2.0);
        EXPECT_EQ(range.MaxX, 11.0);
        EXPECT_EQ(range.MaxY, 7.0);
        EXPECT_EQ(range.MaxZ, 3.0);
        EXPECT_EQ(vkHighlightElement(line), vkDone);

        EXPECT_EQ(vkDeleteElement(line), vkDone);
        EXPECT_FALSE(drawing().entity(last));
        // The object outlives its entity, so a second delete must report failure.
        EXPECT_EQ(vkDeleteElement(line), vkFailed) << "gone";
        EXPECT_EQ(vkGetElementRange(AutoValue::notFound(), range), vkFailed);
        forget();
    }
}

TEST_F(ElementEdits, AnElementPlacedByTheUserIsWaitedFor)
{
    attach(true);
    ustn->keyin("PLACE LINE");
    // The points are given before the wait starts, so that the wait has an element to find.
    user.point({0, 0, 0}).point({10, 0, 0});
    EXPECT_TRUE(vkWaitForPlacedElement());
    EXPECT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_TRUE(ustn->activeTool().isDefault()) << "the default command started";

    ustn->keyin("PLACE LINE");
    user.escape();
    EXPECT_FALSE(vkWaitForPlacedElement()) << "a reset without an element";
    EXPECT_EQ(drawing().modelSpace().count(), 1);
}
