/*
 * Activates definitions through the engine and checks what reaches the drawing: entity kind,
 * layer, colour, weight and the attribute text in the extended data. The CAD is attached first,
 * the user's points and keys are queued, and activate then uses them up in one call. What was
 * placed is read through vkPlacedHandle or as the newest entity. Other tests cover user commands,
 * placement at the caller's point, repeated placement and changes to selected entities.
 */
#include "tests/integration/enginefixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/colortables.h"
#include "cadbridge/symbology/weighttables.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/drawing/linetypefile.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/symbology.h"

#include <QDir>

using cadhost::Entity;
using cadhost::EntityKind;

namespace {

// The definitions placed as the user places them: lock on, attribute editing on, one element a
// time.
class DrawingByType : public EngineTest
{
protected:
    void SetUp() override
    {
        setKindsTable();
        state.MapScale = 500;
        state.ScaleIndex = 1;
        options.attributes = true;
        // With Never an activation places one symbol or text and returns, so one queued point is
        // enough and no Escape has to follow it.
        options.multiSymbol = ActivationOptions::Multi::Never;
        options.multiText = ActivationOptions::Multi::Never;
        table.SetCell("GML_Target", rowOf("Linia"), "OT_SiecLiniowa");
        table.SetCell("GML_Target", rowOf("Powierzchnia"), "OT_PowierzchniaSurface");
        table.SetCell("GML_Target", rowOf("Symbol"), "OT_Znak");
        table.SetCell("GML_Target", rowOf("Blok z atrybutami"), "OT_Blok");
        // The text to draw, so that placing it takes only a point.
        table.SetCell("domyślny tekst", rowOf("Tekst"), "Opis");
    }

    // The CAD in a personality, with the blocks or cells and the line types the table names.
    void attach(bool microStation)
    {
        if (microStation) {
            attachConnect();
            // MicroStation is given the symbols as a cell library file, AutoCAD as a folder and
            // also as blocks already defined in the drawing.
            vkCellLibrary = writeSymbols("komorki.cel");
        } else {
            attachAcad();
            vkSmartText = true; // the bridge's text tool takes the default text
            cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DASHED");
            vkBlockFolder = QFileInfo(writeSymbols("bloki/symbole.dxf")).absolutePath() + "/";
            for (const char* name : {"ZNAK", "BLOK_A"}) {
                drawing().addBlock(name);
                drawing().add(Entity::circle({0, 0, 0}, 1.0), name);
            }
        }
        // Set for both CADs, after attaching; the test of the second user command switches it off
        // again.
        vkLockWhileDrawing = true;
    }

    QString writeSymbols(const QString& relativePath) const
    {
        cadhost::Drawing file;
        for (const char* name : {"ZNAK", "BLOK_A"}) {
            file.addBlock(name);
            file.add(Entity::circle({0, 0, 0}, 1.0), name);
        }
        // The folder is created first because a path such as "bloki/symbole.dxf" has a subfolder
        // that saving needs. The content is written by saveDxf whatever the extension, the .cel
        // library included.
        const QString path = sandbox.root() + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(cadhost::saveDxf(file, path).ok);
        return path;
    }

    int count() const { return drawing().modelSpace().count(); }
    // Dereferences without a check, so something must have been added before. For a filled AutoCAD
    // surface this is the hatch, not the outline.
    const Entity& newest() const { return *drawing().newest(); }
    QString handleOf(const Entity& e) const
    {
        return acad ? cadhost::handleText(e.handle) : QString::number(e.handle);
    }
    // The program's attribute text on the entity; "-" when it has none.
    QString attributesOf(const Entity& e) const
    {
        const cadhost::XData* x = e.findXData(vkXDataAppName);
        if (!x)
            return QStringLiteral("-");
        // Only groups of code 1000, the strings of extended data, are joined, so text spread over
        // several groups reads as one. Data without such a group gives an empty text, not "-".
        QString text;
        for (const cadhost::Group& g : x->items)
            if (g.code == 1000)
                text += cadhost::groupText(g.value);
        return text;
    }
    // Queues four corners and closes the outline: AutoCAD by the _C option, MicroStation by the
    // first point again. It asks which CAD is attached, so attach has to come first.
    void square()
    {
        user.point({0, 0, 0}).point({10, 0, 0}).point({10, 10, 0}).point({0, 10, 0});
        if (acad) // the hatch command's last Enter repeats it, and the person ends it
            user.type("_C").escape();
        else
            user.point({0, 0, 0});
    }
};

TEST_F(DrawingByType, EveryKindIsPlacedWithItsSymbologyAndGetsItsAttributes)
{
    struct Case
    {
        const char* opis;
        std::function<void()> place; // what the user does in the CAD
        EntityKind acadKind;
        EntityKind ustnKind;
        const char* layer;
        int color;  // MicroStation colour of the definition
        int weight; // and weight
        const char* symbol;
        const char* attributes;
    };
    // Built before any CAD is attached. The lambdas look at acad only when called, so the same
    // cases serve both passes.
    const std::vector<Case> cases = {
        {"Linia",
         [this] {
             user.point({0, 0, 0}).point({10, 0, 0}).point({10, 5, 0});
             acad ? user.enter() : user.escape();
         },
         EntityKind::LwPolyline, EntityKind::LwPolyline, "SIEC_L", 3, 2, "", "KOD=KO1"},
        {"Powierzchnia", [this] { square(); }, EntityKind::LwPolyline,
         EntityKind::LwPolyline, "POW", 4, 0, "", "KOD=KO3"},
        {"Symbol", [this] { user.point({20, 20, 0}); }, EntityKind::Insert,
         EntityKind::Insert, "ZNAKI", 2, 0, "ZNAK", "KOD=KO4"},
        {"Tekst", [this] { user.point({30, 30, 0}); }, EntityKind::Text,
         EntityKind::Text, "OPISY", 1, 0, "", "-"},
        {"Blok z atrybutami", [this] { user.point({40, 40, 0}); },
         EntityKind::Insert, EntityKind::Insert, "BLOKI", 6, 1, "BLOK_A", "KOD=KO6"},
    };
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.opis);
            // The count need only grow, not by exactly one: a filled surface in AutoCAD adds an
            // outline and a hatch.
            const int before = count();
            // The input is queued before the activation, which reads it while it runs and does not
            // return for more.
            c.place();
            activate(c.opis, 0);
            EXPECT_EQ(state.ActivationMode, 0);
            ASSERT_GT(count(), before) << "nothing was placed";
            // The filled surface of the AutoCAD family has its hatch after the outline.
            const Entity* placed = drawing().entity(
                microStation ? vkPlacedHandle.toULongLong()
                             : cadhost::parseHandle(vkPlacedHandle).value_or(0));
            ASSERT_NE(placed, nullptr) << vkPlacedHandle.toStdString();
            EXPECT_EQ(placed->kind(), microStation ? c.ustnKind : c.acadKind);
            EXPECT_EQ(placed->layer, c.layer);
            // The colour and the weight below are MicroStation numbers in the definition; each CAD
            // has its own mapping for them, so 3 and 2 of "Linia" are converted before comparing.
            if (microStation)
                EXPECT_EQ(placed->color, cadhost::ustn::entityColorFromUstn(c.color));
            else
                EXPECT_EQ(placed->color, vkAcadColorFromUstnColor(c.color));
            EXPECT_EQ(placed->lineweight,
                      microStation ? cadhost::ustn::lineweightFromUstnWeight(c.weight)
                                   : vkLineWeightFromUstnWeight(c.weight));
            // Only an insert holds InsertData, so the block name is not asked of lines and texts.
            if (placed->kind() == EntityKind::Insert)
                EXPECT_EQ(placed->data<cadhost::InsertData>().block, c.symbol);
            EXPECT_EQ(attributesOf(*placed), c.attributes);
            EXPECT_EQ(user.pending(), 0);
        }
        // The first entity in model space comes from "Linia". Its one definition gives a line type
        // name in AutoCAD and the style number 2 in MicroStation.
        EXPECT_EQ(drawing().modelSpace().at(0).linetype, microStation ? "2" : "DASHED")
            << "the line of the first case";
        // The CAD is let go before the next pass attaches the other one.
        forgetCad();
    }
}

// A surface the user leaves open is offered for closing; left open it gets neither the fill nor
// the attributes the placement attached.
TEST_F(DrawingByType, AnOpenSurfaceIsOfferedForClosingAndLeftOpenGetsNothing)
{
    attach(false);
    // Three points and Enter, without _C, leave the outline open.
    user.point({0, 0, 0}).point({10, 0, 0}).point({10, 10, 0}).enter();
    activate("Powierzchnia", 0);
    EXPECT_EQ(host.outlinesOffered, 1);
    // Asserted first because newest() needs an entity; one entity also means that no hatch was
    // added.
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(newest().kind(), EntityKind::LwPolyline) << "no hatch";
    EXPECT_EQ(attributesOf(newest()), "-");

    // Closed in the window: the fill follows.
    host.onCloseOutline = [this](const platform::AutoValue&) {
        // The outline is the newest entity at this moment, since the hatch is drawn only after it
        // has been closed.
        return drawing().modify(drawing().newest()->handle, [](Entity& e) {
            e.data<cadhost::PolylineData>().closed = true;
        });
    };
    // Enter again leaves the outline open. The Escape is for the hatch command that now follows
    // and repeats itself, as in square().
    user.point({20, 0, 0}).point({30, 0, 0}).point({30, 10, 0}).enter().escape();
    activate("Powierzchnia", 0);
    EXPECT_EQ(newest().kind(), EntityKind::Hatch);
    // vkPlacedHandle still names the outline although the hatch came later, and the outline is
    // what carries the attributes.
    EXPECT_EQ(attributesOf(*drawing().entity(cadhost::parseHandle(vkPlacedHandle).value_or(0))),
              "KOD=KO3");
}

TEST_F(DrawingByType, TheSecondUserCommandRunsOnlyOnAPlacedElement)
{
    table.SetCell("komenda użytkownika 2", rowOf("Linia"), "$PO_LINII");
    for (const bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "placed" : "cancelled");
        attach(false);
        // Emptied in each pass, so a command from the placed pass cannot be found in the cancelled
        // one.
        host.userCommands.clear();
        if (placed)
            user.point({0, 0, 0}).point({10, 0, 0}).enter();
        else
            user.escape();
        // Attaching has switched the lock on, so it is put off here; otherwise the check that it
        // comes back would prove nothing.
        vkLockWhileDrawing = false; // the second command switches it on for the placement
        activate("Linia", 0);
        EXPECT_EQ(host.userCommands.contains("$PO_LINII @" + QString::number(rowOf("Linia"))),
                  placed);
        EXPECT_FALSE(vkLockWhileDrawing) << "the switch comes back";
        forgetCad();
    }
}

// A user command that takes longer than four seconds has drawn the element itself.
TEST_F(DrawingByType, AUserCommandThatRanLongDrewItself)
{
    attach(false);
    table.SetCell("komenda użytkownika", rowOf("Linia"), "$RYSUJ");
    // One value on each side of the limit of 4000 milliseconds. The long run goes first, so the
    // second pass also shows that UserCommandHandled returns to 0.
    for (const qint64 ran : {5000, 1000}) {
        SCOPED_TRACE(ran);
        // The command moves the test's clock forward, so no real time passes.
        host.onUserCommand = [this, ran](const QString&) { clock.advance(ran); };
        // Points are queued only when the engine is expected to draw; after the long run they
        // would stay pending and fail the last check.
        if (ran < 4000)
            user.point({0, 0, 0}).point({10, 0, 0}).enter();
        const int before = count();
        activate("Linia", 0);
        EXPECT_EQ(state.UserCommandHandled, ran > 4000 ? 1 : 0);
        EXPECT_EQ(count() - before, ran > 4000 ? 0 : 1);
        EXPECT_EQ(user.pending(), 0);
    }
}

// Mode 6 places at the caller's point; a text still waiting for its value is not drawn.
TEST_F(DrawingByType, AtTheCallersPointTextsAndSymbolsAreDrawnWithoutTheUser)
{
    attach(false);
    // The first two coordinates change places on the way to the drawing: {100, 200, 5} puts the
    // insert at {200, 100, 5}.
    state.PlacementPoint = {100.0, 200.0, 5.0};
    activate("Symbol", 6);
    // Unlike mode 0, mode 6 is still set after the activation, so the next one passes it again and
    // the test resets it at the end.
    EXPECT_EQ(state.ActivationMode, 6);
    ASSERT_EQ(newest().kind(), EntityKind::Insert);
    EXPECT_EQ(newest().data<cadhost::InsertData>().position, (cadhost::Point3{200, 100, 5}));
    EXPECT_EQ(attributesOf(newest()), "KOD=KO4");
    EXPECT_TRUE(host.interactions.isEmpty()) << "the program stays in front";

    activate("Tekst", 6);
    ASSERT_EQ(newest().kind(), EntityKind::Text);
    EXPECT_EQ(newest().textData()->text, "%%uOpis%%u") << "underlined";

    // The "$?" in the default text asks for a value, and in this mode nobody is there to give it.
    // The count stays and the placed handle is emptied, so the handle of the previous text does
    // not linger.
    table.SetCell("domyślny tekst", rowOf("Tekst"), "Nr $?");
    const int before = count();
    activate("Tekst", 6);
    EXPECT_EQ(count(), before);
    EXPECT_TRUE(vkPlacedHandle.isEmpty());
    state.ActivationMode = 0;
}

// "Kreśl kolejne": the next symbol gets the attributes the window holds, not a fresh set.
TEST_F(DrawingByType, PlaceMoreGivesTheNextElementTheSameAttributes)
{
    attach(false);
    user.point({0, 0, 0});
    activate("Symbol", 0);
    EXPECT_TRUE(host.attributeCalls.contains("buttons 0 1")) << host.attributeCalls.join('|').toStdString();
    // Replaces what the first placement left pending; the second symbol must carry this text,
    // which differs from the definition's own "KOD=KO4".
    vkPendingAttributes = "KOD=KO4;nazwa=Dąb"; // as the user edited it in the window
    // Cleared so that a "show" found below can only come from PlaceMore, not from the first
    // placement.
    host.attributeCalls.clear();
    user.point({5, 5, 0});
    engine.PlaceMore();
    EXPECT_FALSE(state.PlaceMoreActive);
    EXPECT_EQ(attributesOf(newest()), "KOD=KO4;nazwa=Dąb");
    for (const QString& call : host.attributeCalls)
        EXPECT_FALSE(call.startsWith("show")) << "the window is not filled again";
}

// Modes 1 and 2 on the AutoCAD family: the selected entities take the definition's settings.
TEST_F(DrawingByType, PickedEntitiesTakeTheDefinitionsLayerLineTypeAndWeight)
{
    attach(false);
    // Added directly, without a definition, so the layer, line type and weight checked below must
    // come from the activation.
    const cadhost::Handle line = drawing().add(Entity::line({0, 0, 0}, {1, 1, 0}));
    const cadhost::Handle text = drawing().add(Entity::text("T", {0, 0, 0}, 3.0));
    // Selects by entity type: the filter takes the line and leaves the text out.
    acad->commandLine().evaluateLisp("(ssget \"X\" '((0 . \"LINE\")))");
    options.createLayers = true; // the layer of the naming scheme
    activate("Linia", 1);
    // Compared with the current layer, because the naming scheme and not the table cell decides
    // the name here.
    EXPECT_EQ(drawing().entity(line)->layer, variableText("CLAYER"));
    EXPECT_EQ(drawing().entity(line)->linetype, "DASHED");
    EXPECT_EQ(drawing().entity(line)->lineweight, vkLineWeightFromUstnWeight(2));

    acad->commandLine().evaluateLisp("(ssget \"X\" '((0 . \"TEXT\")))");
    activate("Tekst", 2);
    // The text was added with height 3 and takes 1 from the definition.
    EXPECT_DOUBLE_EQ(drawing().entity(text)->textData()->height, 1.0);
}

} // namespace
