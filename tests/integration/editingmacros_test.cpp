#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "model/editing/cellviewindependence.h"
#include "model/editing/hiddenelements.h"
#include "model/editing/rotateelements.h"
#include "model/editing/scaleelements.h"
#include "model/editing/textwidth.h"
#include "model/editing/transferandrotate.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/pythonoracle.h"


#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using cadhost::Entity;
using cadhost::Handle;

namespace {

enum class Cad { V8, Acad };

// The editing operations by their effect in the drawing: what the operation touched is the
// drawing before, scaled or turned about each element's origin (shapely's affinity in the
// oracle); what it did not touch is as it was.
class EditingMacros : public SymbologyTest
{
protected:
    void attach(Cad cad)
    {
        if (cad == Cad::V8)
            attachV8();
        else
            attachAcad();
    }
    // An element the user selected (MicroStation) or one in the drawing (AutoCAD, selected by
    // selectAll).
    Handle add(Cad cad, Entity e, bool selected = true)
    {
        if (cad == Cad::V8) {
            const Handle h = ustn->addElement(std::move(e));
            if (selected) {
                ustn->select({ustn->activeModel(), h});
                m_ustnSelected.push_back(h);
            }
            return h;
        }
        const Handle h = drawing().add(std::move(e));
        static_cast<void>(selected);
        return h;
    }
    // The user's selection in AutoCAD: everything left of x = 45 (what the tests leave aside
    // lies beyond).
    void selectInAcad() { acad->commandLine().evaluateLisp("(ssget \"C\" '(-5 -5) '(45 45))"); }
    // The selection again: a MicroStation macro clears it when it ends.
    void reselect()
    {
        if (acad) {
            selectInAcad();
            return;
        }
        for (const Handle h : m_ustnSelected)
            ustn->select({ustn->activeModel(), h});
    }
    std::vector<Handle> m_ustnSelected;
    // The drawing saved as DXF: what the oracle reads back.
    QString frames()
    {
        const QString path = sandbox.root() + QStringLiteral("/frames%1.dxf").arg(m_frameFiles++);
        EXPECT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        return path;
    }
    int m_frameFiles = 0;
    // The drawing before and after `operation`, checked by the oracle.
    void expectEdited(const std::function<int()>& operation, int result, const char* how, double value,
                      const std::vector<Handle>& edited)
    {
        const QString before = frames();
        EXPECT_EQ(operation(), result);
        const QString after = frames();
        if (pythonWithEzdxf().isEmpty())
            return;
        QStringList handles;
        for (const Handle h : edited)
            handles << cadhost::handleText(h);
        QString output;
        EXPECT_EQ(runOracle("integration/editing_oracle.py",
                            {before, after, how, QString::number(value, 'g', 17), handles.join(',')}, &output),
                  0)
            << output.toStdString();
    }
};

TEST_F(EditingMacros, ScalingMakesEachSelectedElementLargerAboutItsOwnOrigin)
{
    for (const Cad cad : {Cad::V8, Cad::Acad}) {
        SCOPED_TRACE(cad == Cad::V8 ? "V8" : "AutoCAD");
        attach(cad);
        Entity turned = Entity::text("Polna", {10, 5, 0}, 2.0);
        turned.textData()->rotation = 0.5;
        const Handle t1 = add(cad, Entity::text("Leśna", {0, 0, 0}, 1.0));
        const Handle t2 = add(cad, std::move(turned));
        std::vector<Handle> edited{t1, t2};
        if (cad == Cad::Acad)
            edited.push_back(add(cad, Entity::circle({30, 30, 0}, 2.0)));
        add(cad, Entity::line({0, 40, 0}, {10, 40, 0})); // no origin (MicroStation: a vertex list): stays
        add(cad, Entity::text("obok", {50, 0, 0}, 1.0), false);
        if (cad == Cad::Acad)
            selectInAcad();
        expectEdited([] { return ScaleElements(0, 2.5); }, vkDone, "scale", 2.5, edited);

        // Only the texts.
        reselect();
        expectEdited([] { return ScaleElements(1, 0.5); }, vkDone, "scale", 0.5, {t1, t2});
        forgetCad();
        m_ustnSelected.clear();
    }
}

TEST_F(EditingMacros, MicroStationScalesByItsActiveScaleWhenTheFactorIsNotAboveZero)
{
    attachV8();
    const Handle text = add(Cad::V8, Entity::text("Leśna", {3, 4, 0}, 1.0));
    ustn->keyin("as=3");
    expectEdited([] { return ScaleElements(1, 0.0); }, vkDone, "scale", 3.0, {text});
    EXPECT_DOUBLE_EQ(ustn->settings().scale.x, 3.0) << "left as it was";
    reselect();
    expectEdited([] { return ScaleElements(1, 2.0); }, vkDone, "scale", 2.0, {text});
    EXPECT_DOUBLE_EQ(ustn->settings().scale.x, 2.0) << "the factor becomes the active scale";
}

TEST_F(EditingMacros, AFactorThatWouldCollapseOrMirrorIsRefused)
{
    attachAcad();
    add(Cad::Acad, Entity::text("Leśna", {3, 4, 0}, 1.0));
    for (const double factor : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(factor);
        selectInAcad();
        expectEdited([factor] { return ScaleElements(0, factor); }, vkFailed, "scale", 1.0, {});
    }
    forgetCad();
    attachV8();
    const int macros = int(ustn->macros().size());
    EXPECT_EQ(ScaleElements(0, std::numeric_limits<double>::quiet_NaN()), vkFailed);
    EXPECT_EQ(int(ustn->macros().size()), macros) << "no macro sent";
}

// A window that ended the program's CAD work released the link, and the bridge window with it:
// the macro operations fail and the drawing stays as it was.
TEST_F(EditingMacros, AfterTheLinkIsReleasedTheMacroOperationsFailAndEditNothing)
{
    attachV8();
    const Handle text = add(Cad::V8, Entity::text("Leśna", {3, 4, 0}, 1.0));
    vkReleaseCadLink();
    const std::pair<const char*, std::function<int()>> operations[] = {
        {"scale", [] { return ScaleElements(1, 2.0); }},
        {"rotate", [] { return RotateElements(0, false, 30.0); }},
        {"width", [] { return SetTextWidthFromHeight(1.5); }},
        {"view independence", [] { return SetCellsViewIndependent(true, true, true); }},
        {"copy and rotate", [] { return CopyAndRotateElement(0); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        reselect();
        expectEdited(operation, vkFailed, "scale", 1.0, {});
    }
    EXPECT_TRUE(ustn->macros().empty());
    EXPECT_DOUBLE_EQ(drawing().entity(text)->textData()->height, 1.0);
}

TEST_F(EditingMacros, RotatingByNinetyTurnsClockwiseAboutEachOrigin)
{
    for (const Cad cad : {Cad::V8, Cad::Acad}) {
        SCOPED_TRACE(cad == Cad::V8 ? "V8" : "AutoCAD");
        attach(cad);
        const Handle t1 = add(cad, Entity::text("Leśna", {0, 0, 0}, 1.0));
        const Handle t2 = add(cad, Entity::text("Polna", {10, 5, 0}, 2.0));
        // A circle turned about its centre stays as it was.
        if (cad == Cad::Acad)
            add(cad, Entity::circle({30, 30, 0}, 2.0));
        add(cad, Entity::text("obok", {50, 0, 0}, 1.0), false);
        if (cad == Cad::Acad)
            selectInAcad();
        expectEdited([] { return RotateElements(0, false, 90.0); }, vkDone, "rotate", -90.0, {t1, t2});
        EXPECT_NEAR(drawing().entity(t1)->textData()->rotation, 1.5 * std::numbers::pi, 1e-6);
        forgetCad();
        m_ustnSelected.clear();
    }
}

TEST_F(EditingMacros, CONNECTAndOtherKindsHaveNoScaleOrRotateMacro)
{
    attachConnect();
    EXPECT_EQ(ScaleElements(0, 2.0), vkNotSupported);
    EXPECT_EQ(RotateElements(0, false, 30.0), vkNotSupported);
    EXPECT_EQ(SetCellsViewIndependent(true, true, true), vkNotSupported);
    EXPECT_EQ(ShowHiddenElements(), vkNotSupported);
}

// The width follows the height, whatever the text's turn (90° too, where the turn's tangent
// has no value); the text keeps its place and turn, and a text without width is left alone.
TEST_F(EditingMacros, TextWidthsFollowTheHeightsAtEveryTurn)
{
    for (const bool connect : {false, true}) {
        SCOPED_TRACE(connect ? "CONNECT" : "V8");
        attachV8OrConnect(connect);
        std::vector<Handle> texts;
        for (const double turn : {0.0, std::numbers::pi / 2, 0.5, 3.0}) {
            Entity t = Entity::text("Leśna", {10, 20, 0}, 2.0);
            t.textData()->rotation = turn;
            texts.push_back(add(Cad::V8, std::move(t)));
        }
        Entity flat = Entity::text("bez szerokości", {0, 0, 0}, 2.0);
        flat.textData()->widthFactor = 0.0;
        const Handle noWidth = add(Cad::V8, std::move(flat));

        EXPECT_EQ(SetTextWidthFromHeight(0.8), vkDone);
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(i);
            const cadhost::TextData& t = *drawing().entity(texts[i])->textData();
            EXPECT_NEAR(t.height, 2.0, 1e-9);
            EXPECT_NEAR(t.widthFactor, 0.8, 1e-9);
            EXPECT_NEAR(t.position.x, 10.0, 1e-9);
            EXPECT_NEAR(t.position.y, 20.0, 1e-9);
            EXPECT_NEAR(std::remainder(t.rotation - std::vector<double>{0.0, std::numbers::pi / 2, 0.5, 3.0}[i],
                                       2 * std::numbers::pi),
                        0.0, 1e-9);
        }
        EXPECT_EQ(drawing().entity(noWidth)->textData()->widthFactor, 0.0);
        EXPECT_EQ(SetTextWidthFromHeight(0.0), vkFailed) << "no factor";
        forgetCad();
        m_ustnSelected.clear();
    }
    attachAcad();
    EXPECT_EQ(SetTextWidthFromHeight(1.0), vkNotSupported);
}

TEST_F(EditingMacros, ViewIndependenceChangesOnlyItsOwnBit)
{
    attachV8();
    constexpr int locked = 0x100, noSnap = 0x4000, viewIndependent = 0x1000, construction = 2;
    Entity text = Entity::text("Leśna", {0, 0, 0}, 1.0);
    text.ustnProperties = locked | noSnap | construction;
    const Handle t = add(Cad::V8, std::move(text));
    Entity circle = Entity::circle({5, 5, 0}, 1.0);
    circle.ustnProperties = locked;
    const Handle c = add(Cad::V8, std::move(circle));

    EXPECT_EQ(SetCellsViewIndependent(true, true, true), vkDone);
    EXPECT_EQ(drawing().entity(t)->ustnProperties, locked | noSnap | construction | viewIndependent);
    EXPECT_EQ(drawing().entity(c)->ustnProperties, locked) << "neither text nor cell";
    reselect();
    EXPECT_EQ(SetCellsViewIndependent(false, true, true), vkDone);
    EXPECT_EQ(drawing().entity(t)->ustnProperties, locked | noSnap | construction);
    reselect();
    EXPECT_EQ(SetCellsViewIndependent(true, false, true), vkDone) << "cells only";
    EXPECT_EQ(drawing().entity(t)->ustnProperties, locked | noSnap | construction);
}

TEST_F(EditingMacros, HiddenEntitiesOfTheModelSpaceAreShownAgain)
{
    attachAcad();
    std::vector<Handle> hidden;
    for (int i = 0; i < 5; ++i) {
        Entity e = Entity::circle({double(i), 0, 0}, 1.0);
        e.visible = i % 2 == 0;
        hidden.push_back(drawing().add(std::move(e)));
    }
    EXPECT_EQ(ShowHiddenElements(), vkDone);
    for (const Handle h : hidden)
        EXPECT_TRUE(drawing().entity(h)->visible);
}

// COPY or MOVE and then ROTATE on what was copied or moved: a newer entity is never turned,
// and a cancelled copy turns nothing.
TEST_F(EditingMacros, AutoCadTurnsWhatWasCopiedOrMovedAndNothingAfterACancel)
{
    attachAcad();
    const Handle text = drawing().add(Entity::text("Leśna", {0, 0, 0}, 1.0));
    drawing().add(Entity::circle({50, 50, 0}, 1.0));

    user.pick(text, {0.2, 0.2, 0}).enter().point({0, 0, 0}).point({10, 0, 0}).enter();
    user.point({10, 0, 0}).point({10, 10, 0});
    EXPECT_EQ(CopyAndRotateElement(1), vkDone);
    EXPECT_EQ(user.pending(), 0);
    ASSERT_EQ(drawing().modelSpace().count(), 3);
    const cadhost::TextData& copy = *drawing().newest()->textData();
    EXPECT_NEAR(copy.position.x, 10.0, 1e-9);
    EXPECT_NEAR(copy.rotation, std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(drawing().entity(text)->textData()->rotation, 0.0, 1e-12) << "the original stays";

    // Cancelled: nothing copied, nothing turned.
    user.escape();
    EXPECT_EQ(CopyAndRotateElement(1), vkDone);
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(drawing().modelSpace().count(), 3);
    EXPECT_NEAR(drawing().newest()->textData()->rotation, std::numbers::pi / 2, 1e-9);

    // The moved text turns, not the newest entity (the copy).
    user.pick(text, {0.2, 0.2, 0}).enter().point({0, 0, 0}).point({0, 20, 0});
    user.point({0, 20, 0}).point({-10, 20, 0});
    EXPECT_EQ(MoveAndRotateElement(1), vkDone);
    EXPECT_EQ(user.pending(), 0);
    const cadhost::TextData& moved = *drawing().entity(text)->textData();
    EXPECT_NEAR(moved.position.y, 20.0, 1e-9);
    EXPECT_NEAR(moved.rotation, std::numbers::pi, 1e-9);
    EXPECT_NEAR(copy.rotation, std::numbers::pi / 2, 1e-9);
}


// MicroStation copies or moves through its own tools and then turns the element about the
// point it went to by the person's next point: the V8 macro and CONNECT's input queue alike.
struct UstnTransferRun
{
    const char* name;
    bool connect;
    bool copy;
};

constexpr UstnTransferRun kUstnTransfers[] = {
    {"V8 copy", false, true},
    {"V8 move", false, false},
    {"CONNECT copy", true, true},
    {"CONNECT move", true, false},
};

class UstnTransfers : public EditingMacros
{
protected:
    static int transfer(bool copy, int repeat)
    {
        return copy ? CopyAndRotateElement(repeat) : MoveAndRotateElement(repeat);
    }
    void expectText(Handle h, double x, double y, double turn)
    {
        const cadhost::TextData& t = *drawing().entity(h)->textData();
        EXPECT_NEAR(t.position.x, x, 1e-9);
        EXPECT_NEAR(t.position.y, y, 1e-9);
        EXPECT_NEAR(std::remainder(t.rotation - turn, 2 * std::numbers::pi), 0.0, 1e-9);
    }
};

// The element is taken off its origin, so a turn about the element's own origin or about the
// point it was taken at puts it elsewhere than a turn about the point it went to. With Repeat
// the person does a second element at once; a reset then ends.
TEST_F(UstnTransfers, TheElementGoesToTheTargetAndTurnsAboutItOneAfterAnother)
{
    for (const UstnTransferRun& run : kUstnTransfers) {
        SCOPED_TRACE(run.name);
        attachV8OrConnect(run.connect);
        const Handle a = ustn->addElement(Entity::text("Leśna", {0, 0, 0}, 1.0));
        const Handle b = ustn->addElement(Entity::text("Polna", {0, 20, 0}, 1.0));
        const int before = drawing().modelSpace().count();
        if (!run.connect || run.copy)
            user.point({0.5, 0.3, 0});
        else
            user.expecting("Wskaż element:").point({0.5, 0.3, 0});
        user.point({10.5, 0.3, 0}).point({10.5, 10.3, 0});     // a quarter turn
        user.point({0.5, 20.3, 0}).point({20.5, 20.3, 0}).point({10.5, 20.3, 0}); // a half turn
        user.escape();

        EXPECT_EQ(transfer(run.copy, 1), vkDone);
        EXPECT_EQ(user.pending(), 0);
        EXPECT_TRUE(ustn->activeTool().isDefault());
        const cadhost::Block& model = drawing().modelSpace();
        Handle turnedA = a, turnedB = b;
        if (run.copy) {
            ASSERT_EQ(model.count(), before + 2);
            turnedA = model.at(before).handle;
            turnedB = model.at(before + 1).handle;
            expectText(a, 0, 0, 0);
            expectText(b, 0, 20, 0);
        } else {
            EXPECT_EQ(model.count(), before);
        }
        expectText(turnedA, 10.8, -0.2, std::numbers::pi / 2);
        expectText(turnedB, 21.0, 20.6, std::numbers::pi);
        if (run.copy)
            EXPECT_TRUE(ustn->selection().empty());
        if (run.connect && !run.copy)
            EXPECT_EQ(ustn->promptText(), QString()) << "the prompt is cleared";
        forgetCad();
    }
}

// A reset before anything ends without editing; a command the person keys in ends too and
// runs; in CONNECT a point on no element ends the move.
TEST_F(UstnTransfers, AResetOrAnotherCommandEndsWithoutEditing)
{
    enum class End { Reset, Command, Nothing };
    const struct
    {
        const char* name;
        End end;
    } ends[] = {{"reset", End::Reset}, {"command", End::Command}, {"point on nothing", End::Nothing}};
    for (const UstnTransferRun& run : kUstnTransfers) {
        for (const auto& end : ends) {
            // A point on nothing keeps the copy tool and the V8 move waiting for an element.
            if (end.end == End::Nothing && !(run.connect && !run.copy))
                continue;
            SCOPED_TRACE(std::string(run.name) + ", " + end.name);
            attachV8OrConnect(run.connect);
            const Handle a = ustn->addElement(Entity::text("Leśna", {0, 0, 0}, 1.0));
            const int before = drawing().modelSpace().count();
            switch (end.end) {
            case End::Reset: user.escape(); break;
            case End::Command: user.type("co=3"); break;
            case End::Nothing: user.point({50, 50, 0}); break;
            }
            EXPECT_EQ(transfer(run.copy, 1), vkDone);
            EXPECT_EQ(user.pending(), 0);
            EXPECT_EQ(drawing().modelSpace().count(), before);
            expectText(a, 0, 0, 0);
            if (end.end == End::Command)
                EXPECT_EQ(ustn->activeColor(), 3) << "the command ran";
            else
                EXPECT_TRUE(ustn->activeTool().isDefault());
            forgetCad();
        }
    }
}

// A command keyed in instead of the turn leaves the copy or the moved element where it went,
// unturned, and runs.
TEST_F(UstnTransfers, ACommandInsteadOfTheTurnLeavesTheElementUnturned)
{
    for (const UstnTransferRun& run : kUstnTransfers) {
        SCOPED_TRACE(run.name);
        attachV8OrConnect(run.connect);
        const Handle a = ustn->addElement(Entity::text("Leśna", {0, 0, 0}, 1.0));
        const int before = drawing().modelSpace().count();
        user.point({0.5, 0.3, 0}).point({10.5, 0.3, 0}).type("co=3");
        EXPECT_EQ(transfer(run.copy, 1), vkDone);
        EXPECT_EQ(user.pending(), 0);
        EXPECT_EQ(ustn->activeColor(), 3);
        ASSERT_EQ(drawing().modelSpace().count(), before + (run.copy ? 1 : 0));
        expectText(run.copy ? drawing().newest()->handle : a, 10, 0, 0);
        if (run.copy)
            expectText(a, 0, 0, 0);
        forgetCad();
    }
}

} // namespace



