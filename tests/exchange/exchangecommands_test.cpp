// The EwMapa and TANGO exports run on the drawing of the embedded AutoCAD with the sample
// configuration, and pictures of their windows.

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "common/ovgridmodel.h"
#include "definitions/catalogue.h"
#include "definitions/definitiontable.h"
#include "definitions/definitiontableeditor.h"
#include "definitions/layernaming.h"
#include "exchange/ewmapa/ewmapaexport.h"
#include "exchange/shared/exportsteps.h"
#include "exchange/ewmapa/ewmapaexportfrm.h"
#include "exchange/exchangemenu.h"
#include "exchange/tango/tangoexport.h"
#include "exchange/tango/tangoexportfrm.h"
#include "exchange/tango/tangoexportsetupfrm.h"
#include "mainwindow/configoptions.h"
#include "platform/codepage.h"
#include "model/cadmodel.h"
#include "model/dxffilewriter.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/support/picture.h"
#include "tests/support/pythonoracle.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The layer MakeLayerName gives each definition, by its "opis".
QMap<QString, QString> definitionLayers(TVelmarFrm& frm)
{
    QMap<QString, QString> layers;
    // The callback is handed no row, only a flag it leaves alone: the definition being visited is
    // read through the table's active cell, so the lookup has to happen inside the walk.
    ForEachDefinition(frm.catalogue(), true, [&](bool&) {
        const QString opis = frm.definitionTable().ActiveCell(QStringLiteral("opis"));
        // An "opis" can stand under more than one object. The first one visited keeps its layer
        // and later ones are passed over, so a test that needs a particular definition must pick
        // an "opis" whose first match is the right one.
        if (!layers.contains(opis))
            layers.insert(opis, MakeLayerName(frm.definitionTable(), frm));
    });
    return layers;
}

// Adds one text of height 2. Both tests that use it put the layer into the drawing first and only
// then refer to it here by name.
void addText(cadhost::Drawing& d, const QString& layer, const QString& content, cadhost::Point3 at)
{
    cadhost::Entity text(cadhost::EntityKind::Text);
    text.layer = layer;
    text.textData()->text = content;
    text.textData()->position = at;
    text.textData()->height = 2;
    d.add(text);
}

QByteArray exportedBytes(const QString& path)
{
    QFile file(path);
    // The file is opened without QIODevice::Text, so CR LF pairs arrive as written and can be
    // compared. A file that cannot be opened gives the same empty array as an empty one, and the
    // caller's content checks then fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The element row of an object's element, by the object's id and the element's "opis".
int elementRow(DefinitionTable& table, const QString& object, const QString& opis)
{
    // Only the object's own child rows are searched, so an element with the same "opis" under
    // another object is not taken by mistake.
    for (const int row : table.ChildRows(object)) {
        if (table.RawCell(QStringLiteral("opis"), row) == opis)
            return row;
    }
    // ADD_FAILURE marks the test failed but does not leave it, and the ASSERT macros cannot be
    // used in a function that returns a value. The caller goes on with row 0, so later failures in
    // that test may only follow from this one.
    ADD_FAILURE() << "no element " << opis.toStdString() << " of " << object.toStdString();
    return 0;
}

} // namespace

// Adds nothing to the fixture. It gives these tests a suite name of their own, while the CAD, the
// queued dialog answers and the sandbox folder come from MainWindowTest.
class ExchangeCommandsTest : public MainWindowTest
{
};

TEST_F(ExchangeCommandsTest, EwMapaExportWritesTheDrawingByTheSampleColumns)
{
    TVelmarFrm& frm = startedBesideAcad();
    ExchangeMenu menu(frm);
    // The window is given a plain pointer to a local object, so the test hands it nullptr at the
    // end, before the menu goes out of scope.
    frm.setExchangeCommands(&menu);
    cadhost::Drawing& d = *acad->activeDrawing();
    const QMap<QString, QString> layers = definitionLayers(frm);
    const QString boundary = layers.value(QStringLiteral("Granica działki ewidencyjnej"));
    const QString number = layers.value(QStringLiteral("Numer działki"));
    const QString tree = layers.value(QStringLiteral("Drzewo liściaste"));
    // QMap::value gives an empty string for an "opis" the configuration lacks. Stopping here keeps
    // a changed sample from showing up as a puzzling difference in the exported text.
    ASSERT_FALSE(boundary.isEmpty());
    for (const QString& layer : {boundary, number, tree})
        d.addLayer(cadhost::Layer{0, layer});
    cadhost::Entity line = cadhost::Entity::line({7500000, 5800000, 0}, {7500010, 5800000, 0});
    line.layer = boundary;
    d.add(line);
    // Arcs turning both ways: the CAD's arc (counter-clockwise) and a polyline's bulges.
    cadhost::Entity arc = cadhost::Entity::arc({7500030, 5800000, 0}, 4, 0.3, 1.5);
    arc.layer = boundary;
    d.add(arc);
    cadhost::Entity bend = cadhost::Entity::polyline(
        cadhost::EntityKind::LwPolyline, {{7500040, 5800000, 0}, {7500050, 5800000, 0}, {7500060, 5800000, 0}});
    // A bulge is the tangent of a quarter of the arc's angle and belongs to the segment that
    // starts at its vertex; a positive one turns counter-clockwise. Here 0.5 gives about 106
    // degrees counter-clockwise on the first segment and -0.4 about 87 degrees clockwise on the
    // second.
    bend.data<cadhost::PolylineData>().vertices[0].bulge = 0.5;
    bend.data<cadhost::PolylineData>().vertices[1].bulge = -0.4;
    bend.layer = boundary;
    d.add(bend);
    addText(d, number, QStringLiteral("12/3"), {7500005, 5800005, 0});
    // The insert below refers to the block by name, so the block is defined first. It may stay
    // empty, as the export is checked for the symbol's name and not for the block's contents.
    d.addBlock(QStringLiteral("DRZ_L"));
    cadhost::Entity insert(cadhost::EntityKind::Insert);
    insert.layer = tree;
    insert.data<cadhost::InsertData>().block = QStringLiteral("DRZ_L");
    insert.data<cadhost::InsertData>().position = {7500020, 5800020, 0};
    d.add(insert);

    menu.ewMapa().window()->EditOperat->setText(QStringLiteral("123"));
    const QString path = sandbox.root() + QStringLiteral("/mapa.war");
    // If the export fails, the message it showed is printed as the reason. The pointer is tested
    // first because there may have been no message.
    ASSERT_TRUE(menu.ewMapa().ExportEwMapa(path))
        << (dialogs.last<MessageRequest>() ? dialogs.last<MessageRequest>()->text.toStdString() : std::string());
    const QString written = platform::fromCp1250(exportedBytes(path));
    // This pins the start of the file: the header, the separator and the first record up to its
    // coordinates, with CR LF line ends. The coordinates themselves are left to the oracle below.
    EXPECT_TRUE(written.startsWith(QStringLiteral("mtTypExportu=2\r\n****\r\nDZIALKI 151\r\n1 2 20 ")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("DZIALKI 249\r\n1 2 "))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\"12/3\" 7#123\r\n"))) << "KERG number 123: " << written.toStdString();
    // U+0163 is what byte FE of code page 1250 decodes to. The name after it comes from the
    // definitions, not from the drawing, where the block is called DRZ_L.
    EXPECT_TRUE(written.contains(QStringLiteral("\"\u0163DRZEWO_LISCIASTE\""))) << written.toStdString();
    // Where Python with ezdxf is not installed the comparison is left out and the test rests on
    // the text checks above.
    if (!pythonWithEzdxf().isEmpty()) {
        // Record by record against the drawing as the CAD holds it.
        const QString dxf = sandbox.root() + QStringLiteral("/mapa.dxf");
        std::unique_ptr<CmEntities> drawn = ReadDrawingForExport();
        ASSERT_TRUE(drawn);
        DxfWriteSettings settings;
        settings.cadKind = 12;
        ASSERT_TRUE(WriteDxfFile(*drawn, dxf, settings).ok);
        QString out;
        EXPECT_EQ(runOracle(QStringLiteral("exchange/ewmapa_oracle.py"), {path, dxf}, &out), 0) << out.toStdString();
        // The oracle's summary is the last line it prints. Skipping empty parts drops the piece
        // after the final line break, so last() is the JSON itself.
        const QJsonObject compared = QJsonDocument::fromJson(out.split(u'\n', Qt::SkipEmptyParts).last().toUtf8())
                                         .object()[QStringLiteral("compared")]
                                         .toObject();
        // The three are the CAD's arc and the two bulged segments. The arc and the bulge of 0.5
        // make two counter-clockwise records, the bulge of -0.4 the clockwise one. Checking the
        // counts also shows that the oracle really had arcs to compare.
        EXPECT_EQ(compared[QStringLiteral("arcs")].toInt(), 3);
        EXPECT_EQ(compared[QStringLiteral("counter_clockwise_arc_records")].toInt(), 2);
        EXPECT_EQ(compared[QStringLiteral("clockwise_arc_records")].toInt(), 1);
    }

    // Nothing the rules know: the earlier file stays as it was.
    const QByteArray before = exportedBytes(path);
    for (int i = d.modelSpace().count() - 1; i >= 0; --i)
        d.modify(d.modelSpace().at(i).handle, [](cadhost::Entity& e) { e.layer = QStringLiteral("0"); });
    // The answer is queued before the call because the message comes up inside it.
    dialogs.answerMessage(mrOk);
    EXPECT_FALSE(menu.ewMapa().ExportEwMapa(path));
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, QStringLiteral("Nic nie zostało wyeksportowane."));
    // Comparing whole contents shows that the export does not empty or rewrite its target when it
    // has nothing to put there.
    EXPECT_EQ(exportedBytes(path), before);
    frm.setExchangeCommands(nullptr);
}

TEST_F(ExchangeCommandsTest, TangoNeedsALayerColumnAndItsWindowsShowTheirChoices)
{
    TVelmarFrm& frm = startedBesideAcad();
    ExchangeMenu menu(frm);
    frm.setExchangeCommands(&menu);
    dialogs.answerMessage(mrOk);
    // The command is started through its menu action, so the link from the main window to the
    // ExchangeMenu is tested along with the export's refusal. The sample has no TANGO layer
    // columns; the next test inserts them to get past this message.
    frm.findChild<QAction*>(QStringLiteral("Tango1"))->trigger();
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              QStringLiteral("Aktualna konfiguracja nie obsługuje eksportu do TANGO GEO-INFO."));

    TTANGO_ExportFrm& tango = *menu.tango().window();
    // The first argument allows GEO-INFO V and the second GEO-INFO 6. With one format allowed its
    // button is checked and the other disabled. The second call uses the same window, so it must
    // also undo the choice the first one left.
    tango.prepare(false, true);
    EXPECT_TRUE(tango.RadioButtonGI6->isChecked());
    EXPECT_FALSE(tango.RadioButtonGIV->isEnabled());
    tango.prepare(true, false);
    EXPECT_TRUE(tango.RadioButtonGIV->isChecked());
    EXPECT_FALSE(tango.RadioButtonGI6->isEnabled());
    savePicture(tango, QStringLiteral("tangoexportfrm"));
    TEwMapa_ExportFrm& ewMapa = *menu.ewMapa().window();
    ewMapa.EditOperat->setText(QStringLiteral("P.1234 2024"));
    // The entered text gets the prefix "7#" and its space becomes an underscore: "P.1234 2024"
    // gives "7#P.1234_2024".
    EXPECT_EQ(ewMapa.OperatText(), QStringLiteral("7#P.1234_2024"));
    savePicture(ewMapa, QStringLiteral("ewmapaexportfrm"));
    TTangoExportSetupFrm setup(&frm);
    savePicture(setup, QStringLiteral("tangoexportsetupfrm"));
    frm.setExchangeCommands(nullptr);
}

// Both TANGO formats from the sample's definitions given TANGO layers: every drawn element is its
// object, GEO-INFO 6 adds the attribute lines of each definition's template (read whether the
// cell holds ";" as loaded or "|" as written in quotes), and both hydrants near one description
// are labelled by it.
TEST_F(ExchangeCommandsTest, TangoExportWritesTheDrawingByTheDefinitionsInBothFormats)
{
    TVelmarFrm& frm = startedBesideAcad();
    // A layer of each element, so that each drawn element names its own definition.
    frm.options()->EditLayerNameScheme->setText(QStringLiteral("$KTG - $ELM"));
    ExchangeMenu menu(frm);
    frm.setExchangeCommands(&menu);
    DefinitionTable& table = frm.definitionTable();
    table.grid().setCol(table.columnCount() - 1);
    DefinitionTableEditor editor(frm.catalogue());
    ASSERT_TRUE(editor.insertColumn(QStringLiteral("GIV nazwa warstwy")));
    ASSERT_TRUE(editor.insertColumn(QStringLiteral("GI6 nazwa warstwy")));
    // "Opis przewodu" is given the same TANGO layer as "Hydrant" in both formats. That shared
    // layer is what ties the description text to the hydrants as their label.
    const struct
    {
        const char* object;
        const char* opis;
        const char* giv;
        const char* gi6;
    } layersOf[] = {
        {"UZB_W", "Hydrant", "GUTHYD", "GUWHYD"},
        {"UZB_W", "Opis przewodu", "GUTHYD", "GUWHYD"},
        {"UZB_W", "Przewód wodociągowy", "GUTWOD", "GUWWOD"},
        {"UZB_C", "Przewód ciepłowniczy", "GUTCO", "GUCCIE"},
    };
    for (const auto& l : layersOf) {
        const int row = elementRow(table, QString::fromUtf8(l.object), QString::fromUtf8(l.opis));
        ASSERT_TRUE(table.SetCell(QStringLiteral("GIV nazwa warstwy"), row, QString::fromUtf8(l.giv)));
        ASSERT_TRUE(table.SetCell(QStringLiteral("GI6 nazwa warstwy"), row, QString::fromUtf8(l.gi6)));
    }
    // This template separates its entries with "|", while the other elements keep their cells as
    // loaded. Of its entries, rodzajSieci=c is expected as "ROS=c" and przebieg=Z as
    // "PRZ=nadziemny".
    ASSERT_TRUE(table.SetCell(QStringLiteral("GML_Childs"), elementRow(table, "UZB_C", "Przewód ciepłowniczy"),
                              QStringLiteral("idIIP=($idiip)|rodzajSieci=c|przebieg=Z|stan=$attr(E)")));

    cadhost::Drawing& d = *acad->activeDrawing();
    // The names are worked out only now, after the naming scheme was changed above; taken earlier
    // they would not match the layers the export looks for.
    const QMap<QString, QString> layers = definitionLayers(frm);
    const QString hydrant = layers.value(QStringLiteral("Hydrant"));
    const QString description = layers.value(QStringLiteral("Opis przewodu"));
    const QString water = layers.value(QStringLiteral("Przewód wodociągowy"));
    const QString heating = layers.value(QStringLiteral("Przewód ciepłowniczy"));
    for (const QString& layer : {hydrant, description, water, heating})
        d.addLayer(cadhost::Layer{0, layer});
    d.addBlock(QStringLiteral("HYDRANT"));
    // The first two hydrants lie a metre apart and the text at (20.5, 22) is about 2.06 m from
    // both, so neither is nearer. The third is over 100 m away and must stay without a label.
    for (const cadhost::Point3 at : {cadhost::Point3{7500020, 5800020, 0}, cadhost::Point3{7500021, 5800020, 0},
                                     cadhost::Point3{7500100, 5800100, 0}}) {
        cadhost::Entity insert(cadhost::EntityKind::Insert);
        insert.layer = hydrant;
        insert.data<cadhost::InsertData>().block = QStringLiteral("HYDRANT");
        insert.data<cadhost::InsertData>().position = at;
        d.add(insert);
    }
    addText(d, description, QStringLiteral("H1 Łąka"), {7500020.5, 5800022, 0});
    cadhost::Entity pipe = cadhost::Entity::line({7500000, 5800000, 0}, {7500010, 5800000, 0});
    pipe.layer = water;
    d.add(pipe);
    cadhost::Entity line = cadhost::Entity::line({7500000, 5800030, 0}, {7500015, 5800035, 0});
    line.layer = heating;
    d.add(line);

    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("rysunek.dxf"));
    {
        // One DXF serves both formats, since the drawing does not change between the two exports.
        std::unique_ptr<CmEntities> drawn = ReadDrawingForExport();
        ASSERT_TRUE(drawn);
        DxfWriteSettings settings;
        settings.cadKind = 12;
        ASSERT_TRUE(WriteDxfFile(*drawn, dxf, settings).ok);
    }
    const auto tangoLayer = [](const char* name) {
        return QJsonObject{{QStringLiteral("tango"), QString::fromUtf8(name)}, {QStringLiteral("closed"), false}};
    };
    // The expected results are keyed by drawing layer and name the TANGO layer its objects must
    // get. Only the GEO-INFO 6 entry has a "tail", the attribute lines, because the other format
    // writes none.
    const struct
    {
        bool geoInfo6;
        QJsonObject expect;
    } formats[] = {
        {false,
         {{"layers", QJsonObject{{hydrant, tangoLayer("GUTHYD")}, {water, tangoLayer("GUTWOD")}, {heating, tangoLayer("GUTCO")}}},
          {"labels", QJsonObject{{"GUTHYD", description}}}}},
        {true,
         {{"layers", QJsonObject{{hydrant, tangoLayer("GUWHYD")}, {water, tangoLayer("GUWWOD")}, {heating, tangoLayer("GUCCIE")}}},
          {"labels", QJsonObject{{"GUWHYD", description}}},
          {"tail", QJsonObject{{"GUWHYD", QJsonArray{"ROS=w", "RDZ=hydrant"}},
                               {"GUWWOD", QJsonArray{"ROS=w"}},
                               {"GUCCIE", QJsonArray{"ROS=c", "PRZ=nadziemny"}}}}}},
    };
    TTANGO_ExportFrm& form = *menu.tango().window();
    // Both formats are allowed so that the loop can check either button; the export takes its
    // format from this window.
    form.prepare(true, true);
    for (const auto& f : formats) {
        SCOPED_TRACE(f.geoInfo6 ? "GEO-INFO 6" : "GEO-INFO V");
        (f.geoInfo6 ? form.RadioButtonGI6 : form.RadioButtonGIV)->setChecked(true);
        const QString path = dir.filePath(f.geoInfo6 ? QStringLiteral("gi6.tng") : QStringLiteral("giv.tng"));
        ASSERT_TRUE(menu.tango().ExportTango(path));
        const QString written = platform::fromCp1250(exportedBytes(path));
        // Two label records are expected, one for each hydrant near the text, and none for the
        // distant one.
        EXPECT_EQ(written.count(QStringLiteral("\r\nD,")), 2) << written.toStdString();
        EXPECT_EQ(written.contains(QStringLiteral("C,ROS=")), f.geoInfo6) << written.toStdString();

        const QString expectPath = path + QStringLiteral(".json");
        QFile expect(expectPath);
        ASSERT_TRUE(expect.open(QIODevice::WriteOnly));
        expect.write(QJsonDocument(f.expect).toJson());
        // Closing the file writes out what is still buffered before the oracle, a separate
        // process, reads it.
        expect.close();
        if (pythonWithEzdxf().isEmpty())
            continue;
        QString out;
        EXPECT_EQ(runOracle(QStringLiteral("exchange/tango_oracle.py"), {path, dxf, QStringLiteral("7000000"), expectPath},
                            &out),
                  0)
            << out.toStdString();
        // The last line is picked by counting line breaks: "a\nb\n" has two, so index 1 gives "b".
        // This relies on output that ends with a line break and has no blank lines. With no output
        // the index is -1, value() gives an empty string and the count below reads 0.
        const QJsonObject summary =
            QJsonDocument::fromJson(out.split(u'\n', Qt::SkipEmptyParts).value(out.count(u'\n') - 1).toUtf8()).object();
        // Three hydrants, the water pipe and the heating line make five objects; the description
        // counts as a label and not as an object.
        EXPECT_EQ(summary[QStringLiteral("compared")].toInt(), 5);
    }
    frm.setExchangeCommands(nullptr);
}
