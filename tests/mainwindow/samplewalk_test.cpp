// Every definition of the sample configuration made active in both personalities of the
// embedded CAD through the bridge's symbology setters: its layer, colour, weight and line style
// become the CAD's active settings, and its symbol comes from the configuration's resources.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/weightsetter.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/dxf/dxffile.h"
#include "definitions/catalogue.h"

class SampleWalkTest : public MainWindowTest, public ::testing::WithParamInterface<int>
{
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
    vkLinetypeFile = configsFolder() + "MZ500/AutoCAD/shx/mz500.lin";
    cadhost::DxfResult read;
    const auto cells = cadhost::openDxf(configsFolder() + "MZ500/MicroStation8/cell/mz500.cel", &read);
    ASSERT_TRUE(cells) << read.message.toStdString();

    DefinitionTable& table = frm.definitionTable();
    int walked = 0;
    ForEachDefinition(frm.catalogue(), true, [&](bool&) {
        ++walked;
        const QString element = table.ActiveCell("opis");
        SCOPED_TRACE(element.toStdString());
        const QString layer = table.ActiveCell("nazwa warstwy");
        EXPECT_GT(vkSetActiveLevel(layer), 0);
        EXPECT_EQ(vkSetActiveColor(vkColorIndexFromText(table.ActiveCell("kolor"))), 1);
        EXPECT_EQ(vkSetActiveWeight(table.ActiveCell("nr grubości linii").remove('!').toInt()), 1);
        const QString style = table.ActiveCell("styl linii");
        EXPECT_EQ(vkSetActiveLineStyle(style), 1) << style.toStdString();

        EXPECT_TRUE(drawing->layers().contains(layer)) << layer.toStdString();
        EXPECT_EQ(cadhost::groupText(*drawing->variable("CLAYER")).toUpper(), layer.toUpper());
        if (kind == CadKind::Acad)
            EXPECT_EQ(cadhost::groupText(*drawing->variable("CELTYPE")).toUpper(), style.toUpper());

        const QString symbol = table.ActiveCell("nazwa symbolu");
        if (!symbol.isEmpty() && kind == CadKind::Acad) {
            EXPECT_EQ(vkLoadBlockDefinition(resources + "blk/" + symbol + ".dxf", false), 1);
            EXPECT_TRUE(vkBlockExists(symbol)) << symbol.toStdString();
        } else if (!symbol.isEmpty()) {
            EXPECT_NE(cells->block(symbol), nullptr) << symbol.toStdString();
        }
    });
    EXPECT_GT(walked, 50);
}

INSTANTIATE_TEST_SUITE_P(BothPersonalities, SampleWalkTest,
                         ::testing::Values(int(CadKind::Acad), int(CadKind::Ustn)));
