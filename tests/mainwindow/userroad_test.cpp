// The road of a new user in each CAD, with the keyboard and the mouse on the program's window
// and the person at the CAD scripted: the program starts and loads the sample, the search finds
// by Enter, a dotted boundary, a red cable and a symbol are drawn as the sample defines them,
// the element pop-up draws otherwise and imports, a scale typed in the options sets the next
// text's height, and "Koniec" ends the program and the CAD without losing the drawing, which
// opens again with everything in it.

#include "tests/mainwindow/mainwindowfixture.h"

#include "app/embeddedcad.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/window/acadwindow.h"
#include "cadhost/window/palette.h"
#include "cadhost/window/ustnwindow.h"
#include "common/paramstring.h"
#include "common/pointerform.h"
#include "common/valedit.h"
#include "exchange/exchangemenu.h"
#include "mainwindow/configoptions.h"
#include "platform/codepage.h"
#include "tests/cadbridge/windowscript.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <optional>

namespace {

enum class RoadCad { AutoCad, Connect, V8, V7 };

std::string RoadCadName(const ::testing::TestParamInfo<RoadCad>& info)
{
    switch (info.param) {
    case RoadCad::AutoCad: return "AutoCad";
    case RoadCad::Connect: return "Connect";
    case RoadCad::V8: return "V8";
    case RoadCad::V7: return "V7";
    }
    return "Unknown";
}

class UserRoadTest : public MainWindowTest, public ::testing::WithParamInterface<RoadCad>
{
protected:
    bool microStation() const { return GetParam() != RoadCad::AutoCad; }
    QString cadName() const { return QString::fromStdString(RoadCadName({GetParam(), 0})); }

    // The CAD as the program's start plays it, and the program's window started beside it.
    TVelmarFrm& start()
    {
        QStringList arguments;
        switch (GetParam()) {
        case RoadCad::AutoCad:
            startAcad();
            arguments = {"/cad:12"};
            break;
        case RoadCad::Connect:
            startUstn(cadhost::ustn::UstnIdentity::connect());
            arguments = {"/cad:2"};
            break;
        case RoadCad::V8:
            startUstn(cadhost::ustn::UstnIdentity::v8("08.09.04.88"));
            arguments = {"USTNXM"};
            break;
        case RoadCad::V7:
            startUstn(cadhost::ustn::UstnIdentity::v7());
            arguments = {"USTN7"};
            break;
        }
        if (ustn)
            OpenUsersDesignFile(*ustn);
        TVelmarFrm& frm = makeWindow(arguments, "Mapa zasadnicza 500.cfg");
        CloseCadWithProgram(frm, cadWindow(), [this] { ++quits; });
        frm.FormShow();
        EXPECT_FALSE(frm.program().StartupAborted);
        frm.show();
        cadWindow().show();
        QCoreApplication::processEvents();
        return frm;
    }
    cadhost::DrawingWindow& cadWindow() const
    {
        if (ustn)
            return ustn->window();
        return acad->window();
    }
    cadhost::Drawing& drawing() const { return ustn ? ustn->drawing() : *acad->activeDrawing(); }

    // V7's tools stay on once they placed their element: the person's reset ends them.
    void personResetsAV7Tool()
    {
        if (GetParam() == RoadCad::V7)
            user.enter();
    }
    // The CAD's turn for the person: a CAD the program does not wait for (MicroStation V7
    // without automation) takes the points once the program has started its command.
    static void personAtTheCad() { QCoreApplication::processEvents(); }
    // The person draws a line of three points and ends it as the CAD wants.
    void personDrawsALine(double y)
    {
        user.point({0, y, 0}).point({20, y, 0}).point({20, y + 10, 0});
        // V7 is not waited for: the person's reset ends the line and the next one the
        // command, as in the CAD itself.
        if (GetParam() == RoadCad::V7)
            user.enter().enter();
        else
            microStation() ? user.escape() : user.enter();
    }
    // The entities made since `before`, in order.
    std::vector<const cadhost::Entity*> madeSince(int before) const
    {
        std::vector<const cadhost::Entity*> made;
        const cadhost::Block& space = drawing().modelSpace();
        for (int i = before; i < space.count(); ++i)
            made.push_back(&space.at(i));
        return made;
    }
    const cadhost::Entity* lastMade(int before) const
    {
        const auto made = madeSince(before);
        return made.empty() ? nullptr : made.back();
    }
    // What the CAD's window paints the entity with.
    QColor paintedColour(const cadhost::Entity& e) const
    {
        int index = e.color;
        if (index == cadhost::Colors::ByLayer) {
            const cadhost::Layer* layer = drawing().layers().find(e.layer);
            index = layer ? layer->color : 7;
        }
        return cadhost::indexColor(index, cadWindow().view()->colorTable());
    }
    // The dashes of the entity's line type (its layer's when by layer); empty when continuous.
    std::vector<double> dashes(const cadhost::Entity& e) const
    {
        QString name = e.linetype;
        if (name.compare("ByLayer", Qt::CaseInsensitive) == 0) {
            const cadhost::Layer* layer = drawing().layers().find(e.layer);
            name = layer ? layer->linetype : QString();
        }
        const cadhost::Linetype* type = drawing().linetypes().find(name);
        return type ? type->pattern : std::vector<double>{};
    }
    void picture(QWidget& window, const QString& step)
    {
        // The person looks at the whole drawing first, as the CAD's own command shows it.
        if (&window == &cadWindow()) {
            if (ustn)
                ustn->keyin(QStringLiteral("fit view extended"));
            else
                acad->typeFromOutside(QStringLiteral("_ZOOM _E\r"));
        }
        QCoreApplication::processEvents();
        savePicture(window, QStringLiteral("road-%1-%2").arg(cadName().toLower(), step));
    }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << "asked: " << user.prompts().join(" | ").toStdString()
                          << "\nsaid: " << user.messages().join(" | ").toStdString();
        MainWindowTest::TearDown();
    }

    int quits = 0;
};

TEST_P(UserRoadTest, FromTheStartToTheSavedDrawing)
{
    // The AutoCAD family has not the sample's line types yet: the person lets the program copy
    // them where the CAD looks.
    if (!microStation())
        dialogs.answerMessage(mrYes);
    TVelmarFrm& frm = start();
    EXPECT_TRUE(frm.configurationFiles().ConfigurationLoaded());
    picture(frm, "started");
    // "Narzędzia" offers what this CAD has.
    QMenu* tools = frm.findChild<QMenu*>("Narzdzia1");
    ASSERT_NE(tools, nullptr);
    emit tools->aboutToShow();
    EXPECT_EQ(frm.findChild<QMenu*>("Skalujstylelinii1")->menuAction()->isEnabled(), microStation());
    int before = drawing().modelSpace().count();

    // A dotted boundary, found by Enter in the search box.
    searchCatalogue(frm, "granica zieleni");
    ASSERT_NE(frm.CBe2->currentItem(), nullptr);
    EXPECT_EQ(frm.CBe2->currentItem()->text(), "Granica zieleni");
    personDrawsALine(0);
    clickCatalogueElement(frm, "Granica zieleni");
    EXPECT_EQ(user.pending(), 0);
    const cadhost::Entity* boundary = lastMade(before);
    ASSERT_NE(boundary, nullptr) << "the boundary was not drawn";
    EXPECT_FALSE(dashes(*boundary).empty()) << "drawn continuous: " << boundary->linetype.toStdString();
    // V7's levels are numbered; the others take the sample's names.
    EXPECT_EQ(boundary->layer, GetParam() == RoadCad::V7 ? "10" : "ROSLINNOSC");
    picture(cadWindow(), "boundary");

    // A red cable, painted red by the CAD.
    before = drawing().modelSpace().count();
    searchCatalogue(frm, "kabel elektroenergetyczny");
    personDrawsALine(30);
    clickCatalogueElement(frm, "Kabel elektroenergetyczny");
    const cadhost::Entity* cable = lastMade(before);
    ASSERT_NE(cable, nullptr) << "the cable was not drawn";
    EXPECT_EQ(paintedColour(*cable), QColor(255, 0, 0)) << "colour " << cable->color;
    EXPECT_EQ(cable->layer, GetParam() == RoadCad::V7 ? "25" : "SIEC_ENE");
    picture(cadWindow(), "cable");

    // A symbol from the configuration's library.
    before = drawing().modelSpace().count();
    searchCatalogue(frm, "hydrant");
    user.point({50, 50, 0});
    personResetsAV7Tool();
    clickCatalogueElement(frm, "Hydrant");
    EXPECT_EQ(user.pending(), 0);
    const cadhost::Entity* hydrant = lastMade(before);
    ASSERT_NE(hydrant, nullptr) << "the symbol was not placed";
    ASSERT_EQ(hydrant->kind(), cadhost::EntityKind::Insert);
    EXPECT_EQ(hydrant->data<cadhost::InsertData>().block.toUpper(), "HYDRANT");
    picture(cadWindow(), "symbol");

    // The element pop-up on the cable: drawn once as a circle, then its elements imported.
    searchCatalogue(frm, "kabel elektroenergetyczny");
    const auto popUp = [&]() -> QMenu* {
        const QList<QListWidgetItem*> found = frm.LVe3->findItems("Kabel elektroenergetyczny", Qt::MatchExactly);
        return openElementPopUp(frm, found.size() == 1 ? found.first() : nullptr);
    };
    QMenu* menu = popUp();
    ASSERT_NE(menu, nullptr);
    picture(*menu, "popup");
    menu->hide();
    before = drawing().modelSpace().count();
    user.point({80, 80, 0}).point({85, 80, 0});
    personResetsAV7Tool();
    frm.findChild<QAction*>("MenuItemKreslJakoOkrag")->trigger();
    personAtTheCad();
    EXPECT_EQ(user.pending(), 0);
    const cadhost::Entity* circle = lastMade(before);
    ASSERT_NE(circle, nullptr) << "the circle was not drawn";
    EXPECT_EQ(circle->kind(), cadhost::EntityKind::Circle);
    EXPECT_EQ(paintedColour(*circle), QColor(255, 0, 0));

    ASSERT_NE(popUp(), nullptr);
    frm.PopupMenuObj->hide();
    WindowScript importWindow;
    importWindow.expect("ElemImportFrm", [&](QDialog& window) {
        // A tool window, kept above the main window.
        EXPECT_NE(qobject_cast<TPointerform*>(&window), nullptr);
        EXPECT_EQ(window.parentWidget(), &frm);
        picture(window, "import");
        window.reject();
    });
    // MicroStation locates by a data point; the AutoCAD family picks the entity.
    if (microStation())
        user.point({10, 30, 0});
    else
        user.pick(cable->handle, {10, 30, 0});
    QAction* import = frm.findChild<QAction*>("MenuItemImportElements");
    ASSERT_TRUE(import->isEnabled());
    import->trigger();
    personAtTheCad();
    EXPECT_TRUE(importWindow.problems().isEmpty()) << importWindow.problems().join('\n').toStdString();
    EXPECT_EQ(user.pending(), 0);

    // The scale typed in the options: the next street name is as high as that scale wants
    // (3.0 mm at 1:500, 3.5 mm at 1:1000, in metres of the map).
    const auto streetName = [&]() -> double {
        const int from = drawing().modelSpace().count();
        searchCatalogue(frm, "nazwa ulicy");
        user.point({0, 100, 0});
        // The AutoCAD family's TEXT takes the height and angle it offers and the text typed;
        // MicroStation places the text it was given until the reset.
        if (microStation())
            user.escape();
        else
            user.enter().enter().type("ul. Długa").enter();
        clickCatalogueElement(frm, "Nazwa ulicy");
        EXPECT_EQ(user.pending(), 0);
        const cadhost::Entity* text = lastMade(from);
        if (!text || !text->textData()) {
            ADD_FAILURE() << "no text was placed";
            return 0;
        }
        return text->textData()->height;
    };
    EXPECT_NEAR(streetName(), 1.5, 1e-9);
    frm.PageControl1->setCurrentWidget(frm.TabSheetOpcje);
    TValEdit* scale = frm.options()->ValEditDefScale;
    scale->setFocus();
    scale->selectAll();
    QTest::keyClicks(scale, "1000");
    picture(frm, "scale");
    frm.PageControl1->setCurrentWidget(frm.TabSheetKreslenie);
    EXPECT_NEAR(streetName(), 3.5, 1e-9);

    // "Koniec": the changed configuration is offered for saving (not now), then the CAD
    // closes with the program and keeps the drawing.
    const int drawn = drawing().modelSpace().count();
    QString savedAs = drawing().fullName();
    WindowScript closing;
    if (!microStation()) {
        closing.expect("CadSaveChanges", [this](QDialog& question) {
            picture(question, "save-question");
            clickButton(question, "Yes");
        });
        savedAs = sandbox.root() + "/mapa.dwg";
        closing.expect("CadSaveAs", [&](QDialog& window) {
            auto& files = static_cast<QFileDialog&>(window);
            files.selectFile(savedAs);
            window.accept(); // as the dialog's own button does
        });
    }
    dialogs.answerMessage(mrNo);
    QAction* quit = frm.findChild<QAction*>("Koniec1");
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closing.problems().isEmpty()) << closing.problems().join('\n').toStdString();
    EXPECT_EQ(quits, 1) << "the program did not end";
    EXPECT_FALSE(cadWindow().isVisible());

    ASSERT_FALSE(savedAs.isEmpty());
    cadhost::DxfResult read;
    const auto again = cadhost::openDxf(savedAs, &read);
    ASSERT_TRUE(again) << read.message.toStdString();
    EXPECT_EQ(again->modelSpace().count(), drawn);
    int inserts = 0;
    for (int i = 0; i < again->modelSpace().count(); ++i)
        inserts += again->modelSpace().at(i).kind() == cadhost::EntityKind::Insert ? 1 : 0;
    EXPECT_EQ(inserts, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryCad, UserRoadTest,
                         ::testing::Values(RoadCad::AutoCad, RoadCad::Connect, RoadCad::V8,
                                           RoadCad::V7),
                         RoadCadName);

} // namespace

namespace {

class UserRoadOpenTest : public UserRoadTest
{
};

// A drawing opened with "Plik" › "Otwórz..." takes the place of the CAD's untitled start-up
// drawing, which the program only set up: "Koniec" asks about the opened drawing alone and
// saves it to its own file.
TEST_P(UserRoadOpenTest, TheOpenedDrawingReplacesTheUntouchedStartDrawing)
{
    dialogs.answerMessage(mrYes); // the sample's line types copied where the CAD looks
    TVelmarFrm& frm = start();
    ASSERT_EQ(acad->documents().count(), 1);
    EXPECT_EQ(drawing().name(), "Rysunek1.dwg");

    cadhost::Drawing old;
    old.add(cadhost::Entity::line({0, 0, 0}, {10, 0, 0}));
    const QString file = sandbox.root() + "/stary.dwg";
    ASSERT_TRUE(cadhost::saveDxf(old, file).ok);
    dialogs.answerFile({file});
    chooseMenuItem(frm, {"Plik", "Otwórz..."});
    ASSERT_EQ(acad->documents().count(), 1);
    EXPECT_EQ(drawing().name(), "stary.dwg");

    acad->typeFromOutside("_LINE 0,0 50,50 \r");
    ASSERT_TRUE(drawing().isModified());
    QString asked;
    WindowScript closing;
    closing.expect("CadSaveChanges", [&](QDialog& question) {
        asked = question.findChild<QLabel*>("qt_msgbox_label")->text();
        clickButton(question, "Yes");
    });
    dialogs.answerMessage(mrNo);
    chooseMenuItem(frm, {"Plik", "Koniec"});
    QCoreApplication::processEvents();
    EXPECT_TRUE(closing.problems().isEmpty()) << closing.problems().join('\n').toStdString();
    EXPECT_EQ(asked, "Zapisać zmiany w stary.dwg?");
    EXPECT_EQ(quits, 1) << "the program did not end";
    cadhost::DxfResult read;
    const auto again = cadhost::openDxf(file, &read);
    ASSERT_TRUE(again) << read.message.toStdString();
    EXPECT_EQ(again->modelSpace().count(), 2);
}

INSTANTIATE_TEST_SUITE_P(AutoCadFamily, UserRoadOpenTest, ::testing::Values(RoadCad::AutoCad), RoadCadName);

} // namespace

namespace {

class UserRoadEwMapaTest : public UserRoadTest
{
};

// A building, a tree and a parcel boundary drawn from the catalogue with the sample as it ships,
// then "Eksport" › "EwMapa": each element is in the file under its EwMapa layer.
TEST_P(UserRoadEwMapaTest, TheSamplesDrawingExportsToEwMapa)
{
    if (!microStation())
        dialogs.answerMessage(mrYes);
    TVelmarFrm& frm = start();
    ExchangeMenu exchange(frm);
    frm.setExchangeCommands(&exchange);

    searchCatalogue(frm, "obrys budynku mieszkalnego");
    user.point({10, 10, 0}).point({30, 10, 0}).point({30, 30, 0}).point({10, 30, 0});
    microStation() ? user.point({10, 10, 0}) : user.type("_C");
    clickCatalogueElement(frm, "Obrys budynku mieszkalnego");
    searchCatalogue(frm, "drzewo li");
    user.point({50, 50, 0});
    clickCatalogueElement(frm, "Drzewo liściaste");
    searchCatalogue(frm, "ewidencyjnej");
    personDrawsALine(100);
    clickCatalogueElement(frm, "Granica działki ewidencyjnej");
    EXPECT_EQ(user.pending(), 0);

    const QStringList lines = exportedEwMapaLines(frm);
    ASSERT_FALSE(lines.isEmpty());
    const auto block = [&](const QString& key) {
        QStringList records;
        for (qsizetype i = lines.indexOf(key) + 1; i > 0 && i < lines.size() && !lines[i].startsWith("*"); ++i)
            records << lines[i];
        return records;
    };
    const QStringList building = block("BUDYNKI 151");
    ASSERT_EQ(building.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(building[0].startsWith("1 3 20  1.00000000000000E+0001  1.00000000000000E+0001  "
                                       "1.00000000000000E+0001  3.00000000000000E+0001 0 1 _"))
        << building[0].toStdString();
    const QStringList tree = block("ROSLINNOSC 249");
    ASSERT_EQ(tree.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(tree[0].startsWith("1 8  5.00000000000000E+0001  5.00000000000000E+0001 ")) << tree[0].toStdString();
    EXPECT_TRUE(tree[0].endsWith(QStringLiteral("\"\u0163DRZEWO_LISCIASTE\" _"))) << tree[0].toStdString();
    const QStringList parcel = block("DZIALKI 151");
    EXPECT_EQ(parcel.size(), 2) << lines.join('\n').toStdString();
    frm.setExchangeCommands(nullptr);
}

INSTANTIATE_TEST_SUITE_P(NamedLayers, UserRoadEwMapaTest, ::testing::Values(RoadCad::AutoCad, RoadCad::Connect),
                         RoadCadName);

} // namespace

namespace {

class UserRoadGmlTest : public UserRoadTest
{
protected:
    QWidget* attributeWindow(TVelmarFrm& frm) const { return dynamic_cast<QWidget*>(frm.attributeWindow()); }
    // The program's attribute string on the element.
    QString attributesOf(const cadhost::Entity& e) const
    {
        const CadOperation link;
        QString xdata;
        vkGetXData(vkElementFromHandle(QString::number(e.handle)), vkXDataAppName, xdata);
        return xdata;
    }
    // "Informacja o elemencie" on the element at that point: the attribute window shows the
    // element's attributes, pictured as that step unless it is empty; the message's text.
    QString informationAbout(TVelmarFrm& frm, cadhost::Point3 at, const QString& step)
    {
        user.point(at);
        dialogs.answerMessage(mrNo); // not another one
        chooseMenuItem(frm, {"Narzędzia", "Informacja o elemencie"});
        EXPECT_EQ(user.pending(), 0);
        if (QWidget* window = attributeWindow(frm); window && window->isVisible() && !step.isEmpty())
            picture(*window, step);
        const MessageRequest* shown = dialogs.last<MessageRequest>();
        return shown ? shown->text : QString();
    }
};

// In MicroStation the road goes on to GML: a building, a height point whose text is chosen just
// after the point, before any reset, a green boundary and a hydrant, each with its attributes;
// then "Eksport" › "GML" writes each object with them.
TEST_P(UserRoadGmlTest, EveryElementLeavesInTheGmlExportWithItsAttributes)
{
    TVelmarFrm& frm = start();
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"), sandbox.programFolder() + "/proj.txt"));
    // In the zone 7 of the 2000 system, which the export names.
    const double E = 7500000, N = 5800000;

    searchCatalogue(frm, "obrys budynku mieszkalnego");
    for (const auto& c : {std::pair{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}})
        user.point({E + c.first, N + c.second, 0});
    int before = drawing().modelSpace().count();
    clickCatalogueElement(frm, "Obrys budynku mieszkalnego");
    EXPECT_EQ(user.pending(), 0);
    const cadhost::Entity* building = lastMade(before);
    ASSERT_NE(building, nullptr) << "the building was not drawn";
    EXPECT_EQ(::GetParam(attributesOf(*building), "KOD"), "BM1");

    // The height text chosen as soon as the point is given: the point keeps its own code and
    // attributes, the text is placed after it.
    searchCatalogue(frm, "punkt wysoko");
    before = drawing().modelSpace().count();
    QMetaObject::Connection placed = QObject::connect(&drawing(), &cadhost::Drawing::entityAdded, &frm, [&] {
        QObject::disconnect(placed);
        clickCatalogueElement(frm, "Wysokość terenu");
    });
    user.point({E + 50, N + 50, 0});
    user.point({E + 51, N + 51, 0}).type("101.25").escape();
    clickCatalogueElement(frm, "Punkt wysokościowy");
    QObject::disconnect(placed);
    EXPECT_EQ(user.pending(), 0);
    const auto made = madeSince(before);
    ASSERT_EQ(made.size(), 2u) << "the point and its text";
    ASSERT_EQ(made[0]->kind(), cadhost::EntityKind::Insert);
    const QString point = attributesOf(*made[0]);
    EXPECT_EQ(::GetParam(point, "KOD"), "TW1") << point.toStdString();
    EXPECT_TRUE(point.contains("wysokosc=")) << point.toStdString();
    ASSERT_NE(made[1]->textData(), nullptr);
    EXPECT_EQ(made[1]->textData()->text, "101.25");

    searchCatalogue(frm, "granica zieleni");
    before = drawing().modelSpace().count();
    user.point({E + 0, N + 80, 0}).point({E + 40, N + 80, 0}).point({E + 40, N + 90, 0}).escape();
    clickCatalogueElement(frm, "Granica zieleni");
    const cadhost::Entity* green = lastMade(before);
    ASSERT_NE(green, nullptr) << "the boundary was not drawn";
    EXPECT_EQ(::GetParam(attributesOf(*green), "KOD"), "ZZ1");

    searchCatalogue(frm, "hydrant");
    before = drawing().modelSpace().count();
    user.point({E + 70, N + 20, 0});
    clickCatalogueElement(frm, "Hydrant");
    EXPECT_EQ(user.pending(), 0);
    const cadhost::Entity* hydrant = lastMade(before);
    ASSERT_NE(hydrant, nullptr) << "the hydrant was not placed";
    EXPECT_FALSE(::GetParam(attributesOf(*hydrant), "KOD").isEmpty());
    picture(cadWindow(), "gml-drawing");

    // Each element shown with its attributes, and known as its definition.
    const struct
    {
        cadhost::Point3 at;
        const char* definition;
        const char* step;
    } shown[] = {{{E + 20, N + 10, 0}, "Obrys budynku mieszkalnego", "gml-building"},
                 {{E + 50, N + 50, 0}, "Punkt wysokościowy", "gml-height-point"},
                 {{E + 51.2, N + 51.2, 0}, "Wysokość terenu", ""}, // a text has no attributes
                 {{E + 20, N + 80, 0}, "Granica zieleni", "gml-green-boundary"},
                 {{E + 70, N + 20, 0}, "Hydrant", "gml-hydrant"}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.definition);
        const QString info = informationAbout(frm, s.at, s.step);
        EXPECT_TRUE(info.contains(QString("\r") + s.definition + "\r")) << info.toStdString();
    }

    const QString path = sandbox.root() + "/mapa.gml";
    WindowScript window;
    window.expect("GML_ExportFrm", [&](QDialog& options) {
        picture(options, "gml-export");
        dialogs.answerFile({path});
        clickButton(options, "BtnOK");
    });
    chooseMenuItem(frm, {"Plik", "Eksport", "GML"});
    EXPECT_TRUE(window.problems().isEmpty()) << window.problems().join('\n').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no GML written";
    const QString gml = QString::fromUtf8(file.readAll());
    for (const char* object : {"<egb:EGB_Budynek", "<bdz:OT_PunktWysokosciowy", "<bdz:OT_GranicaRoslinnosci",
                               "<ges:GES_UrzadzenieTechniczne"})
        EXPECT_EQ(gml.count(object), 1) << object << "\n" << gml.toStdString();
    EXPECT_TRUE(gml.contains(">punktWysokosciowyTerenowy<")) << gml.toStdString();
    EXPECT_TRUE(gml.contains(">hydrant<")) << gml.toStdString();
}

INSTANTIATE_TEST_SUITE_P(MicroStation, UserRoadGmlTest, ::testing::Values(RoadCad::Connect, RoadCad::V8),
                         RoadCadName);

} // namespace
