// Every definition of the sample configuration in both personalities of the embedded CAD: made
// active through the bridge's symbology setters (its layer, colour, weight and line style become
// the CAD's active settings, its symbol comes from the configuration's resources), and drawn by
// the drawing engine, the element checked in the drawing.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/weightsetter.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/drawing/handle.h"
#include "definitions/catalogue.h"
#include "definitions/definitionstate.h"
#include "definitions/drawingengine.h"
#include "mainwindow/seltextfrm.h"
#include "tests/cadbridge/windowscript.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>

// Both tests start the embedded CAD for the parameter's kind, attach the bridge to it and open the
// main window on the sample configuration. They then walk the catalogue with ForEachDefinition and
// read the visited definition from the table's active row. One test hands the row's fields
// straight to the bridge's setters and reads the drawing's variables back. The other lets the
// drawing engine place the element and finds it through vkPlacedHandle. Clicks and dialog answers
// are queued before the call that consumes them, and the AutoCAD run copies its linetypes before
// the walk starts.
class SampleWalkTest : public MainWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    // The AutoCAD family's linetypes as the program's check leaves them: the configuration's
    // file copied into the CAD's own support folder, named there by the configuration's name
    // alone, where the CAD finds it.
    void copyLibrariesAsTheProgramDoes(TVelmarFrm& frm, int kind)
    {
        // The MicroStation run leaves before an answer is queued, so no unused mrYes waits for a
        // later question.
        if (kind != CadKind::Acad)
            return;
        dialogs.answerMessage(mrYes);
        frm.CheckCadLibraries();
        EXPECT_EQ(vkLinetypeFile, "mz500.lin");
        EXPECT_TRUE(QFileInfo::exists(acad->supportPath() + "/mz500.lin")) << acad->supportPath().toStdString();
    }
};

TEST_P(SampleWalkTest, EveryDefinitionSetsItsSymbologyInTheCad)
{
    const int kind = GetParam();
    cadhost::Drawing* drawing = nullptr;
    if (kind == CadKind::Acad)
        drawing = startAcad().activeDrawing();
    else
        drawing = &startUstn().drawing();
    attachAs(kind);
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    const QString resources = frm.configurationFiles().CadResourceFolder;
    ASSERT_FALSE(resources.isEmpty());
    copyLibrariesAsTheProgramDoes(frm, kind);
    // The cell library goes through the DXF reader once, ahead of the walk. The AutoCAD run opens
    // it too, so an unreadable library stops the test in both personalities.
    cadhost::DxfResult read;
    const auto cells = cadhost::openDxf(configsFolder() + "MZ500/MicroStation8/cell/mz500.cel", &read);
    ASSERT_TRUE(cells) << read.message.toStdString();

    DefinitionTable& table = frm.definitionTable();
    int walked = 0;
    // The callback gets no definition as an argument: the walk makes one active at a time and the
    // cells are read from that row. The flag it does get is left untouched.
    ForEachDefinition(frm.catalogue(), true, [&](bool&) {
        ++walked;
        const QString element = table.ActiveCell("opis");
        SCOPED_TRACE(element.toStdString());
        const QString layer = table.ActiveCell("nazwa warstwy");
        EXPECT_GT(vkSetActiveLevel(layer), 0);
        EXPECT_EQ(vkSetActiveColor(vkColorIndexFromText(table.ActiveCell("kolor"))), 1);
        // The cell may carry an exclamation mark beside the number. With it removed, "!3" gives 3;
        // left in, toInt would fail and quietly return 0.
        EXPECT_EQ(vkSetActiveWeight(table.ActiveCell("nr grubości linii").remove('!').toInt()), 1);
        const QString style = table.ActiveCell("styl linii");
        EXPECT_EQ(vkSetActiveLineStyle(style), 1) << style.toStdString();

        EXPECT_TRUE(drawing->layers().contains(layer)) << layer.toStdString();
        EXPECT_EQ(cadhost::groupText(*drawing->variable("CLAYER")).toUpper(), layer.toUpper());
        // The line style is read back in the AutoCAD run alone; for MicroStation the setter's
        // result of 1 is the whole check.
        if (kind == CadKind::Acad)
            EXPECT_EQ(cadhost::groupText(*drawing->variable("CELTYPE")).toUpper(), style.toUpper());

        const QString symbol = table.ActiveCell("nazwa symbolu");
        // AutoCAD takes a symbol from a DXF file of its own, named after the symbol in the blk
        // folder, and loads it as a block. For MicroStation the symbol only has to be a cell of
        // the library opened above. A definition without a symbol skips both branches.
        if (!symbol.isEmpty() && kind == CadKind::Acad) {
            EXPECT_EQ(vkLoadBlockDefinition(resources + "blk/" + symbol + ".dxf", false), 1);
            EXPECT_TRUE(vkBlockExists(symbol)) << symbol.toStdString();
        } else if (!symbol.isEmpty()) {
            EXPECT_NE(cells->block(symbol), nullptr) << symbol.toStdString();
        }
    });
    // The expectations sit inside the callback, so a walk over nothing would pass without this
    // lower bound.
    EXPECT_GT(walked, 50);
}

// Symbols and texts are drawn at a point as a caller without the user does (a text with no
// default text gets the caller's text, one with suggested values the first of them); lines and
// outlines are placed by the user.
TEST_P(SampleWalkTest, EveryDefinitionIsDrawnOnItsLayerWithItsSymbolOrText)
{
    const bool microStation = GetParam() == CadKind::Ustn;
    cadhost::Drawing* drawing = nullptr;
    if (microStation)
        drawing = &startUstn().drawing();
    else
        drawing = startAcad().activeDrawing();
    attachAs(GetParam());
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    const QString resources = frm.configurationFiles().CadResourceFolder;
    ASSERT_FALSE(resources.isEmpty());
    copyLibrariesAsTheProgramDoes(frm, GetParam());
    // Both symbol sources are set whichever CAD runs: the folder of block files and the cell
    // library.
    vkBlockFolder = resources + "blk/";
    vkCellLibrary = configsFolder() + "MZ500/MicroStation8/cell/mz500.cel";
    vkSmartText = true;
    frm.CheckBoxSetPrefTextDialog->setChecked(true);
    vkLockWhileDrawing = true;

    DefinitionTable& table = frm.definitionTable();
    DefinitionState& state = table.state();
    QMap<QString, int> drawnByType;
    int slopes = 0;
    ForEachDefinition(frm.catalogue(), true, [&](bool&) {
        const QString type = table.ActiveCell("typ").toUpper();
        const QString layer = table.ActiveCell("nazwa warstwy");
        const QString symbol = table.ActiveCell("nazwa symbolu");
        SCOPED_TRACE((type + " " + table.ActiveCell("opis")).toStdString());
        // A script for each definition keeps the problems checked after the drawing to that
        // definition alone.
        WindowScript script;
        QString text = table.ActiveCell("domyślny tekst");
        // A default such as "a;b" offers two values. The window script picks row 0, and the
        // expected text is the first section, "a", passed through the window's own ItemValue, so
        // both sides mean the same item.
        if (IsTextType(type) && text.contains(';')) {
            text = TSelTextFrm::ItemValue(text.section(';', 0, 0));
            script.expect("SelTextFrm", [](QDialog& window) {
                auto& choice = static_cast<TSelTextFrm&>(window);
                choice.ListBox1->setCurrentRow(0);
                clickButton(choice, "BitBtn1");
            });
        } else if (IsTextType(type) && text.isEmpty()) {
            text = "Opis 12";
            // The text is written into the active row because the engine is told to draw that row,
            // so this has to come before ActivateDefinition.
            table.SetCell("domyślny tekst", DefinitionRows::Active, text);
        }
        // Zero means that the definition is not a slope; the slope branch puts the top line's
        // handle here for the checks after the drawing.
        cadhost::Handle slopeTop = 0;
        if (IsTextType(type) || IsSymbolType(type)) {
            // Here the position comes from PlacementPoint and no click is queued. The other
            // branches use mode 0 and queue the user's points instead.
            state.ActivationMode = 6;
            state.PlacementPoint = {100.0, 200.0, 0.0};
        } else if (type == "LINE" && table.ActiveCell("komenda użytkownika") == "$SKARPA") {
            // The person drew the slope's top and foot lines on its layer and picks them.
            state.ActivationMode = 0;
            // Draws one edge and queues its selection at the middle, x = 15 of 0 to 30. AutoCAD
            // picks the entity by its handle, MicroStation by a point on the line.
            const auto edge = [&](double y) {
                const std::vector<cadhost::Point3> points{{0, y, 0}, {30, y, 0}};
                if (!microStation) {
                    cadhost::Entity line = cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, points);
                    line.layer = layer;
                    const cadhost::Handle h = drawing->add(line);
                    user.pick(h, {15, y, 0});
                    return h;
                }
                cadhost::Entity line = cadhost::ustn::lineStringEntity(points, false);
                ustn->applyActiveSettings(line);
                const cadhost::Handle h = ustn->addElement(std::move(line));
                user.point({15, y, 0});
                return h;
            };
            // The picks are queued in the order of these calls: the top at y = 10, then the foot
            // at y = 0. Only the top's handle is kept, since that line must end up as the placed
            // element.
            slopeTop = edge(10);
            edge(0);
        } else if (type == "LINE") {
            state.ActivationMode = 0;
            user.point({0, 0, 0}).point({10, 0, 0}).point({10, 5, 0});
            microStation ? user.escape() : user.enter();
        } else if (type == "SHAPE") {
            state.ActivationMode = 0;
            user.point({0, 0, 0}).point({10, 0, 0}).point({10, 10, 0}).point({0, 10, 0});
            const QString fill = table.ActiveCell("wypełnienie");
            // MicroStation closes the outline with a click on the first corner again, AutoCAD with
            // the close option.
            if (microStation)
                user.point({0, 0, 0});
            else if (fill.isEmpty() || fill == "OFF")
                user.type("_C");
            else // the hatch command's last Enter repeats it, and the person ends it
                user.type("_C").escape();
        } else {
            // The return leaves the callback only, so the walk can go on to the definitions that
            // follow.
            ADD_FAILURE() << "a type the walk does not place";
            return;
        }
        frm.activationOptions();
        frm.engine().ActivateDefinition(DefinitionRows::Active);
        state.ActivationMode = 0;
        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
        // A point left in the queue would be taken by the next definition's drawing, so the queue
        // must be empty after each one.
        EXPECT_EQ(user.pending(), 0);

        // The bridge keeps the handle as text. The MicroStation run reads it as a decimal number,
        // the AutoCAD run through parseHandle, and text that cannot be read becomes 0 in both.
        const cadhost::Entity* placed = drawing->entity(
            microStation ? vkPlacedHandle.toULongLong()
                         : cadhost::parseHandle(vkPlacedHandle).value_or(0));
        ASSERT_NE(placed, nullptr) << "nothing was drawn";
        ++drawnByType[type];
        if (slopeTop != 0) {
            // The hachure is drawn and the top line holds the element's attributes.
            EXPECT_EQ(drawing->entity(slopeTop), placed);
            // The count covers the whole model, not just this slope. Lines and outlines placed by
            // the walk are checked below to be LwPolyline, so they do not add to the Line entities
            // counted here.
            int strokes = 0;
            for (int i = 0; i < drawing->modelSpace().count(); ++i)
                strokes += drawing->modelSpace().at(i).kind() == cadhost::EntityKind::Line ? 1 : 0;
            EXPECT_GE(strokes, 4);
            ++slopes;
        }
        EXPECT_EQ(placed->layer.toUpper(), layer.toUpper());
        if (IsSymbolType(type)) {
            // The kind is asserted first because the block name is then read from the entity's
            // insert data.
            ASSERT_EQ(placed->kind(), cadhost::EntityKind::Insert);
            EXPECT_EQ(placed->data<cadhost::InsertData>().block.toUpper(), symbol.toUpper());
        } else if (IsTextType(type)) {
            ASSERT_NE(placed->textData(), nullptr);
            EXPECT_TRUE(placed->textData()->text.contains(text))
                << placed->textData()->text.toStdString() << " / " << text.toStdString();
        } else {
            EXPECT_EQ(placed->kind(), cadhost::EntityKind::LwPolyline);
        }
    });
    // QMap returns its keys sorted, so the expected list is alphabetical. A type is counted only
    // after its element was found in the drawing.
    EXPECT_EQ(drawnByType.keys(), (QStringList{"LINE", "SHAPE", "SYMBOL", "SYMBOL1", "TEXT", "TEXT1"}));
    EXPECT_GT(drawnByType["LINE"] + drawnByType["SYMBOL"] + drawnByType["TEXT"], 40);
    EXPECT_EQ(slopes, 1);
}

INSTANTIATE_TEST_SUITE_P(BothPersonalities, SampleWalkTest,
                         ::testing::Values(int(CadKind::Acad), int(CadKind::Ustn)));
