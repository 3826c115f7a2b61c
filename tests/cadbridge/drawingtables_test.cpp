/*
 * Reads the names of blocks, layers and reference files through the bridge, switches layer
 * display, and compares both with the embedded CAD's own tables. Name lists come back as one
 * string with CR LF between the names and none at the end; an empty string stands for no names as
 * well as for a link that cannot list them. The display tests tell vkFailed from vkNotSupported
 * and, where a call is refused, check that no command was sent. Loops call forgetCad() before the
 * next CAD is attached.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/tables/leveldisplay.h"
#include "cadbridge/tables/namelists.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "platform/autofaults.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

#include <QDir>

using cadhost::Entity;

// The lists equal the drawing's own tables, in their order.
class DrawingTables : public SymbologyTest
{
protected:
    // Keeps the table's order, because the joined string is compared as a whole.
    QStringList layerNames() const
    {
        QStringList names;
        for (const cadhost::Layer& layer : drawing().layers())
            names << layer.name;
        return names;
    }
    // The file has DXF content under the .dgn name it is given. Its full path is returned, as the
    // lists under test hold full paths.
    QString writeReference(const QString& name) const
    {
        QDir().mkpath(sandbox.root() + "/dgn");
        const QString file = sandbox.root() + "/dgn/" + name;
        cadhost::Drawing reference;
        reference.add(Entity::line({0, 0, 0}, {1, 1, 0}));
        EXPECT_TRUE(cadhost::saveDxf(reference, file).ok);
        return file;
    }
    // The layer must exist: the result of find is used without a check.
    bool layerOn(const QString& name) const { return drawing().layers().find(name)->on; }
};

TEST_F(DrawingTables, BlockNamesLeaveOutTheSpacesAndAnonymousBlocks)
{
    // One identity counts its collections from 0 and the other from 1. A loop with the wrong base
    // would lose a block at one end or ask for one that is not there.
    for (const auto& identity : {cadhost::AcadIdentity::autoCad(), cadhost::AcadIdentity::zwCad()}) {
        SCOPED_TRACE(identity.name.toStdString());
        attachAcad(identity, identity.indexBase == 1 ? CadKind::Icad : CadKind::Acad);
        EXPECT_EQ(vkGetBlockNames(), "") << "only the model and paper spaces";
        drawing().addBlock("ZNAK");
        // Stands between two named blocks, so leaving it out must not leave an empty line in the
        // list.
        drawing().addBlock("*U7", {}, 1);
        drawing().addBlock("STUDNIA");

        EXPECT_EQ(vkGetBlockNames(), "ZNAK\r\nSTUDNIA")
            << "a collection from 0 and one from 1 are both read whole";
        forgetCad();
    }
}

TEST_F(DrawingTables, LevelAndLayerNamesAreTheDrawingsTable)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        microStation ? attachConnect() : attachAcad();
        for (const char* name : {"DROGI", "Budynki 1"}) {
            cadhost::Layer layer;
            layer.name = name;
            drawing().addLayer(layer);
        }
        EXPECT_EQ(vkGetLevelNames(), layerNames().join("\r\n"));
        // Guards the comparison above, which would also hold if both lists were empty.
        EXPECT_TRUE(vkGetLevelNames().endsWith("Budynki 1"));
        forgetCad();
    }
    attachAcadDde();
    EXPECT_EQ(vkGetLevelNames(), "") << "no list without automation";
}

TEST_F(DrawingTables, ReferenceFilesOfTheActiveModel)
{
    for (const bool connect : {false, true}) {
        SCOPED_TRACE(connect ? "CONNECT" : "V8");
        attachV8OrConnect(connect);
        EXPECT_EQ(vkGetReferenceFileNames(), "");
        const QString first = writeReference("ulice.dgn");
        const QString second = writeReference("budynki.dgn");
        {
            // Direct calls on vkAppIntf are made inside an operation. The scope ends it before the
            // list is read, so the function under test works with an operation of its own.
            const CadOperation link;
            const platform::AutoValue model = vkAppIntf.get("ActiveModelReference");
            model.call("AddAttachment", {first, "U"});
            model.call("AddAttachment", {second, "B"});
        }
        EXPECT_EQ(vkGetReferenceFileNames(), first + "\r\n" + second);

        // A reference whose file cannot be read leaves out only its own name.
        const QString third = writeReference("rzeka.dgn");
        {
            const CadOperation link;
            vkAppIntf.get("ActiveModelReference").call("AddAttachment", {third, "R"});
        }
        // The fault strikes the first FullName read. Of the three references the first drops out,
        // and the other two must still be listed in order.
        platform::AutoFaults::instance().raise("DesignFile", "FullName",
                                               platform::AutomationError::Kind::Failed, 1);
        EXPECT_EQ(vkGetReferenceFileNames(), second + "\r\n" + third);
        // Faults sit in a shared instance, so they are cleared before the next round.
        platform::AutoFaults::instance().clear();
        forgetCad();
    }

    attachAcad();
    EXPECT_EQ(vkGetReferenceFileNames(), "") << "not a MicroStation list";
}

TEST_F(DrawingTables, TheDisplayOfALayerGoesOffOnAndOver)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        microStation ? attachConnect() : attachAcad();
        cadhost::Layer layer;
        layer.name = "PUNKTY";
        drawing().addLayer(layer);

        EXPECT_EQ(vkSetLevelDisplay("PUNKTY", LevelDisplay::Off), vkDone);
        EXPECT_FALSE(layerOn("PUNKTY"));
        // Two toggles in a row cover both directions, on and back off, and leave the layer off so
        // that the On below has something to change.
        EXPECT_EQ(vkSetLevelDisplay("PUNKTY", LevelDisplay::Toggle), vkDone);
        EXPECT_TRUE(layerOn("PUNKTY"));
        EXPECT_EQ(vkSetLevelDisplay("PUNKTY", LevelDisplay::Toggle), vkDone);
        EXPECT_FALSE(layerOn("PUNKTY"));
        EXPECT_EQ(vkSetLevelDisplay("PUNKTY", LevelDisplay::On), vkDone);
        EXPECT_TRUE(layerOn("PUNKTY"));
        // A name missing from the table is a failure; the function does not report success for a
        // layer it never switched.
        EXPECT_EQ(vkSetLevelDisplay("BRAK", LevelDisplay::Off), vkFailed);
        forgetCad();
    }
}

TEST_F(DrawingTables, LinksThatCannotSwitchTheDisplay)
{
    attachAcadDde();
    EXPECT_EQ(vkSetLevelDisplay("0", LevelDisplay::Off), vkNotSupported);
    forgetCad();
    attachUstnKeyins(CadKind::Ustn);
    EXPECT_EQ(vkSetLevelDisplay("Default", LevelDisplay::Off), vkFailed)
        << "MicroStation V8 switches only through automation";
    // 7 is outside the values used here. The answer differs from the one for Off on the same link,
    // so an unknown value is told apart from a link that cannot switch.
    EXPECT_EQ(vkSetLevelDisplay("Default", LevelDisplay(7)), vkNotSupported);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(DrawingTables, MicroStationV7SwitchesByKeyinAndCannotToggle)
{
    attachUstnKeyins(CadKind::Ustn7);
    EXPECT_EQ(vkSetLevelDisplay("Default", LevelDisplay::Toggle), vkNotSupported);
    EXPECT_EQ(vkSetLevelDisplay("Drogi;delete", LevelDisplay::Off), vkFailed)
        << "a name that would end the key-in";
    // Covers both refusals above: neither the toggle nor the name with a semicolon may reach the
    // CAD.
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_EQ(vkSetLevelDisplay("Default", LevelDisplay::Off), vkDone);
    // The level key-in waits for a view, and the data point after the semicolon supplies one;
    // without it the display would not change.
    EXPECT_EQ(commands(), QStringList({"set levels off Default;xy=0,0"}));
    EXPECT_FALSE(layerOn("Default")) << "switched in the view the data point chose";
    EXPECT_EQ(vkSetLevelDisplay("Default", LevelDisplay::On), vkDone);
    EXPECT_TRUE(layerOn("Default"));
}

TEST_F(DrawingTables, MicroStationV7ListsItsReferenceSlotsByMacro)
{
    const QString first = writeReference("ulice.dgn");
    attachUstnKeyins(CadKind::Ustn7);
    // Attaches the reference by key-in, since this link has no automation object to call; U is the
    // logical name.
    ustn->keyin("RF=" + first + ",U");
    EXPECT_EQ(vkGetReferenceFileNames(), first) << "empty slots give no line";
    // The macro and its answer pass through temporary files, and none of them may remain after the
    // call.
    EXPECT_TRUE(temporaryFiles().isEmpty());
}
