/*
 * Drives the bridge's selection calls against a simulated CAD: reading what the user selected, and
 * asking whether a rectangle is free. Each test attaches one kind of CAD link, fills the drawing,
 * makes a selection through Lisp, a typed command or scripted user input, then compares the
 * bridge's answer with the handles stored when the entities were added. Several tests also count
 * the drawing's selection sets afterwards, because a named set left behind would get in the way of
 * the next call.
 */
#include "cadbridge/selection/rangeisfree.h"
#include "cadbridge/selection/selectionsets.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::Handle;
using platform::AutoValue;

// A drawing of roads and buildings: what the user selects comes back through the bridge.
class SelectionSets : public SymbologyTest
{
protected:
    // Layer, colour, type and position overlap on purpose, so that each filter picks a different
    // group: colour 3 spans both layers, and farRoad shares the road's layer and type but lies
    // outside the windows used below.
    void draw()
    {
        for (const char* name : {"DROGI", "BUDYNKI"}) {
            cadhost::Layer layer;
            layer.name = name;
            drawing().addLayer(layer);
        }
        road = add(Entity::line({0, 0, 0}, {10, 0, 0}), "DROGI", 1);
        roadText = add(Entity::text("ul. Polna", {2, 1, 0}, 1.0), "DROGI", 3);
        building = add(Entity::polyline(EntityKind::LwPolyline,
                                        {{20, 20, 0}, {30, 20, 0}, {30, 30, 0}}, true),
                       "BUDYNKI", 3);
        farRoad = add(Entity::line({100, 100, 0}, {110, 100, 0}), "DROGI", 1);
    }
    // Takes the entity by value so that layer and colour can be set before it is moved into the
    // drawing.
    Handle add(Entity e, const QString& layer, int color)
    {
        e.layer = layer;
        e.color = color;
        return drawing().add(std::move(e));
    }
    // The handles of what vkGetSelectedEntities gives; nothing for the integer 0.
    std::optional<std::vector<QString>> selected()
    {
        // Declared before the entities, so it outlives them and is still in place while each
        // handle is read.
        const CadOperation link;
        const AutoValue entities = vkGetSelectedEntities();
        if (!entities.isArray()) {
            // The check does not stop the test: a non-array other than 0 is reported as a failure,
            // and the caller still gets nullopt.
            EXPECT_EQ(entities, AutoValue(0));
            return std::nullopt;
        }
        std::vector<QString> handles;
        for (const AutoValue& e : entities.toArray())
            handles.push_back(e.get("Handle").toText());
        return handles;
    }
    // Keeps the order given, and the vectors are compared element by element, so callers must list
    // handles in the order the bridge returns them.
    static std::vector<QString> handles(std::initializer_list<Handle> list)
    {
        std::vector<QString> texts;
        for (const Handle h : list)
            texts.push_back(cadhost::handleText(h));
        return texts;
    }

    // Zero until draw() stores the real handles.
    Handle road = 0, roadText = 0, building = 0, farRoad = 0;
};

TEST_F(SelectionSets, TheUsersPreviousSelectionComesBackWithItsMembers)
{
    attachAcad();
    draw();
    struct Case
    {
        const char* how;
        QString lisp; // how the user's selection was made in the CAD
        std::vector<Handle> members;
    };
    // Built after draw(), since the handles are copied here and would otherwise all be 0.
    const std::vector<Case> cases = {
        {"by layer", "(ssget \"X\" '((8 . \"DROGI\")))", {road, roadText, farRoad}},
        {"by type", "(ssget \"X\" '((0 . \"LINE\")))", {road, farRoad}},
        {"by colour", "(ssget \"X\" '((62 . 3)))", {roadText, building}},
        {"by layer and type", "(ssget \"X\" '((8 . \"DROGI\") (0 . \"TEXT\")))", {roadText}},
        {"by area", "(ssget \"C\" '(-1 -1) '(35 35))", {road, roadText, building}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        acad->commandLine().evaluateLisp(c.lisp);
        std::vector<QString> expected;
        for (const Handle h : c.members)
            expected.push_back(cadhost::handleText(h));
        EXPECT_EQ(selected(), expected);
        EXPECT_EQ(drawing().selectionSets().count(), 0) << "the set is released";
    }

    // A window the user drags in SELECT.
    user.point({-1, -1, 0}).point({35, 5, 0}).enter();
    // The window reaches only y = 5, so the building, which starts at y = 20, stays out.
    acad->commandLine().type("_SELECT\r");
    EXPECT_EQ(selected(), handles({road, roadText}));
}

TEST_F(SelectionSets, NothingSelectedIsTheIntegerZero)
{
    attachAcad();
    draw();
    EXPECT_EQ(selected(), std::nullopt);

    const CadOperation link;
    AutoValue set;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int count = -1;
    EXPECT_FALSE(vkGetSelectionSet(set, count));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(drawing().selectionSets().find(kSelectionSetName))
        << "made when the drawing had no set";
    // The set exists even though the call returned false, so it still has to be released.
    vkReleaseSelectionSet(set);
    EXPECT_EQ(drawing().selectionSets().count(), 0);
}

TEST_F(SelectionSets, AnIntelliCadAsksTheUserToSelectNow)
{
    attachAcad(cadhost::AcadIdentity::zwCad(), CadKind::Icad);
    draw();
    // The answers are queued before the call that asks for them. The window from 15 to 35 encloses
    // the building, whose corners lie between 20 and 30.
    user.expecting("Wybierz obiekty").point({15, 15, 0}).point({35, 35, 0}).enter();
    EXPECT_EQ(selected(), handles({building}));

    // farRoad is picked first, and the result must keep that picking order rather than the drawing
    // order.
    user.expecting("Wybierz obiekty").pick(farRoad, {105, 100, 0}).pick(road, {5, 0, 0}).enter();
    EXPECT_EQ(selected(), handles({farRoad, road}));
    EXPECT_EQ(user.pending(), 0);
}

TEST_F(SelectionSets, TheFreeAreaTestOfTheAutoCadFamilyCountsEveryEntity)
{
    attachAcad();
    EXPECT_EQ(vkRangeIsFree(0, 0, 50, 50), 1) << "an empty drawing";
    draw();
    // Interface coordinates: X the northing (the CAD's y).
    EXPECT_EQ(vkRangeIsFree(-5, 5, 5, 8), 0) << "the road crosses it";
    EXPECT_EQ(vkRangeIsFree(40, 40, 50, 50), 1);
    EXPECT_EQ(drawing().selectionSets().count(), 0);

    // The fault hits the first call only; repeating the same rectangle then shows that the failed
    // call cleaned up after itself.
    seam.faults().raise("SelectionSet", "Select", platform::AutomationError::Kind::Failed, 1);
    EXPECT_EQ(vkRangeIsFree(40, 40, 50, 50), vkNotSupported);
    EXPECT_EQ(vkRangeIsFree(40, 40, 50, 50), 1) << "no set was left behind to block the name";
}

TEST_F(SelectionSets, TheFreeAreaTestOfMicroStationCountsOnlyCellsAndTexts)
{
    attachConnect();
    drawing().add(Entity::line({0, 5, 0}, {10, 5, 0}));
    EXPECT_EQ(vkRangeIsFree(0, 0, 10, 10), 1) << "a line leaves room for a label";
    drawing().add(Entity::text("opis", {3, 3, 0}, 1.0));
    EXPECT_EQ(vkRangeIsFree(0, 0, 10, 10), 0);
    EXPECT_EQ(vkRangeIsFree(0, 20, 10, 30), 1) << "the text lies elsewhere (X is the CAD's y)";
    drawing().addBlock("ZNAK");
    drawing().add(Entity::line({0, 0, 0}, {1, 1, 0}), "ZNAK");
    drawing().add(Entity::insert("ZNAK", {20, 5, 0}));
    // This is CAD x 15 to 25 and y 0 to 10, so it holds the insert at (20, 5) but not the text at
    // (3, 3), leaving the cell as the sole reason for 0.
    EXPECT_EQ(vkRangeIsFree(0, 15, 10, 25), 0) << "a cell";
}

TEST_F(SelectionSets, OtherLinksCannotTestAnArea)
{
    attachAcadDde();
    EXPECT_EQ(vkRangeIsFree(0, 0, 1, 1), vkNotSupported);
    // Drops the first link so that the second kind can be attached within the same test.
    forgetCad();
    attachUstnKeyins(CadKind::Ustn);
    EXPECT_EQ(vkRangeIsFree(0, 0, 1, 1), vkNotSupported);
}
