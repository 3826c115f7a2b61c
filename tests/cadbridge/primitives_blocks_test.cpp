/*
 * Places blocks and MicroStation cells through vkInsertBlock and loads a definition through
 * vkLoadBlockDefinition, then reads the simulated drawing to see what came of it. A test attaches
 * a route, provides the definition (in the drawing, as a file or in a cell library), sets the
 * active angle where it matters and inserts. expectBlock() holds the expectation shared by the
 * placement tests. Other tests look at the command texts, or inject a fault to force the path
 * taken when automation refuses.
 */
#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/cadbridge/primitivesfixture.h"
#include "tests/support/qtprinters.h"

#include <QDir>

#include <cmath>
#include <numbers>

using cadhost::EntityKind;
using cadhost::Point3;

namespace {

// A circle with the attribute NR (default "1").
void defineBlock(cadhost::Drawing& d, const QString& name)
{
    d.addBlock(name);
    // The second argument puts the entity into the block's definition; without it the circle would
    // go to the drawing itself and become its newest entity.
    d.add(cadhost::Entity::circle({0, 0, 0}, 1.0), name);
    // The definition of an attribute is what makes an insert of this block carry an attribute of
    // its own, with the default text "1" unless another is given.
    cadhost::Entity attdef(EntityKind::AttributeDefinition);
    auto& a = attdef.data<cadhost::AttributeData>();
    a.tag = "NR";
    a.prompt = "Numer";
    a.text.text = "1";
    a.text.height = 1.0;
    d.add(attdef, name);
}

} // namespace

class PrimitiveBlocks : public PrimitivesTest
{
protected:
    // The block file KRZYZ.dxf in the block folder, the folder as the configuration names it.
    QString writeBlockFile()
    {
        // A drawing of its own, so the attached CAD does not know the block until it reads the
        // file.
        cadhost::Drawing file;
        file.add(cadhost::Entity::line({-1, 0, 0}, {1, 0, 0}));
        // The folder name holds a blank, so a route that sends the path as text has to cope with
        // it.
        QDir().mkpath(sandbox.root() + "/bloki mapy");
        const QString path = sandbox.root() + "/bloki mapy/KRZYZ.dxf";
        EXPECT_TRUE(cadhost::saveDxf(file, path).ok);
        vkBlockFolder = sandbox.root() + "/bloki mapy/";
        return path;
    }
    // The library is an ordinary DXF drawing under the name of a cell file, and its block
    // definitions serve as the cells. The caller has to put the returned path into vkCellLibrary.
    QString writeCellLibrary()
    {
        cadhost::Drawing library;
        library.addBlock("DRZEWO");
        library.add(cadhost::Entity::circle({0, 0, 0}, 1.0), "DRZEWO");
        const QString path = sandbox.root() + "/komorki.cel";
        EXPECT_TRUE(cadhost::saveDxf(library, path).ok);
        return path;
    }
    // Fits only an insert at X 100, Y 200, Z 0 with scale 2 and an active angle of 30 degrees;
    // callers with other values need their own checks.
    void expectBlock(const cadhost::Entity& e, const QString& name)
    {
        ASSERT_EQ(e.kind(), EntityKind::Insert);
        const auto& insert = e.data<cadhost::InsertData>();
        // Compared in upper case, since the spelling of the name may change on the way through the
        // CAD.
        EXPECT_EQ(insert.block.toUpper(), name.toUpper());
        EXPECT_EQ(insert.position, Point3(200, 100, 0));
        EXPECT_DOUBLE_EQ(insert.scaleX, 2.0);
        EXPECT_DOUBLE_EQ(insert.scaleY, 2.0);
        // The CAD counts counter-clockwise, so 30 degrees clockwise are 360 - 30 = 330.
        EXPECT_NEAR(turn(insert.rotation), 330 * kDegree, 1e-9) << "the active angle, clockwise";
        expectActiveSymbology(e);
    }
};

TEST_F(PrimitiveBlocks, ABlockOfTheDrawingIsPlacedWithScaleRotationAndAttributes)
{
    for (const PrimitiveRoute r : {PrimitiveRoute::AcadAutomation, PrimitiveRoute::AcadCommandLine,
                                   PrimitiveRoute::IcadAutomation}) {
        ROUTE_TRACE(r);
        attach(r);
        defineBlock(drawing(), "ZNAK");
        vkSetActiveAngle(30);
        EXPECT_EQ(vkInsertBlock("ZNAK", 100, 200, 0, 2.0), vkDone);
        expectBlock(newest(), "ZNAK");
        const auto& attributes = newest().data<cadhost::InsertData>().attributes;
        // Has to hold before the element access below, which would otherwise read past the end of
        // an empty list.
        ASSERT_EQ(attributes.size(), 1u);
        EXPECT_EQ(attributes[0].data<cadhost::AttributeData>().tag, "NR");
        EXPECT_EQ(attributes[0].data<cadhost::AttributeData>().text.text, "1");
        // The command line returns no object to take a handle from, so the placed handle stays
        // empty there; the automation routes report that of the new insert.
        EXPECT_EQ(vkPlacedHandle, r == PrimitiveRoute::AcadCommandLine
                                      ? QString()
                                      : cadhost::handleText(newest().handle));
        EXPECT_EQ(user.pending(), 0);
        detach();
    }
}

TEST_F(PrimitiveBlocks, TheInsertCommandCarriesScaleRotationAndPoint)
{
    attach(PrimitiveRoute::AcadCommandLine);
    defineBlock(drawing(), "ZNAK");
    // The angle is negated on its way into the command: -30 here becomes 30.000000d in the text.
    // The point is swapped as well, from X 100, Y 200 to 200,100.
    vkActiveAngle = -30;
    vkInsertBlock("ZNAK", 100, 200, 0, 2.0);
    // Around it the LISP that asks what the newest entity is.
    EXPECT_EQ(commands().filter("INSERT"),
              QStringList({vkCancelPrefix + "_-INSERT\rZNAK\r_X\r2.000000\r_Y\r2.000000\r"
                                            "_ROTATE\r30.000000d\r"
                                            "200.000000,100.000000,0.000000\r\x1b"}));
}

TEST_F(PrimitiveBlocks, ABlockFileIsFoundInTheBlockFolder)
{
    for (const PrimitiveRoute r : {PrimitiveRoute::AcadAutomation, PrimitiveRoute::AcadCommandLine}) {
        ROUTE_TRACE(r);
        attach(r);
        writeBlockFile();
        vkSetActiveAngle(30);
        // The bare name is enough: neither the folder nor the ending .dxf is given, and the
        // drawing has no such block yet.
        EXPECT_EQ(vkInsertBlock("KRZYZ", 100, 200, 0, 2.0), vkDone);
        expectBlock(newest(), "KRZYZ");
        // Inserting the file also leaves a definition of that name in the drawing.
        EXPECT_TRUE(drawing().block("KRZYZ"));
        detach();
    }
}

TEST_F(PrimitiveBlocks, AMicroStationCellIsPlacedFromTheCellLibrary)
{
    for (const PrimitiveRoute r : {PrimitiveRoute::ConnectBatch, PrimitiveRoute::Connect,
                                   PrimitiveRoute::V8Keyins, PrimitiveRoute::V7Keyins}) {
        ROUTE_TRACE(r);
        vkCellLibrary = writeCellLibrary();
        attach(r);
        if (r == PrimitiveRoute::ConnectBatch)
            ustn->attachCellLibrary(vkCellLibrary, nullptr); // batch mode attaches nothing
        vkSetActiveAngle(30);
        EXPECT_EQ(vkInsertBlock("DRZEWO", 100, 200, 0, 2.0), vkDone);
        expectBlock(newest(), "DRZEWO");
        // On the Connect route alone is the new element's number known, here in decimal; the batch
        // and the key-in routes leave the handle empty.
        EXPECT_EQ(vkPlacedHandle,
                  r == PrimitiveRoute::Connect ? QString::number(newest().handle) : QString());
        detach();
    }
}

TEST_F(PrimitiveBlocks, AnEmptyNamePlacesTheActiveCell)
{
    vkCellLibrary = writeCellLibrary();
    attach(PrimitiveRoute::V7Keyins);
    ustn->attachCellLibrary(vkCellLibrary, nullptr); // the person chose the cell from it
    // The cell can be made active only once its library is attached; the "null" after it clears
    // the command, so the insertion starts with none running.
    ustn->keyin("ac=DRZEWO");
    ustn->keyin("null");
    EXPECT_EQ(vkInsertBlock("", 100, 200, 0, 1.0), vkDone);
    EXPECT_EQ(newest().data<cadhost::InsertData>().block, "DRZEWO");
    EXPECT_EQ(commands().filter("place cell relative").size(), 1);
}

TEST_F(PrimitiveBlocks, ANameThatWouldEndTheKeyinOrCommandIsRefused)
{
    struct Case
    {
        PrimitiveRoute route;
        QString name;
    };
    // A semicolon separates key-ins, a carriage return ends an entry on the command line, and an
    // opening parenthesis starts a LISP expression. Sent as they are, these names would run as
    // further commands.
    for (const Case& c : {Case{PrimitiveRoute::V7Keyins, "DRZEWO;delete all"},
                          Case{PrimitiveRoute::AcadCommandLine, "ZNAK\r_ERASE _ALL"},
                          Case{PrimitiveRoute::AcadCommandLine, "(command \"_ERASE\")"}}) {
        ROUTE_TRACE(c.route);
        attach(c.route);
        EXPECT_EQ(vkInsertBlock(c.name, 100, 200, 0, 1.0), vkFailed);
        // The refusal must come before the first part of an insertion is sent, so neither the
        // insert command nor the key-in that goes ahead of a cell may appear.
        EXPECT_TRUE(commands().filter("INSERT").isEmpty() && commands().filter("ar=").isEmpty());
        detach();
    }
}

TEST_F(PrimitiveBlocks, ABlockWithABlankInItsNameIsQuotedOnTheCommandLine)
{
    attach(PrimitiveRoute::AcadCommandLine);
    defineBlock(drawing(), "ZNAK DRZEWA");
    // A blank ends an entry on AutoCAD's command line, so without quotes the command would look
    // for a block ZNAK and take DRZEWA as the next answer.
    EXPECT_EQ(vkInsertBlock("ZNAK DRZEWA", 100, 200, 0, 1.0), vkDone);
    EXPECT_EQ(newest().data<cadhost::InsertData>().block, "ZNAK DRZEWA");
}

TEST_F(PrimitiveBlocks, ADefinitionTheCadRefusesToInsertIsReportedAsExisting)
{
    attach(PrimitiveRoute::AcadAutomation);
    defineBlock(drawing(), "ZNAK");
    seam.faults().raise("ModelSpace", "InsertBlock");
    // The definition is in the drawing, so the refusal gives the separate result -1 and is not
    // tried again by command.
    EXPECT_EQ(vkInsertBlock("ZNAK", 100, 200, 0, 1.0), -1);
    EXPECT_TRUE(commands().isEmpty()) << "no command route then";
}

TEST_F(PrimitiveBlocks, LoadingABlockFileTheCadRefusesGoesThroughTheBlockPrimitive)
{
    attach(PrimitiveRoute::AcadAutomation);
    const QString file = writeBlockFile();
    // The fault hits the automation call alone, which leaves the command line as the way to bring
    // the file in.
    seam.faults().raise("ModelSpace", "InsertBlock");

    EXPECT_EQ(vkLoadBlockDefinition(file, false), vkDone);

    EXPECT_TRUE(drawing().block("KRZYZ")) << "the definition came";
    // The definition can only come along with an inserted copy, so the loading has to remove that
    // copy afterwards. The delete command counted below does this.
    EXPECT_EQ(entityCount(), 0) << "the inserted copy is erased";
    EXPECT_EQ(commands().filter("_.Delete _L\r\r").size(), 1);
    // The copy is gone, and a handle kept from it would name an element that no longer exists.
    EXPECT_TRUE(vkPlacedHandle.isEmpty());
}
