/*
 * Marks the start of a run of drawing operations, then takes the run back or closes it, and counts
 * the elements left in model space. vkUndoMark() adds a mark to the global vkUndoMarks, and
 * vkUndoBack() and vkUndoEnd() use up the latest one, so marks can be nested. Without a mark,
 * nothing may be undone, because the steps before it belong to the user.
 */
#include "cadbridge/commands/commands.h"
#include "cadbridge/input/undomarks.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <functional>

using cadhost::Entity;

class UndoMarks : public SymbologyTest
{
protected:
    struct Route
    {
        const char* name;
        // Takes the fixture as an argument because routes() is static and the attach functions are
        // its members.
        std::function<void(UndoMarks&)> attach;
    };
    static std::vector<Route> routes()
    {
        return {
            {"AutoCAD, automation group", [](UndoMarks& t) { t.attachAcad(); }},
            {"AutoCAD over DDE", [](UndoMarks& t) { t.attachAcadDde(); }},
            {"IntelliCAD", [](UndoMarks& t) {
                 t.attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad);
             }},
            {"MicroStation CONNECT", [](UndoMarks& t) { t.attachConnect(); }},
            {"MicroStation V7 key-ins", [](UndoMarks& t) { t.attachUstnKeyins(CadKind::Ustn7); }},
        };
    }

    // One operation of the CAD: an element added to the drawing, one step of its undo.
    void draw(double x) { drawing().add(Entity::point({x, 0, 0})); }
    int count() const { return drawing().modelSpace().count(); }
};

TEST_F(UndoMarks, TakingBackUndoesTheMarkedRunAndNothingBefore)
{
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        // The marks are global, so one left by an earlier route would make the last vkUndoBack()
        // below succeed.
        vkUndoMarks.clear();
        route.attach(*this);
        draw(1);
        draw(2);
        ASSERT_EQ(vkUndoMark(), vkDone);
        draw(3);
        draw(4);
        EXPECT_EQ(vkUndoBack(), vkDone);
        EXPECT_EQ(count(), 2) << "the two elements before the mark stay";

        // A run in which nothing was drawn (the user cancelled) takes nothing back.
        ASSERT_EQ(vkUndoMark(), vkDone);
        EXPECT_EQ(vkUndoBack(), vkDone);
        EXPECT_EQ(count(), 2);

        // Without a mark of its own the bridge sends nothing, where the CAD would undo it all.
        seam.transcript().clear();
        // Both marks were used up by the calls above, so the bridge has nothing of its own to take
        // back.
        EXPECT_EQ(vkUndoBack(), vkFailed);
        EXPECT_TRUE(commands().isEmpty()) << commands().join('|').toStdString();
        EXPECT_EQ(count(), 2);
        EXPECT_TRUE(user.failures().isEmpty());
        forgetCad();
    }
}

TEST_F(UndoMarks, AMarkedAndEndedRunIsOneStepOfTheCad)
{
    attachAcad();
    draw(1);
    ASSERT_EQ(vkUndoMark(), vkDone);
    draw(2);
    draw(3);
    ASSERT_EQ(vkUndoEnd(), vkDone);
    // The run of two elements is closed as a group, so asking for one step removes both and leaves
    // the first.
    EXPECT_EQ(drawing().undo(1), 1);
    EXPECT_EQ(count(), 1) << "one undo takes the whole run";
    EXPECT_TRUE(vkUndoMarks.empty());
}

TEST_F(UndoMarks, AMarkInsideTheBridgesGroupIsPartOfIt)
{
    attachAcad();
    draw(1);
    ASSERT_EQ(vkUndoMark(), vkDone); // the activation
    ASSERT_EQ(vkUndoMark(), vkDone); // a drafting tool inside it
    draw(2);
    // Ends the inner mark; the outer one stays open and also covers the element drawn next.
    EXPECT_EQ(vkUndoEnd(), vkDone);
    draw(3);
    EXPECT_EQ(vkUndoBack(), vkDone);
    // Taking back the outer mark removes elements 2 and 3, including the one from the inner run
    // that had already ended.
    EXPECT_EQ(count(), 1);
}

TEST_F(UndoMarks, MicroStationEndsNoRunButForgetsItsMark)
{
    attachConnect();
    draw(1);
    ASSERT_EQ(vkUndoMark(), vkDone);
    draw(2);
    // MicroStation cannot close a run as one step, but the call still drops the mark. The elements
    // stay, and a later vkUndoBack() must not reach them.
    EXPECT_EQ(vkUndoEnd(), vkNotSupported);
    EXPECT_EQ(vkUndoBack(), vkFailed) << "the ended run's mark is no longer the bridge's";
    EXPECT_EQ(count(), 2);
}

TEST_F(UndoMarks, OtherKindsHaveNoUndoMarks)
{
    attachAcad();
    // The kind is changed after attaching, so the refusal comes from the kind alone and not from a
    // missing connection.
    vkCadKind = CadKind::AcadR14;
    EXPECT_EQ(vkUndoMark(), vkNotSupported);
    EXPECT_EQ(vkUndoBack(), vkNotSupported);
    EXPECT_TRUE(commands().isEmpty());
}
