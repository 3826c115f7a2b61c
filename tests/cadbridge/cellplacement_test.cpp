/*
 * Places cells and blocks with vkPlaceCellInteractive in simulated MicroStation, AutoCAD and
 * IntelliCAD sessions and checks what lands in model space. A test attaches a CAD, names a cell
 * library or a block folder, queues clicks and keys on user, and makes the call. The queue has to
 * be filled first, because the call takes its input from it while it runs; a pending count of 0
 * shows that all of it was used. The result is then read from the Insert entities and from
 * vkPlacedHandle.
 */
#include "cadbridge/placement/cellplacement.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <numbers>

using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::InsertData;

class CellPlacement : public SymbologyTest
{
protected:
    // A drawing file with the block DRZEWO (a circle), or a cell library of it.
    QString writeBlockFile(const QString& relativePath) const
    {
        cadhost::Drawing file;
        file.addBlock("DRZEWO");
        file.add(Entity::circle({0, 0, 0}, 1.0), "DRZEWO");
        file.add(Entity::circle({0, 0, 0}, 1.0)); // a drawing to insert as a whole
        const QString path = sandbox.root() + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The content is DXF whatever the extension says: the tests ask for .cel, .DWG and .dxf
        // names alike.
        EXPECT_TRUE(cadhost::saveDxf(file, path).ok);
        return path;
    }
    // Collects the inserts of model space in the order the block holds them, so the copy placed
    // last comes last. The pointers lead into the drawing itself; take a new list after anything
    // that changes the drawing.
    std::vector<const Entity*> inserts() const
    {
        std::vector<const Entity*> found;
        const cadhost::Block& ms = drawing().modelSpace();
        for (int i = 0; i < ms.count(); ++i)
            if (ms.at(i).kind() == EntityKind::Insert)
                found.push_back(&ms.at(i));
        return found;
    }
    // Gives a handle in the form vkPlacedHandle uses for the attached CAD: handleText for the
    // AutoCAD family, a plain decimal number for MicroStation.
    QString handleOf(const Entity* e) const
    {
        return acad ? cadhost::handleText(e->handle) : QString::number(e->handle);
    }
};

TEST_F(CellPlacement, MicroStationPlacesEachCopyAtAClickAndCatchesIt)
{
    attachConnect();
    vkCellLibrary = writeBlockFile("komorki.cel");
    vkLockWhileDrawing = true;
    // The third argument of the call below asks for repeated copies, so each point places one and
    // the enter ends the series.
    user.point({10, 20, 0}).point({30, 40, 0}).enter();

    EXPECT_EQ(vkPlaceCellInteractive("DRZEWO", false, true, 2.0, 0.0), 0);

    const auto placed = inserts();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->data<InsertData>().position, (cadhost::Point3{10, 20, 0}));
    EXPECT_EQ(placed[1]->data<InsertData>().scaleX, 2.0);
    EXPECT_EQ(vkPlacedHandle, handleOf(placed[1])) << "the last copy is the one reported";
    EXPECT_TRUE(ustn->activeTool().isDefault());
    EXPECT_EQ(user.pending(), 0);
}

TEST_F(CellPlacement, MicroStationTurnsTheCellWithTheSecondClick)
{
    attachConnect();
    vkCellLibrary = writeBlockFile("komorki.cel");
    vkLockWhileDrawing = true;
    // The second point lies straight above the first, by (0, 10), so the angle is atan2(10, 0), a
    // quarter turn.
    user.point({10, 10, 0}).point({10, 20, 0});
    vkPlaceCellInteractive("DRZEWO", true, false, -1.0, 0.0);
    const auto placed = inserts();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0]->data<InsertData>().rotation, std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(vkPlacedHandle, handleOf(placed[0]));

    // A reset between the two clicks places nothing and catches nothing.
    user.point({50, 50, 0}).enter();
    vkPlaceCellInteractive("DRZEWO", true, false, -1.0, 0.0);
    // The one insert is from the first call. The handle of that copy must not linger, or a caller
    // would take the old cell for a new one.
    EXPECT_EQ(inserts().size(), 1u);
    EXPECT_TRUE(vkPlacedHandle.isEmpty());
}

TEST_F(CellPlacement, ANameThatWouldStartAnotherKeyinIsRefused)
{
    attachConnect();
    vkLockWhileDrawing = true;
    // A semicolon separates key-ins in MicroStation, so this name would bring DELETE along as a
    // command of its own. The call returns 0 here as it does after a placement, so the refusal
    // shows only in the commands sent and in the drawing.
    EXPECT_EQ(vkPlaceCellInteractive("DRZEWO;DELETE", false, false, 1.0, 0.0), 0);
    EXPECT_TRUE(commands().filter("ar=").isEmpty()) << commands().join('|').toStdString();
    EXPECT_TRUE(inserts().empty());
}

TEST_F(CellPlacement, MicroStationMacroPlacesTheCellAndTurnsItWithTheSecondClick)
{
    for (const int kind : {CadKind::Ustn7, CadKind::Ustn}) {
        SCOPED_TRACE(kind);
        attachUstnKeyins(kind);
        vkCellLibrary = writeBlockFile("komorki.cel");
        if (kind == CadKind::Ustn) // without automation the bridge attaches none: the user did
            ustn->attachCellLibrary(vkCellLibrary);
        vkLockWhileDrawing = true;
        // An active scale of 3 is set beforehand. The call passes -1, which leaves the scale
        // alone, so the cell has to come out at 3.
        ustn->keyin("as=3");
        user.point({10, 10, 0}).point({10, 20, 0});
        vkPlaceCellInteractive("DRZEWO", true, false, -1.0, 0.0);
        ASSERT_FALSE(ustn->macros().empty());
        EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().errorLine << ": "
                                               << ustn->macros().back().error.toStdString();
        auto placed = inserts();
        ASSERT_EQ(placed.size(), 1u) << ustn->statusText().toStdString();
        EXPECT_EQ(placed[0]->data<InsertData>().position, (cadhost::Point3{10, 10, 0}));
        EXPECT_NEAR(placed[0]->data<InsertData>().rotation, std::numbers::pi / 2, 1e-9);
        EXPECT_EQ(placed[0]->data<InsertData>().scaleX, 3.0) << "the active scale stays";
        EXPECT_FALSE(ustn->macros().back().text.contains("as=")) << "a scale of -1 sets none";
        EXPECT_TRUE(ustn->activeTool().isDefault());

        // A reset instead of the second click places nothing; a key-in is passed on.
        user.point({50, 50, 0}).enter();
        vkPlaceCellInteractive("DRZEWO", true, false, 2.0, 0.0);
        // The typed key-in arrives where a click was expected: it ends this placement too, yet
        // still takes effect, so the active colour becomes 5.
        user.type("co=5");
        vkPlaceCellInteractive("DRZEWO", true, false, 2.0, 0.0);
        EXPECT_EQ(inserts().size(), 1u);
        EXPECT_EQ(ustn->activeColor(), 5);
        EXPECT_EQ(user.pending(), 0);
        // The next pass attaches another kind and counts its inserts from zero, so this session is
        // dropped first.
        forgetCad();
    }
}

TEST_F(CellPlacement, AutoCadInsertsTheFileFirstAndThenItsBlock)
{
    attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad); // the AutoLISP form
    writeBlockFile("bloki/STUDNIA.DWG");
    vkBlockFolder = sandbox.root() + "/bloki/";
    vkLockWhileDrawing = true;
    // Two copies, each with its rotation, then Esc.
    user.point({0, 0, 0}).point({0, 5, 0}).point({20, 0, 0}).point({25, 0, 0}).escape();

    EXPECT_EQ(vkPlaceCellInteractive("STUDNIA", true, true, -1.0, 0.0), 0);

    const auto placed = inserts();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->data<InsertData>().block, "STUDNIA");
    EXPECT_EQ(vkPlacedHandle, handleOf(placed[1]));
    const QStringList inserted = commands().filter("_INSERT");
    // At least three commands for two copies: the first names the file, the next one the block by
    // its bare name. Model space still ends up with two inserts, so bringing the file in leaves no
    // extra copy.
    ASSERT_GE(inserted.size(), 3);
    EXPECT_TRUE(inserted[0].contains("STUDNIA.DWG")) << inserted[0].toStdString();
    EXPECT_TRUE(inserted[1].contains("(command \"_INSERT\" \"STUDNIA\")"))
        << inserted[1].toStdString();
    // ATTREQ decides whether INSERT asks for attribute values. It is the person's own setting, so
    // the call has to leave it as it was.
    EXPECT_EQ(variableText("ATTREQ"), "1") << "restored";
}

TEST_F(CellPlacement, AutoCadInsertsUnrotatedWithoutTheRotationClick)
{
    attachAcad();
    writeBlockFile("bloki/STUDNIA.dxf");
    vkBlockFolder = sandbox.root() + "/bloki/";
    // ANGBASE is the direction from which AutoCAD measures angles. With a base other than 0, a
    // rotation entered as 0 would turn the block along with it; the insert must still come out at
    // 0, and the base must be back at 0.5 afterwards.
    drawing().setVariable("ANGBASE", 0.5);
    vkLockWhileDrawing = true;
    user.point({3, 4, 0});
    vkPlaceCellInteractive("STUDNIA", false, false, 2.0, 1.0);
    const auto placed = inserts();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0]->data<InsertData>().rotation, 0.0, 1e-9);
    EXPECT_EQ(placed[0]->data<InsertData>().scaleY, 2.0);
    EXPECT_EQ(vkPlacedHandle, handleOf(placed[0]));
    EXPECT_EQ(variableText("ANGBASE").toDouble(), 0.5) << "the angle base comes back";
}

TEST_F(CellPlacement, ACancelledInsertCatchesNothing)
{
    attachAcad();
    drawing().addBlock("DRZEWO");
    drawing().add(Entity::circle({0, 0, 0}, 1.0), "DRZEWO");
    // The line is now the newest entity in the drawing. A call that reported the newest entity
    // without checking that an insert was made would return the line's handle.
    drawing().add(Entity::line({0, 0, 0}, {1, 1, 0}));
    vkLockWhileDrawing = true;
    user.escape();
    vkPlaceCellInteractive("DRZEWO", true, true, -1.0, 0.0);
    EXPECT_TRUE(inserts().empty());
    EXPECT_TRUE(vkPlacedHandle.isEmpty());
}

// A block neither the drawing nor the block folder has: the CAD would refuse it and run the rest
// of the insert as commands of its own, so no insert is sent and the person is told which
// symbol is missing. A name given with its file's extension names that file.
TEST_F(CellPlacement, AutoCadSendsNoInsertForABlockItCannotFind)
{
    struct Route
    {
        const char* name;
        std::function<void()> attach;
    };
    // The check is repeated for three ways of sending commands, since each of them has to hold the
    // insert back.
    const Route routes[] = {
        {"AutoCAD, automation", [this] { attachAcad(); }},
        {"AutoCAD over DDE", [this] { attachAcadDde(); }},
        {"IntelliCAD, the AutoLISP form", [this] { attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad); }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        r.attach();
        writeBlockFile("bloki/STUDNIA.dxf");
        vkBlockFolder = sandbox.root() + "/bloki/";
        vkLockWhileDrawing = true;
        seam.transcript().clear();
        // The answer is queued before the call, because the message comes up while the call is
        // running.
        dialogs.answerMessage(mrOk);

        // The folder does hold STUDNIA, so a search that settled for a similar name would show up
        // here.
        EXPECT_EQ(vkPlaceCellInteractive("STUDNIA_X", false, false, -1.0, 0.0), 0);

        EXPECT_TRUE(commands().filter("INSERT", Qt::CaseInsensitive).isEmpty()) << commands().join('|').toStdString();
        const MessageRequest* told = dialogs.last<MessageRequest>();
        ASSERT_NE(told, nullptr);
        EXPECT_TRUE(told->text.contains("„STUDNIA_X”")) << told->text.toStdString();
        EXPECT_TRUE(inserts().empty());
        // An INSERT left waiting would swallow whatever is sent next as its answers.
        EXPECT_FALSE(acad->commandLine().isActive());

        user.point({3, 4, 0});
        // The extension finds the file but does not get into the block's name, which is STUDNIA.
        // Using the same session right after the miss also shows that the refusal left nothing
        // behind that disturbs a later insert.
        vkPlaceCellInteractive("STUDNIA.dxf", false, false, -1.0, 0.0);
        ASSERT_EQ(inserts().size(), 1u);
        EXPECT_EQ(inserts()[0]->data<InsertData>().block, "STUDNIA");
        EXPECT_EQ(user.pending(), 0);
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
        forgetCad();
    }
}
