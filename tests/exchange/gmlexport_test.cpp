// "Eksport do GML" end to end: a drawing made from the sample configuration in the embedded
// AutoCAD and MicroStation CONNECT, exported as the main window's command does, and read back
// by xmllint, ogrinfo and shapely; and the window itself.

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "cadbridge/xdata/xdata.h"
#include "common/filedialogs.h"
#include "common/paramstring.h"
#include "common/qtdialogservice.h"
#include "coordsys/systemtable.h"
#include "definitions/catalogue.h"
#include "definitions/definitionstate.h"
#include "definitions/drawas.h"
#include "definitions/drawingengine.h"
#include "exchange/attributes/atrybutyfrm.h"
#include "exchange/gml/gmlexport.h"
#include "exchange/gml/gmlexportfrm.h"
#include "exchange/gml/gmlimport.h"
#include "exchange/gml/gmlimportfinish.h"
#include "exchange/gml/gmlmenu.h"
#include "exchange/shared/rulecache.h"
#include "common/ovgridmodel.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/seltextfrm.h"
#include "model/cadmodel.h"
#include "model/drawmodel.h"
#include "model/readelements.h"
#include "platform/specialfolders.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/common/modalhelper.h"
#include "tests/exchange/gmltestsupport.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/support/picture.h"
#include "tests/support/pythonoracle.h"
#include "tools/draftingtools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRadioButton>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The drawing lies in the zone 7 of the 2000 system: easting 7 500 000, northing 5 800 000.
constexpr double E0 = 7500000;
constexpr double N0 = 5800000;

class GmlExportTest : public MainWindowTest
{
protected:
    TVelmarFrm& start(bool microStation, const QString& ustnVersion = {})
    {
        if (microStation)
            drawing = &startUstn(ustnVersion.isEmpty() ? cadhost::UstnIdentity::connect()
                                                       : cadhost::UstnIdentity::v8(ustnVersion))
                           .drawing();
        else
            drawing = startAcad().activeDrawing();
        attachAs(microStation ? CadKind::Ustn : CadKind::Acad);
        // The table of systems as the built program has it beside itself, or the source's.
        if (m_installedTable)
            EXPECT_TRUE(copyTree(QStringLiteral(VELMAR_INSTALLED_DIR "/Transf"),
                                 sandbox.programFolder() + QStringLiteral("/Transf")));
        else
            EXPECT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"),
                                    sandbox.programFolder() + QStringLiteral("/proj.txt")));
        TVelmarFrm& frm = windowWith(QStringLiteral("Mapa zasadnicza 500.cfg"));
        // The program's attribute window gives the elements their attributes.
        frm.setAttributeWindow(std::make_unique<TAtrybutyFrm>(frm));
        const QString resources = frm.configurationFiles().CadResourceFolder;
        vkLinetypeFile = configsFolder() + "MZ500/AutoCAD/shx/mz500.lin";
        vkBlockFolder = resources + "blk/";
        vkCellLibrary = configsFolder() + "MZ500/MicroStation8/cell/mz500.cel";
        vkSmartText = true;
        vkLockWhileDrawing = true;
        frm.CheckBoxSetPrefTextDialog->setChecked(true);
        frm.options()->CheckBoxAttrib->setChecked(true);
        frm.CheckBoxAttribClick();
        m_microStation = microStation;
        return frm;
    }

    // A line or outline the user draws through the points.
    void line(std::initializer_list<PointXY> points, bool close = false)
    {
        for (const PointXY p : points)
            user.point({p.x, p.y, 0});
        if (close)
            m_microStation ? user.point({points.begin()->x, points.begin()->y, 0}) : user.type("_C");
        else
            m_microStation ? user.escape() : user.enter();
    }

    // Draws, as the catalogue activates them, each definition of `plan` by its description.
    void drawPlan(TVelmarFrm& frm, const std::map<QString, std::function<void(DefinitionState&)>>& plan)
    {
        DefinitionTable& table = frm.definitionTable();
        DefinitionState& state = table.state();
        DraftingTools tools(table, frm.engine(), [](const QString&) {});
        DrawAsCommands drawAs(frm.catalogue(), frm.engine(), frm, tools);
        int drawn = 0;
        ForEachDefinition(frm.catalogue(), true, [&](bool&) {
            const QString opis = table.ActiveCell("opis");
            const auto step = plan.find(opis);
            if (step == plan.end())
                return;
            SCOPED_TRACE(opis.toStdString());
            WindowScript script;
            if (table.ActiveCell("domyślny tekst").contains(';')) {
                script.expect("SelTextFrm", [](QDialog& window) {
                    auto& choice = static_cast<TSelTextFrm&>(window);
                    choice.ListBox1->setCurrentRow(0);
                    clickButton(choice, "BitBtn1");
                });
            }
            state.ActivationMode = 0;
            step->second(state);
            frm.activationOptions();
            if (opis == u"Kontur użytku gruntowego")
                drawAs.DrawAs(QStringLiteral("INFO"));
            else
                frm.engine().ActivateDefinition(DefinitionRows::Active);
            state.ActivationMode = 0;
            EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
            EXPECT_EQ(user.pending(), 0);
            EXPECT_FALSE(vkPlacedHandle.isEmpty());
            ++drawn;
        });
        EXPECT_EQ(drawn, int(plan.size()));
    }

    static std::function<void(DefinitionState&)> at(double e, double n, const QString& text = QString(),
                                                    DefinitionTable* table = nullptr)
    {
        return [=](DefinitionState& state) {
            state.ActivationMode = 6;
            state.PlacementPoint = {n, e, 0.0};
            if (table && !text.isEmpty())
                table->SetCell("domyślny tekst", DefinitionRows::Active, text);
        };
    }

    // The sample drawing: a building with its label, a control point, a water pipe with a
    // hydrant, land cover (a ring of two boundary lines around a closed one, its INFO symbol
    // and label), a street name that labels nothing, and a road edge with an arc.
    void drawSample(TVelmarFrm& frm)
    {
        DefinitionTable& table = frm.definitionTable();
        std::map<QString, std::function<void(DefinitionState&)>> plan{
            {"Obrys budynku mieszkalnego", [&](DefinitionState&) {
                 line({{E0 + 10, N0 + 10}, {E0 + 30, N0 + 10}, {E0 + 30, N0 + 30}, {E0 + 10, N0 + 30}}, true);
             }},
            {"Opis budynku", at(E0 + 18, N0 + 18)},
            {"Znak punktu osnowy poziomej", at(E0 + 50, N0 + 50)},
            {"Przewód wodociągowy", [&](DefinitionState&) {
                 line({{E0, N0 + 60}, {E0 + 40, N0 + 60}, {E0 + 40, N0 + 80}});
             }},
            {"Hydrant", at(E0 + 40, N0 + 60)},
            {"Granica użytku gruntowego", [&](DefinitionState&) {
                 line({{E0 + 100, N0}, {E0 + 200, N0}, {E0 + 200, N0 + 100}});
             }},
            {"Kontur użytku gruntowego", at(E0 + 110, N0 + 10)},
            {"Oznaczenie użytku", at(E0 + 120, N0 + 20)},
            {"Nazwa ulicy", at(E0 + 300, N0 + 300, "ul. Długa", &table)},
        };
        drawPlan(frm, plan);
        drawPlan(frm, {{"Granica użytku gruntowego", [&](DefinitionState&) {
                            line({{E0 + 200, N0 + 100}, {E0 + 100, N0 + 100}, {E0 + 100, N0}});
                        }}});
        drawPlan(frm, {{"Granica użytku gruntowego", [&](DefinitionState&) {
                            line({{E0 + 140, N0 + 40}, {E0 + 160, N0 + 40}, {E0 + 160, N0 + 60},
                                  {E0 + 140, N0 + 60}}, true);
                        }}});
        // A road edge with an arc, as the model writer draws it.
        CmEntities roads;
        auto& edge = roads.Add<CmPolyarcEntity>();
        edge.Layer = "DROGI";
        edge.XDataString = "KOD=RK1;";
        edge.Color = m_microStation ? 0 : 7; // the sample's black
        edge.LineStyle = "0";
        edge.AddVertexB(E0, N0 + 200, 0, 1.0);
        edge.AddVertex(E0 + 20, N0 + 200, 0);
        edge.AddVertex(E0 + 20, N0 + 230, 0);
        ASSERT_TRUE(vkConnect());
        EXPECT_EQ(DrawModel(roads), 0);
        vkDisconnect();
        EXPECT_FALSE(edge.Handle.isEmpty());
    }

    // The row of the definition of that description; -1 when there is none.
    static int definitionRow(const DefinitionTable& table, const QString& description)
    {
        for (int row = DefinitionRows::First; row < table.rowCount(); ++row)
            if (table.RawCell(QStringLiteral("opis"), row) == description)
                return row;
        return -1;
    }

    // The definition of that description given the user command; its row, -1 when none.
    static int withUserCommand(DefinitionTable& table, const QString& description, const QString& command)
    {
        const int row = definitionRow(table, description);
        if (row >= 0)
            table.SetCell(QStringLiteral("komenda użytkownika"), row, command);
        return row;
    }

    // A building, a hydrant and the water pipe it stands on.
    void drawBuildingHydrantAndPipe(TVelmarFrm& frm)
    {
        drawPlan(frm, {{"Obrys budynku mieszkalnego", [&](DefinitionState&) {
                            line({{E0 + 10, N0 + 10}, {E0 + 30, N0 + 10}, {E0 + 30, N0 + 30}, {E0 + 10, N0 + 30}}, true);
                        }},
                       {"Hydrant", at(E0 + 40, N0 + 60)},
                       {"Przewód wodociągowy", [&](DefinitionState&) {
                            line({{E0, N0 + 60}, {E0 + 40, N0 + 60}, {E0 + 40, N0 + 80}});
                        }}});
    }

    // The drawing exported by the menu's commands, northing first, with the menu's import set
    // up to read it back; the file, empty when the export failed.
    QString exportThroughMenu(TVelmarFrm& frm, GmlMenu& menu, CoordinateSystemTable& systems)
    {
        frm.setGmlCommands(&menu);
        menu.exporter().setCoordinateSystems(&systems);
        menu.exporter().options().XYGeodeticOrder = true;
        menu.importer().setCoordinateSystems(&systems);
        const QString path = sandbox.root() + "/mapa.gml";
        return menu.exporter().GML_ExportToFile(path, QString(), ",EGiB,GESUT,").written ? path : QString();
    }

    cadhost::Drawing* drawing = nullptr;
    bool m_microStation = false;
    bool m_installedTable = false;
};

class GmlExportOfTheSampleDrawing : public GmlExportTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(GmlExportOfTheSampleDrawing, EveryKindReadsBackAsDrawn)
{
    const bool microStation = GetParam() == CadKind::Ustn;
    TVelmarFrm& frm = start(microStation);
    drawSample(frm);

    CoordinateSystemTable systems;
    GmlExport exporter(frm);
    exporter.setCoordinateSystems(&systems);
    exporter.options().ExportEditorial = true;
    exporter.options().CoverDetection = true;
    exporter.options().XYGeodeticOrder = true;
    const QString path = sandbox.root() + "/mapa.gml";
    const GmlWriteResult result = exporter.GML_ExportToFile(path, QString(), ",EGiB,GESUT,BDOT500,BDSOG,PKP,");
    ASSERT_TRUE(result.written) << result.error.toStdString();
    // The closed boundary line without attributes is a land-cover surface of its own.
    EXPECT_EQ(result.features, 7);
    EXPECT_EQ(result.coverSurfaces, 1);
    EXPECT_EQ(result.presentations, 7);
    EXPECT_EQ(result.skipped, 1); // the street name labels nothing
    EXPECT_EQ(XmllintErrors(path), "");

    const QJsonObject read = OracleFeatures(path);
    EXPECT_TRUE(read["uniqueIds"].toBool());
    QMultiMap<QString, QJsonObject> byName;
    for (const QJsonValue& f : read["features"].toArray())
        byName.insert(f.toObject()["name"].toString().section('}', 1), f.toObject());
    EXPECT_NEAR(byName.value("EGB_Budynek")["area"].toDouble(), 400, 1e-6);
    QList<double> cover;
    for (const QJsonObject& f : byName.values("EGB_KonturUzytkuGruntowego"))
        cover << f["area"].toDouble() << f["holes"].toInt();
    EXPECT_EQ(cover, (QList<double>{100 * 100 - 20 * 20, 1, 20 * 20, 0}));
    EXPECT_NEAR(byName.value("OT_KrawedzJezdni")["length"].toDouble(), 3.14159265 * 10 + 30, 0.01);
    // Every feature in order: the surfaces of closed entities (the inner boundary among
    // them), the curves, the points, the land-cover surface last.
    const QStringList layers = OgrLayers(path);
    const QString extents = layers.join('\n');
    for (const char* expected :
         {"EGB_Budynek: Polygon, 1, (7500010.000000, 5800010.000000) - (7500030.000000, 5800030.000000)",
          "EGB_KonturUzytkuGruntowego: Polygon, 2, (7500100.000000, 5800000.000000) - (7500200.000000, 5800100.000000)",
          "OS_PunktOsnowy: Point, 1, (7500050.000000, 5800050.000000) - (7500050.000000, 5800050.000000)",
          "GES_PrzewodWodociagowy: Line String, 1, (7500000.000000, 5800060.000000) - (7500040.000000, 5800080.000000)",
          "GES_UrzadzenieTechniczne: Point, 1, (7500040.000000, 5800060.000000) - (7500040.000000, 5800060.000000)"})
        EXPECT_TRUE(layers.contains(QString::fromUtf8(expected))) << expected << "\n" << extents.toStdString();
    EXPECT_TRUE(layers.contains(
        "OT_KrawedzJezdni: Circular String, 1, (7500000.000000, 5800190.000000) - (7500020.000000, 5800230.000000)"))
        << extents.toStdString();
    EXPECT_TRUE(extents.contains("KR_ObiektKarto: Point, 7, ")) << extents.toStdString();
    EXPECT_FALSE(extents.contains("stderr")) << extents.toStdString();
    if (!microStation) {
        ASSERT_FALSE(user.messages().isEmpty());
        EXPECT_TRUE(user.messages().last().endsWith("Zakończono. Zapisano obiektów: 7, pominięto elementów: 1."))
            << user.messages().last().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothPersonalities, GmlExportOfTheSampleDrawing,
                         ::testing::Values(int(CadKind::Acad), int(CadKind::Ustn)));

TEST_F(GmlExportTest, TheWindowsChoicesBecomeTheExport)
{
    TVelmarFrm& frm = start(false);
    TGML_ExportFrm window(&frm);
    QStringList warnings;
    window.setMessageHandler([&](const QString& text) { warnings << text; });
    window.show();
    QStringList items;
    for (int i = 0; i < window.CheckListBoxBaseSelect->count(); ++i)
        items << window.CheckListBoxBaseSelect->item(i)->text();
    EXPECT_EQ(items, (QStringList{"EGiB - egb", "GESUT - ges", "BDOT500 - bdz", "BDSOG - os", "PRPOG - os",
                                  "PRG - prg", "PKP - pkp", "USR - usr"}));
    savePicture(window, "GML_ExportFrm");
    EXPECT_TRUE(window.RadioButtonGeoCS->isChecked());
    EXPECT_TRUE(window.CheckBoxRedakcyjne->isChecked());
    EXPECT_FALSE(window.EditOldPath->isEnabled());

    window.CheckBoxDiff->setChecked(true);
    EXPECT_TRUE(window.EditOldPath->isEnabled());
    EXPECT_TRUE(window.LabelDiff->isEnabled());
    window.EditOldPath->setText(sandbox.root() + "/brak.gml");
    window.done(QDialog::Accepted);
    EXPECT_EQ(warnings, QStringList{"Nieprawidłowo określony plik źródłowy."});
    EXPECT_TRUE(window.isVisible());

    window.CheckBoxDiff->setChecked(false);
    window.CheckListBoxBaseSelect->item(0)->setCheckState(Qt::Unchecked);
    window.CheckListBoxBaseSelect->item(3)->setCheckState(Qt::Unchecked);
    dialogs.answerFile({sandbox.root() + "/wynik.gml"});
    window.done(QDialog::Accepted);
    EXPECT_EQ(window.OutputFileName(), sandbox.root() + "/wynik.gml");
    EXPECT_EQ(window.BaseFilter(), ",GESUT,BDOT500,PRPOG,PRG,PKP,USR,");
    EXPECT_TRUE(window.OldFileName().isEmpty());
    const auto* asked = dialogs.last<FileDialogRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->defaultExt, "gml");
    EXPECT_EQ(asked->filter, "GML|*.gml|XML|*.xml");

    // Cancelling the file leaves nothing to export.
    window.show();
    dialogs.cancelFile();
    window.done(QDialog::Accepted);
    EXPECT_TRUE(window.OutputFileName().isEmpty());
}

// "Import" / "GML" asks for the file in the program's own file dialog, in Polish, offering GML
// and XML files under the one filter it names.
TEST_F(GmlExportTest, TheImportAsksForItsFileInPolish)
{
    TVelmarFrm& frm = start(false);
    GmlMenu menu(frm);
    frm.setGmlCommands(&menu);
    const QString path = sandbox.root() + "/pusty.gml";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\">"
               "<gml:description>Ukl.Geod.</gml:description></gml:FeatureCollection>");
    file.close();

    QTranslator polish;
    ASSERT_TRUE(polish.load(QLocale(QLocale::Polish, QLocale::Poland), "qtbase", "_",
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&polish);
    QtDialogService real;
    const ScopedDialogService shown(real);
    QString filter, accept;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
            filter = types->currentText();
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox"))
            accept = buttons->button(QDialogButtonBox::Open)->text();
        savePicture(*dialog, "Import_GML_OpenDialogImport");
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    frm.GML1->trigger();
    QCoreApplication::removeTranslator(&polish);
    frm.setGmlCommands(nullptr);
    EXPECT_EQ(filter, "GML (*.gml *.xml)");
    EXPECT_EQ(accept, "&Otwórz");
    ASSERT_FALSE(user.messages().isEmpty());
    EXPECT_TRUE(user.messages().last().contains("Zakończono. Wczytano obiektów: 0")) << user.messages().last().toStdString();
}

// The export's and the import's file dialogs start in the folder of the drawing, or in the
// user's documents for a drawing not saved yet; after the import the page that was current is
// current again.
TEST_F(GmlExportTest, TheFileDialogsStartBesideTheDrawingAndTheImportGivesThePageBack)
{
    TVelmarFrm& frm = start(false);
    GmlMenu menu(frm);
    frm.setGmlCommands(&menu);
    const QString folder = sandbox.root() + "/projekt";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString gml = folder + "/pusty.gml";
    QFile file(gml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\">"
               "<gml:description>Ukl.Geod.</gml:description></gml:FeatureCollection>");
    file.close();
    const struct
    {
        QString drawingName;
        QString startFolder;
    } cases[] = {{folder + "/mapa.dwg", folder},
                 {"Rysunek1.dwg", platform::specialFolderPath(platform::SpecialFolder::Documents)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawingName.toStdString());
        drawing->setFullName(c.drawingName);

        frm.PageControl1->setCurrentWidget(frm.TabSheetKreslenie);
        dialogs.answerFile({gml});
        frm.GML1->trigger();
        const auto* opened = dialogs.last<FileDialogRequest>();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->initialDir, c.startFolder);
        EXPECT_EQ(frm.PageControl1->currentWidget(), frm.TabSheetKreslenie);

        TGML_ExportFrm window(&frm);
        window.show();
        dialogs.answerFile({sandbox.root() + "/wynik.gml"});
        window.done(QDialog::Accepted);
        const auto* saved = dialogs.last<FileDialogRequest>();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->initialDir, c.startFolder);
    }
    frm.setGmlCommands(nullptr);
}

// The GML cells of a definition as a person types them: each export either writes a file that
// xmllint reads without a word and GDAL counts, or is refused with a message naming the
// definition's row, the file there was left as it was; the import is refused the same way for
// an element name that is none.
TEST_F(GmlExportTest, NamesAsTypedWriteAReadableFileOrAreRefusedWithTheirRow)
{
    TVelmarFrm& frm = start(false);
    drawPlan(frm, {{"Obrys budynku mieszkalnego", [&](DefinitionState&) {
                        line({{E0 + 10, N0 + 10}, {E0 + 30, N0 + 10}, {E0 + 30, N0 + 30}, {E0 + 10, N0 + 30}}, true);
                    }}});
    CoordinateSystemTable systems;
    GmlMenu menu(frm);
    menu.exporter().setCoordinateSystems(&systems);
    menu.exporter().options().XYGeodeticOrder = true;
    menu.importer().setCoordinateSystems(&systems);
    DefinitionTable& table = frm.definitionTable();
    const int object = definitionRow(table, QStringLiteral("Budynek mieszkalny"));
    const int element = definitionRow(table, QStringLiteral("Obrys budynku mieszkalnego"));
    ASSERT_GE(object, 0);
    ASSERT_GE(element, 0);
    const QString childs = table.RawCell(QStringLiteral("GML_Childs"), object);
    struct Case
    {
        const char* nsId;
        const char* name;
        const char* moreChilds;
        const char* layer;   // as GDAL names the file's layer; empty: refused
        const char* refused; // the name the message gives
    };
    const Case cases[] = {
        {"egb", "EGB_Budynek ", "", "EGB_Budynek", ""},
        {" egb ", " EGB_Budynek", "", "EGB_Budynek", ""},
        {"egb", "EGB_BudynekŻółty", ";opisŁąki=$attr(brak)", "EGB_BudynekŻółty", ""},
        {"egb", "", "", "", "egb:"},
        {"egb:", " ", "", "", "egb::"},
        {"egb", "EGB Budynek", "", "", "egb:EGB Budynek"},
        {"egb", "EGB_Budynek", ";srednica\u050Aom=1", "", "egb:srednica\u050Aom"},
    };
    const QString path = sandbox.root() + "/budynek.gml";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nsId) + "|" + c.name + "|" + c.moreChilds);
        table.SetCell(QStringLiteral("GML_NsId"), object, QString::fromUtf8(c.nsId));
        table.SetCell(QStringLiteral("GML_El_Name"), object, QString::fromUtf8(c.name));
        table.SetCell(QStringLiteral("GML_Childs"), object, childs + QString::fromUtf8(c.moreChilds));
        QFile file(path);
        QByteArray before;
        if (file.open(QIODevice::ReadOnly))
            before = file.readAll();
        file.close();
        const GmlWriteResult result = menu.exporter().GML_ExportToFile(path, QString(), ",EGiB,");
        if (*c.layer) {
            ASSERT_TRUE(result.written) << result.error.toStdString();
            EXPECT_EQ(XmllintErrors(path), "");
            const QString layers = OgrLayers(path).join('\n');
            EXPECT_TRUE(layers.contains(QString::fromUtf8(c.layer) + ": Polygon, 1, ")) << layers.toStdString();
            continue;
        }
        ASSERT_FALSE(before.isEmpty());
        const QString message = QStringLiteral("Definicja w wierszu %1 („Obrys budynku mieszkalnego”): nazwa „%2” nie "
                                               "jest nazwą XML. Popraw kolumny GML_NsId, GML_El_Name i GML_Childs.")
                                    .arg(element)
                                    .arg(QString::fromUtf8(c.refused));
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.error, message);
        EXPECT_TRUE(user.messages().last().endsWith("Nie wykonano z powodu błędu.")) << user.messages().last().toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
        if (QByteArray(c.moreChilds).isEmpty()) {
            const int drawn = drawing->modelSpace().count();
            const GmlImportResult imported = menu.importer().GML_Import(path);
            EXPECT_FALSE(imported.drawn);
            EXPECT_EQ(imported.error, message);
            EXPECT_EQ(drawing->modelSpace().count(), drawn);
        }
    }
}

TEST_F(GmlExportTest, RulesAreCachedUntilTheDefinitionsChange)
{
    TVelmarFrm& frm = start(false);
    GmlExport exporter(frm);
    const std::vector<GmlRule> built = exporter.ExportRules(",GESUT,");
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(exporter.ExportRules(",GESUT,"), built);
    // The cache is read, not rebuilt: a rule changed in the file comes back.
    QStringList caches = QDir(sandbox.tempFolder()).entryList({"*_ExpRules.tmp"}, QDir::Files);
    ASSERT_EQ(caches.size(), 1);
    std::vector<GmlRule> changed = built;
    changed.front().Childs = "z=1";
    ASSERT_TRUE(SaveRules(sandbox.tempFolder() + '/' + caches.front(), changed));
    EXPECT_EQ(exporter.ExportRules(",GESUT,").front().Childs, "z=1");
    // An edit of the definitions invalidates every cache of the run.
    DefinitionTable& table = frm.definitionTable();
    table.SetCell("GML_Childs", DefinitionRows::First + 3, table.RawCell("GML_Childs", DefinitionRows::First + 3));
    table.SetCell("opis", DefinitionRows::First + 2, "Zmieniony opis");
    EXPECT_FALSE(frm.configurationFiles().RulesCacheValid);
    EXPECT_EQ(exporter.ExportRules(",GESUT,"), built);
    // Another scale is another cache.
    table.state().MapScale = 1000;
    exporter.ExportRules(",GESUT,");
    EXPECT_EQ(QDir(sandbox.tempFolder()).entryList({"*_ExpRules.tmp"}, QDir::Files).size(), 2);
}

// The import's rules come from their cache while the definitions stay as they are, with the
// special commands of the last build; an edit of the definitions builds them again.
TEST_F(GmlExportTest, ImportRulesAreCachedUntilTheDefinitionsChange)
{
    TVelmarFrm& frm = start(false);
    DefinitionTable& table = frm.definitionTable();
    const int pipe = withUserCommand(table, QStringLiteral("Przewód wodociągowy"), QStringLiteral("$OFFSETCOPY(1)"));
    ASSERT_GE(pipe, 0);
    GmlImport importer(frm);
    const ImportRuleSet built = importer.ImportRules();
    ASSERT_FALSE(built.rules.empty());
    ASSERT_EQ(built.specialCommandCodes.size(), 1);

    const QStringList caches = QDir(sandbox.tempFolder()).entryList({"*_ImpRules.tmp"}, QDir::Files);
    ASSERT_EQ(caches.size(), 1);
    std::vector<GmlRule> changed = built.rules;
    changed.front().Childs = "z=1";
    ASSERT_TRUE(SaveRules(sandbox.tempFolder() + '/' + caches.front(), changed));
    const ImportRuleSet cached = importer.ImportRules();
    EXPECT_EQ(cached.rules.front().Childs, "z=1") << "read, not built";
    EXPECT_EQ(cached.specialCommandCodes, built.specialCommandCodes);
    EXPECT_EQ(cached.specialCommandKeys, built.specialCommandKeys);
    EXPECT_EQ(cached.upperSlopeStyle, built.upperSlopeStyle);
    EXPECT_EQ(cached.lowerSlopeStyle, built.lowerSlopeStyle);

    table.SetCell("komenda użytkownika", pipe, QString());
    EXPECT_FALSE(frm.configurationFiles().RulesCacheValid);
    const ImportRuleSet rebuilt = importer.ImportRules();
    EXPECT_EQ(rebuilt.rules, built.rules);
    EXPECT_TRUE(rebuilt.specialCommandCodes.isEmpty());
}

TEST_F(GmlExportTest, MessagesOfTheCommand)
{
    TVelmarFrm& frm = start(false);
    GmlExport exporter(frm);
    const QString path = sandbox.root() + "/pusty.gml";
    const GmlWriteResult result = exporter.GML_ExportToFile(path, QString(), ",GESUT,");
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_FALSE(user.messages().isEmpty());
    EXPECT_TRUE(user.messages().last().contains("Brak obiektów do wyeksportowania.")) << user.messages().last().toStdString();
    // A configuration without GML columns says so.
    frm.definitionTable().grid().setCell(frm.definitionTable().ColumnIndex("GML_Target"), 0, "t    inna");
    dialogs.answerMessage(mrOk);
    exporter.ExportGml();
    const auto* message = dialogs.last<MessageRequest>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "Aktualna konfiguracja nie jest jeszcze przystosowana do GML.");
}

} // namespace

namespace {

TEST_F(GmlExportTest, TheDrawingsSystemNamesTheCoordinates)
{
    TVelmarFrm& frm = start(false);
    CoordinateSystemTable systems;
    GmlExport exporter(frm);
    exporter.setCoordinateSystems(&systems);
    CmEntities lines;
    auto& first = lines.Add<CmPolylineEntity>();
    first.Layer = "DROGI";
    first.AddVertex(E0, N0, 0);
    first.AddVertex(E0 + 50, N0 + 50, 0);
    ASSERT_TRUE(vkConnect());
    EXPECT_EQ(DrawModel(lines), 0);
    exporter.options().XYGeodeticOrder = true;
    EXPECT_EQ(exporter.DrawingSrsName(), "urn:ogc:def:crs:EPSG::2178");
    // Easting first: the short form, which readers do not swap.
    exporter.options().XYGeodeticOrder = false;
    EXPECT_EQ(exporter.DrawingSrsName(), "EPSG:2178");
    // One stray element in the next zone: the centre alone would still say zone 7.
    CmEntities stray;
    auto& far = stray.Add<CmPolylineEntity>();
    far.Layer = "DROGI";
    far.AddVertex(E0 + 900000, N0, 0);
    far.AddVertex(E0 + 900010, N0, 0);
    EXPECT_EQ(DrawModel(stray), 0);
    vkDisconnect();
    EXPECT_EQ(exporter.DrawingSrsName(), "");
}

TEST_F(GmlExportTest, TheInstalledProgramWritesTheSystemOfTheDrawingThatGdalReads)
{
    m_installedTable = true;
    TVelmarFrm& frm = start(false);
    drawBuildingHydrantAndPipe(frm);
    GmlMenu menu(frm);
    CoordinateSystemTable systems;
    const QString path = exportThroughMenu(frm, menu, systems);
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("srsName=\"urn:ogc:def:crs:EPSG::2178\"")) << xml.left(2000).toStdString();
    QProcess ogr;
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"),
                                          QStringLiteral("-oo"), QStringLiteral("WRITE_GFS=NO"), path});
    ASSERT_TRUE(ogr.waitForFinished(120000));
    const QString info = QString::fromUtf8(ogr.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QStringLiteral("ID[\"EPSG\",2178]"))) << info.toStdString();
    EXPECT_EQ(dialogs.last<MessageRequest>(), nullptr) << dialogs.last<MessageRequest>()->text.toStdString();
}

// The file cannot be made: the person reads why in Polish, under the command's own message.
TEST_F(GmlExportTest, AFileThatCannotBeWrittenIsToldInPolish)
{
    TVelmarFrm& frm = start(false);
    drawBuildingHydrantAndPipe(frm);
    GmlMenu menu(frm);
    CoordinateSystemTable systems;
    frm.setGmlCommands(&menu);
    menu.exporter().setCoordinateSystems(&systems);
    const QString plain = sandbox.writeFile("zwykly.txt", "treść");
    const std::pair<QString, QString> cases[] = {
        {"/sys/mapa.gml", "brak uprawnień dostępu do pliku"},
        {plain + "/mapa.gml", "część ścieżki nie jest folderem"},
    };
    for (const auto& [path, reason] : cases) {
        const GmlWriteResult result = menu.exporter().GML_ExportToFile(path, QString(), ",EGiB,GESUT,");
        EXPECT_FALSE(result.written) << path.toStdString();
        EXPECT_EQ(result.error, reason) << path.toStdString();
    }
}

} // namespace

namespace {

TEST_F(GmlExportTest, ADifferenceFileReadsTheEarlierOne)
{
    TVelmarFrm& frm = start(false);
    drawPlan(frm, {{"Hydrant", at(E0 + 40, N0 + 60)}});
    CoordinateSystemTable systems;
    GmlExport exporter(frm);
    exporter.setCoordinateSystems(&systems);
    const QString earlier = sandbox.root() + "/poprzedni.gml";
    ASSERT_TRUE(exporter.GML_ExportToFile(earlier, QString(), ",GESUT,").written);
    // The earlier file's hydrant has a life cycle: it ends now, the hydrant of the drawing
    // being another object.
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const qsizetype end = text.indexOf("</ges:GES_UrzadzenieTechniczne>");
    ASSERT_GT(end, 0);
    text.insert(end, "<bt:cyklZycia><bt:BT_CyklZyciaInfo><bt:poczatekWersjiObiektu>2020-01-01T00:00:00"
                     "</bt:poczatekWersjiObiektu></bt:BT_CyklZyciaInfo></bt:cyklZycia>");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    const QString path = sandbox.root() + "/roznice.gml";
    const GmlWriteResult result = exporter.GML_ExportToFile(path, earlier, ",GESUT,");
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(result.endedVersions, 1);
    EXPECT_EQ(XmllintErrors(path), "");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray difference = written.readAll();
    EXPECT_EQ(difference.count("<bt:koniecWersjiObiektu>"), 1);
    EXPECT_EQ(difference.count("<ges:GES_UrzadzenieTechniczne "), 2);

    // A broken earlier file stops the export and keeps the file there was; so does one read
    // only in part, two files joined.
    for (const QByteArray& earlierText : {text.left(text.size() / 2), text + text}) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(earlierText);
        file.close();
        const GmlWriteResult broken = exporter.GML_ExportToFile(path, earlier, ",GESUT,");
        EXPECT_FALSE(broken.written);
        EXPECT_TRUE(broken.error.startsWith("Błąd w pliku GML")) << broken.error.toStdString();
        EXPECT_TRUE(user.messages().last().endsWith("Nie wykonano z powodu błędu.")) << user.messages().last().toStdString();
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), difference);
    }
}

} // namespace

namespace {

// The layers of a drawing's elements, counted.
QMap<QString, int> drawingLayers(const QSet<QString>& leaveOut = {})
{
    EXPECT_TRUE(vkConnect());
    std::unique_ptr<CmEntities> read = ReadDrawing();
    vkDisconnect();
    QMap<QString, int> layers;
    for (const auto& e : read->EntList())
        if (!leaveOut.contains(e->Handle))
            ++layers[e->Layer];
    return layers;
}

QSet<QString> drawingHandles()
{
    EXPECT_TRUE(vkConnect());
    std::unique_ptr<CmEntities> read = ReadDrawing();
    vkDisconnect();
    QSet<QString> handles;
    for (const auto& e : read->EntList())
        handles.insert(e->Handle);
    return handles;
}

// A file the import could read only in part, or whose DOCTYPE it would read by rules of its
// own, draws nothing: two exported files joined, text, an element or a NUL after the root
// (xmllint refuses them, but stops at the NUL unasked), and a DOCTYPE with and without an
// internal subset (xmllint reads them): one whose subset holds an apostrophe in an
// instruction, where xmllint sees the file's three features, once read a hidden collection of
// others 1 km away.
TEST_F(GmlExportTest, AFileReadOnlyInPartOrWithADoctypeDrawsNothing)
{
    TVelmarFrm& frm = start(false);
    drawBuildingHydrantAndPipe(frm);
    CoordinateSystemTable systems;
    GmlMenu menu(frm);
    const QString path = exportThroughMenu(frm, menu, systems);
    ASSERT_FALSE(path.isEmpty());
    QFile exported(path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    exported.close();
    const qsizetype body = text.indexOf("<gml:FeatureCollection");
    const qsizetype content = text.indexOf('>', body) + 1;
    ASSERT_GT(body, 0);
    ASSERT_EQ(text.indexOf('\''), -1);
    QByteArray elsewhere = text.mid(body);
    elsewhere.replace("7500", "7501");
    const QByteArray hidden = text.left(body) + "<!DOCTYPE gml:FeatureCollection [<?uwaga it's?>]>\n" +
                              text.mid(body, content - body) + "<?ukryte ' ]>" + elsewhere + "?>" + text.mid(content);
    const struct
    {
        const char* what;
        QByteArray file;
        const char* error; // in the prompt
        bool xmllintReads;
    } cases[] = {
        {"two files joined", text + text, "Błąd w pliku GML", false},
        {"text after the root", text + "koniec\n", "Błąd w pliku GML", false},
        {"an element after the root", text + "<uwaga/>\n", "Błąd w pliku GML", false},
        {"a NUL after the root", text + QByteArray(1, '\0'), "Błąd w pliku GML", true},
        {"a DOCTYPE", text.left(body) + "<!DOCTYPE gml:FeatureCollection SYSTEM \"gml.dtd\">\n" + text.mid(body),
         "plik zawiera deklarację DOCTYPE", true},
        {"a DOCTYPE with an internal subset",
         text.left(body) + "<!DOCTYPE gml:FeatureCollection [<!ENTITY ukl \"Ukl.Geod.\">]>\n" + text.mid(body),
         "plik zawiera deklarację DOCTYPE", true},
        {"an apostrophe in the subset's instruction", hidden, "plik zawiera deklarację DOCTYPE", true},
    };
    const QSet<QString> before = drawingHandles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bad = sandbox.root() + "/zly.gml";
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        EXPECT_EQ(XmllintErrors(bad).isEmpty(), c.xmllintReads) << XmllintErrors(bad).toStdString();
        const GmlImportResult result = menu.importer().GML_Import(bad);
        EXPECT_FALSE(result.drawn);
        EXPECT_EQ(drawingHandles(), before);
        const QString prompt = user.messages().last();
        EXPECT_TRUE(prompt.contains("Nie wykonano z powodu błędu.")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(c.error))) << prompt.toStdString();
    }
    frm.setGmlCommands(nullptr);
}

// Exported and imported through the menus, a drawing comes back as it was drawn: by the DXF
// route in the AutoCAD family and MicroStation V8 from 8.05, element by element in CONNECT and
// an older V8.
struct ImportCad
{
    const char* name;
    bool microStation;
    const char* version;
};

class GmlRoundTrip : public GmlExportTest, public ::testing::WithParamInterface<ImportCad>
{
protected:
    // The CAD's prompt line: MicroStation's prompt field, AutoCAD's command line.
    QString lastPrompt() const { return ustn ? ustn->promptText() : user.messages().last(); }

    // The sample building's label retyped in the CAD, and a name given to it in its attributes
    // that its definition's template writes.
    void retypeBuildingLabel(TVelmarFrm& frm, const QString& text, const QString& name)
    {
        DefinitionTable& table = frm.definitionTable();
        const int object = definitionRow(table, QStringLiteral("Budynek mieszkalny"));
        ASSERT_GE(object, 0);
        table.SetCell(QStringLiteral("GML_Childs"), object,
                      table.RawCell(QStringLiteral("GML_Childs"), object) + QStringLiteral(";nazwa=$attr()"));
        ASSERT_TRUE(vkConnect());
        const std::unique_ptr<CmEntities> read = ReadDrawing();
        QString building;
        for (const auto& e : read->EntList())
            if (const auto* outline = ExactlyAs<CmPolylineEntity>(e.get());
                outline && outline->Closed && outline->Vertices.at(0).x == E0 + 10 && outline->Vertices.at(0).y == N0 + 10)
                building = outline->Handle;
        ASSERT_FALSE(building.isEmpty());
        const platform::AutoValue element = vkElementFromHandle(platform::AutoValue(building));
        QString attrs;
        ASSERT_EQ(vkGetXData(element, QStringLiteral("OVRA"), attrs), 1);
        ::SetParam(attrs, QStringLiteral("nazwa"), name);
        ASSERT_EQ(vkSetXData(element, QStringLiteral("OVRA"), attrs), 1);
        vkDisconnect();
        int retyped = 0;
        for (int i = 0; i < drawing->modelSpace().count(); ++i) {
            const cadhost::Entity& e = drawing->modelSpace().at(i);
            if (e.kind() == cadhost::EntityKind::Text && e.data<cadhost::TextData>().text == u"m")
                retyped += drawing->modify(e.handle, [&](cadhost::Entity& m) { m.data<cadhost::TextData>().text = text; });
        }
        ASSERT_EQ(retyped, 1);
    }
};

TEST_P(GmlRoundTrip, AnExportedDrawingImportsAsItWasDrawn)
{
    const ImportCad cad = GetParam();
    {
        TVelmarFrm& frm = start(cad.microStation, QString::fromLatin1(cad.version));
        drawBuildingHydrantAndPipe(frm);
        CoordinateSystemTable systems;
        GmlMenu menu(frm);
        const QString path = exportThroughMenu(frm, menu, systems);
        ASSERT_FALSE(path.isEmpty());
        const QSet<QString> drawn = drawingHandles();
        const QMap<QString, int> layers = drawingLayers();

        dialogs.answerFile({path});
        frm.GML1->trigger();
        const auto* asked = dialogs.last<FileDialogRequest>();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->filter, "GML (*.gml;*.xml)|*.gml;*.xml");
        EXPECT_EQ(drawingLayers(drawn), layers);
        EXPECT_TRUE(lastPrompt().contains("Zakończono. Wczytano obiektów: 3, rozpoznano: 3")) << lastPrompt().toStdString();

        // A broken file and one that is no GML draw nothing.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray text = file.readAll();
        file.resize(text.size() / 2);
        file.close();
        const QString notGml = sandbox.root() + "/opis.xml";
        QFile other(notGml);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("<?xml version=\"1.0\"?><opis>nic</opis>");
        other.close();
        const QSet<QString> before = drawingHandles();
        for (const QString& bad : {path, notGml}) {
            const GmlImportResult broken = menu.importer().GML_Import(bad);
            EXPECT_FALSE(broken.drawn);
            EXPECT_FALSE(broken.error.isEmpty());
            EXPECT_EQ(drawingHandles(), before);
            EXPECT_TRUE(lastPrompt().contains("Nie wykonano z powodu błędu.")) << lastPrompt().toStdString();
        }
        frm.setGmlCommands(nullptr);
    }
}

// The sample drawing exported and imported into an empty drawing of the same CAD gives the same
// elements as ezdxf reads them: layers, colours, blocks or cells, arcs, holes, labels and
// attribute strings with their links; a label and an attribute as a person types them, with
// ";", "|", parentheses, "=" and Polish letters, among them.
TEST_P(GmlRoundTrip, AnEmptyDrawingGetsWhatWasDrawn)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const ImportCad cad = GetParam();
    TVelmarFrm& frm = start(cad.microStation, QString::fromLatin1(cad.version));
    // A text placed at a point outside batch mode takes TEXTSIZE in the AutoCAD family: the
    // drawing's is the height of the sample's labels at 1:500.
    if (!cad.microStation)
        drawing->setVariable(QStringLiteral("TEXTSIZE"), cadhost::GroupValue(1.0));
    drawSample(frm);
    // MicroStation's automation writes a ";" of a text as a line break: there the label keeps
    // the rest.
    const bool byAutomation = cad.microStation && QByteArray(cad.name) != "V8_811";
    const QString typed = byAutomation ? QStringLiteral("m (2)|x=1 żółć") : QStringLiteral("m; (2)|x=1 żółć");
    retypeBuildingLabel(frm, typed, QStringLiteral("Dom (stary) x=1 żółć"));
    const QString drawnFile = sandbox.root() + "/narysowany.dxf";
    ASSERT_TRUE(cadhost::saveDxf(*drawing, drawnFile).ok);

    CoordinateSystemTable systems;
    GmlMenu menu(frm);
    frm.setGmlCommands(&menu);
    menu.exporter().setCoordinateSystems(&systems);
    menu.exporter().options().ExportEditorial = true;
    menu.exporter().options().CoverDetection = true;
    menu.exporter().options().XYGeodeticOrder = true;
    menu.importer().setCoordinateSystems(&systems);
    const QString path = sandbox.root() + "/mapa.gml";
    ASSERT_TRUE(menu.exporter().GML_ExportToFile(path, QString(), ",EGiB,GESUT,BDOT500,BDSOG,PKP,").written);

    drawing = cad.microStation ? &ustn->newDesignFile() : acad->documents().add();
    ASSERT_EQ(drawing->modelSpace().count(), 0);
    dialogs.answerFile({path});
    frm.GML1->trigger();
    EXPECT_TRUE(lastPrompt().contains("Zakończono. Wczytano obiektów: 7, rozpoznano: 7, pominięto: 0."))
        << lastPrompt().toStdString();
    const QString importedFile = sandbox.root() + "/zaimportowany.dxf";
    ASSERT_TRUE(cadhost::saveDxf(*drawing, importedFile).ok);
    frm.setGmlCommands(nullptr);

    QString output;
    ASSERT_EQ(runOracle(QStringLiteral("exchange/roundtrip_oracle.py"),
                        {drawnFile, importedFile, cad.microStation ? "--decimal-handles" : ""}, &output), 0)
        << output.toStdString();
    const QJsonObject compared = QJsonDocument::fromJson(output.toUtf8()).object();
    const auto texts = [&](const char* name) {
        QStringList list;
        for (const QJsonValue& v : compared[name].toArray())
            list << v.toString();
        return list;
    };
    // Each line of `found` begins with one of `expected`, in order, and there are as many.
    const auto expectLines = [](const QStringList& found, const QStringList& expected) {
        bool same = found.size() == expected.size();
        for (qsizetype i = 0; same && i < found.size(); ++i)
            same = found[i].startsWith(expected[i]);
        EXPECT_TRUE(same) << found.join('\n').toStdString();
    };
    // The land cover's boundary lines and INFO symbol come back as its surface with its hole
    // (the faces the lines enclose are the same); the street name labels nothing and was not
    // exported. Everything else is there with its layer, colour, line type and attributes.
    expectLines(texts("missing"),
                {"block INFO (7500110.0, 5800010.0)",
                 "curve ((7500100.0, 5800000.0, 0.0), (7500100.0, 5800100.0, 0.0), (7500200.0, 5800100.0, 0.0))",
                 "curve ((7500100.0, 5800000.0, 0.0), (7500200.0, 5800000.0, 0.0), (7500200.0, 5800100.0, 0.0))",
                 "text 'ul. Długa'"});
    expectLines(texts("extra"), {"ring ((7500100.0, 5800000.0, 0.0), (7500100.0, 5800100.0, 0.0), (7500200.0, "
                                 "5800100.0, 0.0), (7500200.0, 5800000.0, 0.0)) UZYTKI KOD=UO2;",
                                 "ring ((7500140.0, 5800040.0, 0.0), (7500140.0, 5800060.0, 0.0), (7500160.0, "
                                 "5800060.0, 0.0), (7500160.0, 5800040.0, 0.0)) UZYTKI "});
    EXPECT_EQ(texts("differ"), QStringList());
    const QJsonArray faces = compared["faces"].toArray();
    EXPECT_EQ(faces.at(0), faces.at(1));
    EXPECT_EQ(faces.at(1).toArray().size(), 3); // the building, the land cover with its hole, the inner one
    EXPECT_EQ(compared["broken"].toArray().at(1).toArray().size(), 0) << output.toStdString();
    // The labels name their objects: the building and the land cover.
    QStringList links;
    for (const QJsonValue& v : compared["links"].toArray().at(1).toArray())
        links << v.toString().section(" rot=", 0, 0) + " -> " + v.toString().section("LINK=<", 1).section(", 0.0)", 0, 0);
    EXPECT_EQ(links, (QStringList{"text 'R' (7500121.0, 5800020.0) h=1.0 -> ring ((7500100.0, 5800000.0",
                                  "text '" + typed + "' (7500019.0, 5800018.0) h=1.0 -> ring ((7500010.0, 5800010.0"}));
}

// Into a drawing made by "Plik" › "Nowy..." from the configuration's prototype, the import
// brings the symbols as the configuration draws them (not the file's placeholders) and the
// closed stairs outline closed, as ezdxf reads the saved drawing.
TEST_P(GmlRoundTrip, ANewDrawingGetsTheConfigurationsSymbolsAndClosedOutlines)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const ImportCad cad = GetParam();
    TVelmarFrm& frm = start(cad.microStation, QString::fromLatin1(cad.version));
    const std::initializer_list<PointXY> stairs{{E0 + 40, N0 + 10}, {E0 + 46, N0 + 10}, {E0 + 46, N0 + 13},
                                                {E0 + 40, N0 + 13}};
    drawBuildingHydrantAndPipe(frm);
    drawPlan(frm, {{"Schody", [&](DefinitionState&) { line(stairs, true); }}});
    CoordinateSystemTable systems;
    GmlMenu menu(frm);
    const QString path = exportThroughMenu(frm, menu, systems);
    ASSERT_FALSE(path.isEmpty());

    const QString created = sandbox.root() + (cad.microStation ? "/nowy.dgn" : "/nowy.dwg");
    dialogs.answerFile({created});
    if (!cad.microStation) {
        // The library check of the new drawing: the line types are not copied, and it warns.
        dialogs.answerMessage(mrNo);
        dialogs.answerMessage(mrOk);
    }
    frm.findChild<QAction*>(QStringLiteral("MenuNewFile"))->trigger();
    drawing = cad.microStation ? ustn->activeDrawing() : acad->activeDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(QFileInfo(drawing->fullName()).fileName(), QFileInfo(created).fileName());
    dialogs.answerFile({path});
    frm.GML1->trigger();
    EXPECT_TRUE(lastPrompt().contains("Zakończono.")) << lastPrompt().toStdString();
    frm.setGmlCommands(nullptr);
    const QString importedFile = sandbox.root() + "/zaimportowany.dxf";
    ASSERT_TRUE(cadhost::saveDxf(*drawing, importedFile).ok);

    const QString library = configsFolder() + (cad.microStation ? "MZ500/MicroStation8/cell/mz500.cel"
                                                                 : "MZ500/AutoCAD/blk");
    QString output;
    ASSERT_EQ(runOracle(QStringLiteral("exchange/symbols_oracle.py"), {importedFile, library}, &output), 0)
        << output.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(output.toUtf8()).object();
    const QJsonObject blocks = read["blocks"].toObject();
    EXPECT_EQ(blocks.keys(), QStringList{"HYDRANT"}) << output.toStdString();
    for (const QString& name : blocks.keys()) {
        const QJsonObject block = blocks[name].toObject();
        ASSERT_TRUE(block["library"].isArray()) << name.toStdString() << " is not in " << library.toStdString();
        EXPECT_FALSE(block["library"].toArray().isEmpty()) << name.toStdString();
        EXPECT_EQ(block["drawing"], block["library"]) << name.toStdString() << ": " << output.toStdString();
    }
    int closed = 0;
    for (const QJsonValue& v : read["polylines"].toArray()) {
        const QJsonObject line = v.toObject();
        EXPECT_FALSE(line["repeatsFirst"].toBool()) << QJsonDocument(line).toJson().toStdString();
        if (line["points"].toArray().size() == 4)
            closed += line["closed"].toBool() ? 1 : 0;
    }
    EXPECT_EQ(closed, 2) << "the building and the stairs: " << output.toStdString();
}

// An attribute string too long for the drawing keeps the feature's identity, and the import
// says how many were cut.
TEST_F(GmlExportTest, AnOverlongAttributeStringKeepsItsIdentityAndIsTold)
{
    TVelmarFrm& frm = start(false);
    CoordinateSystemTable systems;
    GmlMenu menu(frm);
    menu.importer().setCoordinateSystems(&systems);
    QByteArray items;
    for (const char* name : {"a", "b", "c", "d"})
        items += QByteArray("<x:") + name + ">" + QByteArray(3500, 'w') + "</x:" + name + ">";
    const QString path = sandbox.root() + "/dlugi.gml";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
               "<gml:description>Ukl.Geod.</gml:description><gml:featureMember><x:A gml:id=\"a1\">" + items +
               "<x:geometria><gml:LineString><gml:posList>5800000 7500000 5800010 7500010</gml:posList>"
               "</gml:LineString></x:geometria></x:A></gml:featureMember></gml:FeatureCollection>");
    file.close();
    const GmlImportResult result = menu.importer().GML_Import(path);
    EXPECT_TRUE(result.drawn) << result.error.toStdString();
    EXPECT_EQ(result.shortenedAttributes, 1);
    EXPECT_TRUE(user.messages().last().contains("skrócono do kodu i identyfikatorów")) << user.messages().last().toStdString();
    ASSERT_TRUE(vkConnect());
    std::unique_ptr<CmEntities> read = ReadDrawing();
    vkDisconnect();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Count(), 1);
    EXPECT_EQ(read->GetEntity(0)->XDataString, "GPt=1;GNt=x;GOn=A");
}

// An imported object whose definition draws by a special command gets it run on its new
// element: the steps of imported stairs are drawn inside their outline.
TEST_F(GmlExportTest, ImportedObjectsOfSpecialCommandsAreFinishedByThem)
{
    TVelmarFrm& frm = start(false);
    ASSERT_GE(withUserCommand(frm.definitionTable(), QStringLiteral("Schody"), QStringLiteral("$SCHODYP(0.3)")), 0);
    GmlImport importer(frm);
    const ImportRuleSet rules = importer.ImportRules();
    ASSERT_EQ(rules.specialCommandCodes.size(), 1);

    CmEntities model;
    auto& outline = model.Add<CmPolylineEntity>();
    outline.Layer = "BUDYNKI";
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 1.5}, {0.0, 1.5}})
        outline.AddVertex(E0 + x, N0 + y, 0);
    outline.Closed = true;
    outline.XDataString = "KOD=" + rules.specialCommandCodes.front() + ";";
    auto& other = model.Add<CmPolylineEntity>(); // of a code without a special command
    other.XDataString = "KOD=XX1;";
    other.AddVertex(E0, N0 + 10, 0);
    other.AddVertex(E0 + 10, N0 + 10, 0);
    ASSERT_TRUE(vkConnect());
    EXPECT_EQ(DrawModel(model), 0);
    const int drawn = drawing->modelSpace().count();
    const ImportFinishing finishing{rules.specialCommandCodes, rules.specialCommandKeys, rules.upperSlopeStyle,
                                    rules.lowerSlopeStyle, 2, true};
    const ImportFinishResult result = FinishImportedObjects(frm, model, finishing);
    vkDisconnect();
    EXPECT_EQ(result.specialObjects, 1);
    int steps = 0;
    for (int i = drawn; i < drawing->modelSpace().count(); ++i) {
        const cadhost::Entity& e = drawing->modelSpace().at(i);
        if (e.kind() != cadhost::EntityKind::Line)
            continue;
        ++steps;
        for (const cadhost::Point3& end : {e.data<cadhost::LineData>().start, e.data<cadhost::LineData>().end}) {
            EXPECT_GE(end.x, E0 - 1e-6);
            EXPECT_LE(end.x, E0 + 3 + 1e-6);
            EXPECT_GE(end.y, N0 - 1e-6);
            EXPECT_LE(end.y, N0 + 1.5 + 1e-6);
        }
    }
    EXPECT_GE(steps, 4) << "steps of 0.3 across the outline";
    EXPECT_TRUE(vkLastElementHandle.isEmpty());
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

// With the layers' colours on, the AutoCAD family gets the imported layers in the colours of
// their elements, which are drawn by layer; a layer the CAD refuses ends the import, and what
// the import had made is taken back.
TEST_F(GmlExportTest, ColourByLayerMakesTheLayersAndARefusalIsTakenBack)
{
    TVelmarFrm& frm = start(false);
    drawBuildingHydrantAndPipe(frm);
    // The colours each layer's elements were drawn in.
    QMap<QString, QSet<int>> drawnColours;
    for (int i = 0; i < drawing->modelSpace().count(); ++i)
        drawnColours[drawing->modelSpace().at(i).layer].insert(drawing->modelSpace().at(i).color);
    CoordinateSystemTable systems;
    GmlMenu menu(frm);
    const QString path = exportThroughMenu(frm, menu, systems);
    ASSERT_FALSE(path.isEmpty());

    frm.options()->CheckBoxAcColorByLayer->setChecked(true);
    drawing = acad->documents().add();
    const GmlImportResult result = menu.importer().GML_Import(path);
    ASSERT_TRUE(result.drawn) << result.error.toStdString();
    const cadhost::Block& space = drawing->modelSpace();
    ASSERT_GE(space.count(), 3);
    for (int i = 0; i < space.count(); ++i) {
        const cadhost::Entity& e = space.at(i);
        SCOPED_TRACE(e.layer.toStdString());
        EXPECT_EQ(e.color, cadhost::Colors::ByLayer);
        ASSERT_TRUE(drawnColours.contains(e.layer));
        const cadhost::Layer* layer = drawing->layers().find(e.layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(drawnColours[e.layer].contains(layer->color)) << layer->color;
    }

    // The pipe's layer gets a name no AutoCAD layer may have.
    DefinitionTable& table = frm.definitionTable();
    const int pipe = definitionRow(table, QStringLiteral("Przewód wodociągowy"));
    ASSERT_GE(pipe, 0);
    for (const char* column : {"warstwa", "nazwa warstwy"})
        table.SetCell(QString::fromUtf8(column), pipe, QStringLiteral("WODA*ZŁA"));
    drawing = acad->documents().add();
    QStringList layersBefore;
    for (const cadhost::Layer& l : drawing->layers())
        layersBefore << l.name;
    const GmlImportResult refused = menu.importer().GML_Import(path);
    EXPECT_FALSE(refused.drawn);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_TRUE(user.messages().last().contains("Nie wykonano z powodu błędu.")) << user.messages().last().toStdString();
    QStringList layersAfter;
    for (const cadhost::Layer& l : drawing->layers())
        layersAfter << l.name;
    EXPECT_EQ(layersAfter, layersBefore);
    EXPECT_EQ(drawing->modelSpace().count(), 0);
    frm.setGmlCommands(nullptr);
}

// In the AutoCAD family an object of a definition drawn as a multi-line comes back as one, on
// its layer, and the rest of the drawing as it was.
TEST_F(GmlExportTest, AMultiLineDefinitionsObjectComesBackAsAMultiLine)
{
    TVelmarFrm& frm = start(false);
    drawBuildingHydrantAndPipe(frm);
    const QMap<QString, int> layers = drawingLayers();
    QString pipeLayer;
    for (int i = 0; i < drawing->modelSpace().count(); ++i)
        if (drawing->modelSpace().at(i).kind() == cadhost::EntityKind::LwPolyline &&
            !drawing->modelSpace().at(i).data<cadhost::PolylineData>().closed)
            pipeLayer = drawing->modelSpace().at(i).layer;
    ASSERT_FALSE(pipeLayer.isEmpty());
    CoordinateSystemTable systems;
    GmlMenu menu(frm);
    const QString path = exportThroughMenu(frm, menu, systems);
    ASSERT_FALSE(path.isEmpty());

    DefinitionTable& table = frm.definitionTable();
    const int pipe = withUserCommand(table, QStringLiteral("Przewód wodociągowy"), QStringLiteral("$CADMLINE"));
    ASSERT_GE(pipe, 0);
    table.SetCell(QStringLiteral("styl linii"), pipe, QStringLiteral("STANDARD"));
    drawing = acad->documents().add();
    const GmlImportResult result = menu.importer().GML_Import(path);
    ASSERT_TRUE(result.drawn) << result.error.toStdString();
    EXPECT_EQ(result.notDrawn, 0);
    EXPECT_EQ(drawingLayers(), layers);
    QStringList multiLines;
    for (int i = 0; i < drawing->modelSpace().count(); ++i)
        if (drawing->modelSpace().at(i).kind() == cadhost::EntityKind::MLine)
            multiLines << drawing->modelSpace().at(i).layer;
    EXPECT_EQ(multiLines, QStringList{pipeLayer});
    frm.setGmlCommands(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, GmlRoundTrip,
                         ::testing::Values(ImportCad{"AutoCAD", false, ""}, ImportCad{"CONNECT", true, ""},
                                           ImportCad{"V8_811", true, "08.11.09.578"},
                                           ImportCad{"V8_804", true, "08.04.01.11"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of values out of range, imported into either CAD family: the features and labels made
// of them are counted as left out, and the drawing holds nothing but finite numbers as ezdxf
// reads its file.
TEST_P(GmlRoundTrip, ValuesOutOfRangeAreLeftOutCountedAndNothingInfiniteIsDrawn)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const ImportCad cad = GetParam();
    TVelmarFrm& frm = start(cad.microStation, QString::fromLatin1(cad.version));
    CoordinateSystemTable systems;
    GmlMenu menu(frm);
    menu.importer().setCoordinateSystems(&systems);
    const GmlImportResult result = menu.importer().GML_Import(QStringLiteral(VELMAR_FIXTURES_DIR "/gml/hostile.gml"));
    ASSERT_TRUE(result.drawn) << result.error.toStdString();
    EXPECT_EQ(result.notDrawn, 0);
    // A line, an arc and a symbol with one label; five features, a rotation and four labels out.
    EXPECT_TRUE(lastPrompt().contains("Zakończono. Wczytano obiektów: 3, rozpoznano: 0, pominięto: 10."))
        << lastPrompt().toStdString();
    const QString saved = sandbox.root() + "/wrogi.dxf";
    ASSERT_TRUE(cadhost::saveDxf(*drawing, saved).ok);
    QString output;
    ASSERT_EQ(runOracle(QStringLiteral("exchange/finite_oracle.py"), {saved}, &output), 0) << output.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(output.toUtf8()).object();
    EXPECT_EQ(read["nonFinite"].toArray(), QJsonArray()) << output.toStdString();
    int entities = 0;
    const QJsonObject kinds = read["entities"].toObject();
    for (const QString& kind : kinds.keys())
        entities += kinds[kind].toInt();
    EXPECT_EQ(entities, 4) << output.toStdString();
    EXPECT_EQ(kinds["ARC"].toInt(), 1) << output.toStdString();
}

// What the model writers leave: a slope's hachure between the top and the foot its attributes
// name, and a supply line's style scaled by its diameter.
TEST_F(GmlExportTest, ImportedSlopesAndSupplyLinesAreFinished)
{
    {
        TVelmarFrm& frm = start(true);
        CmEntities model;
        auto& slope = model.Add<CmPolylineEntity>();
        slope.Layer = "SKARPY";
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 1.0}, {0.0, 1.0}})
            slope.AddVertex(E0 + x, N0 + y, 0);
        slope.Closed = true;
        // The file's coordinates in the geodetic order: northing first.
        slope.XDataString = QStringLiteral("KOD=BUBZ02;koniecGorySkarpy=%1 %2;poczatekGorySkarpy=%1 %3")
                                .arg(N0, 0, 'f', 0)
                                .arg(E0, 0, 'f', 0)
                                .arg(E0 + 40, 0, 'f', 0);
        auto& unnamed = model.Add<CmPolylineEntity>(); // a slope without its ends: no hachure
        unnamed.XDataString = "KOD=BUBZ01;";
        unnamed.AddVertex(E0, N0 + 50, 0);
        unnamed.AddVertex(E0 + 10, N0 + 50, 0);
        auto& pipe = model.Add<CmPolylineEntity>();
        pipe.XDataString = "KOD=SUP;srednica=200;";
        pipe.AddVertex(E0, N0 + 20, 0);
        pipe.AddVertex(E0 + 30, N0 + 20, 0);
        auto& thin = model.Add<CmPolylineEntity>();
        thin.XDataString = "KOD=SUP;srednica=brak;";
        thin.AddVertex(E0, N0 + 30, 0);
        thin.AddVertex(E0 + 30, N0 + 30, 0);
        ASSERT_TRUE(vkConnect());
        DrawModel(model);
        // The sample drawing has no supply line style: the lines are drawn without it, as the
        // finishing reads the style from the model.
        pipe.LineStyle = "SUP";
        thin.LineStyle = "SUP";
        const int drawn = drawing->modelSpace().count();

        ImportFinishing finishing;
        finishing.upperSlopeStyle = "LA=SKARPY_GORA;CO=3;LW=1";
        finishing.lowerSlopeStyle = "LA=SKARPY_DOL;CO=4;LW=0";
        finishing.geodeticOrder = true;
        const ImportFinishResult result = FinishImportedObjects(frm, model, finishing);
        vkDisconnect();
        EXPECT_EQ(result.hachures, 1);
        EXPECT_EQ(result.specialObjects, 0);
        EXPECT_GT(drawing->modelSpace().count(), drawn + 10);
        const cadhost::Entity& stroke = drawing->modelSpace().at(drawn);
        EXPECT_EQ(stroke.layer, "SKARPY_GORA");
        EXPECT_EQ(result.scaledLines, 1);
        EXPECT_TRUE(commands().contains("change linestyle scale 0.200;xy=0,0;choose none"))
            << commands().join(" | ").toStdString();
        EXPECT_FALSE(vkBatchMode);
    }
}

} // namespace
