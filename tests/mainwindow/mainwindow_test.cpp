// The main window as a user drives it with the keyboard and the mouse, against the embedded CAD
// and the sample configuration: the search, the catalogue lists, the history, the options and
// what they switch, the band around CAD work, and the options kept across a restart.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/entities/grouping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/appinifile.h"
#include "common/paths.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "common/valedit.h"
#include "definitions/conversion/schemafile.h"
#include "definitions/conversion/targetpath.h"
#include "mainwindow/elemimportfrm.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/seltextfrm.h"
#include "platform/profilefile.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/definitions/definitionfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The rows activated to be drawn (mode 0), in order.
QList<int> drawnRows(const RecordingActivation& engine)
{
    QList<int> drawn;
    for (qsizetype i = 0; i < engine.rows.size(); ++i) {
        if (engine.modes[i] == 0)
            drawn.append(engine.rows[i]);
    }
    return drawn;
}

} // namespace

class MainWindowUseTest : public MainWindowTest
{
protected:
    MainWindowUseTest()
    {
        startAcad();
        acad->setSupportPath(supportFolder());
        QDir().mkpath(supportFolder());
        QFile::copy(configsFolder() + "MZ500/AutoCAD/shx/mz500.lin", supportFolder() + "/mz500.lin");
    }
    QString supportFolder() const { return sandbox.root() + "/acad/support"; }

    TVelmarFrm& started(const QString& configName = "Mapa zasadnicza 500.cfg")
    {
        TVelmarFrm& frm = makeWindow({"/cad:12"}, configName);
        frm.FormShow();
        EXPECT_FALSE(frm.program().StartupAborted);
        frm.show();
        QCoreApplication::processEvents();
        return frm;
    }
    // Typed into the search box and Enter, the keys going to the box as a keyboard sends them
    // (its edit gets them from the box).
    void search(TVelmarFrm& frm, const QString& text)
    {
        frm.EditFind->lineEdit()->selectAll();
        QTest::keyClicks(frm.EditFind, text);
        QTest::keyClick(frm.EditFind, Qt::Key_Return);
    }
    void clickElement(TVelmarFrm& frm, int index)
    {
        QListWidgetItem* item = frm.LVe3->item(index);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(frm.LVe3->viewport(), Qt::LeftButton, {}, frm.LVe3->visualItemRect(item).center());
    }
    // The space bar on the focused box, as a user ticks it with the keyboard.
    void click(QCheckBox* box)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }
};

TEST_F(MainWindowUseTest, SearchFindsTheBuildingAndTheClickedElementIsActivatedAndRemembered)
{
    TVelmarFrm& frm = started();
    RecordingActivation engine(frm.definitionTable());
    frm.setActivation(&engine);

    search(frm, "budynek");
    ASSERT_NE(frm.CBe2->currentItem(), nullptr);
    EXPECT_EQ(frm.CBe2->currentItem()->text(), "Budynek mieszkalny");
    ASSERT_EQ(frm.LVe3->count(), 2);
    EXPECT_EQ(frm.LVe3->item(0)->text(), "Obrys budynku mieszkalnego");
    EXPECT_EQ(frm.LVe3->item(1)->text(), "Opis budynku");
    EXPECT_EQ(frm.PageControl1->currentWidget(), frm.TabSheetKreslenie) << "the search hides the tab only meanwhile";
    EXPECT_TRUE(drawnRows(engine).isEmpty()) << "the search draws nothing";
    EXPECT_EQ(frm.EditFind->findText("budynek"), 0) << "a text that found something is offered again";

    clickElement(frm, 0);
    DefinitionTable& table = frm.definitionTable();
    ASSERT_EQ(drawnRows(engine).size(), 1);
    EXPECT_EQ(table.RawCell("opis", drawnRows(engine).first()), "Obrys budynku mieszkalnego");
    EXPECT_EQ(table.ActiveCell("opis"), "Obrys budynku mieszkalnego");
    ASSERT_EQ(frm.MenuHist->actions().size(), 1);
    EXPECT_TRUE(frm.MenuHist->isEnabled());
    const QString caption = frm.MenuHist->actions()[0]->text();
    EXPECT_TRUE(caption.endsWith("Budynek mieszkalny - Obrys budynku mieszkalnego")) << caption.toStdString();
    EXPECT_EQ(frm.MenuHist->actions()[0]->shortcut(), QKeySequence("F8"));

    // Enter again searches on, to the next building; an unknown text says so and keeps the
    // selection.
    QTest::keyClick(frm.EditFind, Qt::Key_Return);
    EXPECT_EQ(frm.CBe2->currentItem()->text(), "Budynek gospodarczy");
    search(frm, "zamek na lodzie");
    EXPECT_EQ(frm.StatusBar2->currentMessage(), "Nie znaleziono elementu");
    EXPECT_EQ(frm.CBe2->currentItem()->text(), "Budynek gospodarczy");

    // The history item draws its element again, however the lists stand.
    clickElement(frm, 1);
    ASSERT_EQ(frm.MenuHist->actions().size(), 2);
    EXPECT_EQ(frm.MenuHist->actions()[1]->shortcut(), QKeySequence("F7"));
    frm.MenuHist->actions()[1]->trigger();
    ASSERT_EQ(drawnRows(engine).size(), 3);
    EXPECT_EQ(drawnRows(engine).last(), drawnRows(engine).first());
    EXPECT_EQ(frm.CBe2->currentItem()->text(), "Budynek mieszkalny");
    EXPECT_EQ(frm.ElementHistory()->size(), 2);

    frm.setActivation(nullptr);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// A category chosen with the keyboard highlights its first object, which a click opens; the
// map scale typed in the options is the map's scale at once.
TEST_F(MainWindowUseTest, TheHighlightedObjectOpensOnAClickAndATypedScaleCountsAtOnce)
{
    TVelmarFrm& frm = started();
    frm.CBe1->setFocus();
    QTest::keyClick(frm.CBe1, Qt::Key_Down);
    ASSERT_EQ(frm.CBe1->currentIndex(), 1);
    ASSERT_EQ(frm.CBe2->currentRow(), 0);
    EXPECT_EQ(frm.LVe3->count(), 0) << "no object was opened yet";
    QTest::mouseClick(frm.CBe2->viewport(), Qt::LeftButton, {},
                      frm.CBe2->visualItemRect(frm.CBe2->item(0)).center());
    EXPECT_GT(frm.LVe3->count(), 0);

    DefinitionState& state = frm.definitionTable().state();
    ASSERT_EQ(state.MapScale, 500.0);
    TValEdit* scale = frm.options()->ValEditDefScale;
    scale->selectAll();
    QTest::keyClicks(scale, "2000");
    EXPECT_EQ(state.MapScale, 2000.0);
    EXPECT_EQ(state.ScaleIndex, 3);

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// The element list's pop-up, opened by the right button on an element, draws that element
// once otherwise and leaves its definition as it was; the "Kreśl" menu has the INFO item too.
TEST_F(MainWindowUseTest, TheElementPopUpDrawsTheElementOtherwise)
{
    TVelmarFrm& frm = started();
    RecordingActivation engine(frm.definitionTable());
    frm.setActivation(&engine);
    search(frm, "budynek");
    ASSERT_GE(frm.LVe3->count(), 1);

    const auto popUp = [&] { return openElementPopUp(frm, frm.LVe3->item(0)); };
    QMenu* menu = popUp();
    ASSERT_NE(menu, nullptr) << "the pop-up opens on the element";
    EXPECT_TRUE(drawnRows(engine).isEmpty()) << "the right button draws nothing";
    savePicture(*menu, "main-window-element-popup");
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << action->text();
    EXPECT_EQ(captions.mid(0, 5), QStringList({"Kreśl", "Kreśl jako", "Kreśl odnośnik",
                                                "Wstaw atrybuty (rozpoznawanie powierzchni)", "Importuj elementy"}));
    menu->hide();

    DefinitionTable& table = frm.definitionTable();
    const int row = frm.catalogue().elements()[0].row;
    const QString type = table.RawCell("typ", row);
    frm.findChild<QAction*>("MenuItemKreslJakoLinia")->trigger();
    ASSERT_EQ(drawnRows(engine), QList<int>{row});
    EXPECT_EQ(table.ActiveCell("typ"), "Line");
    EXPECT_EQ(table.RawCell("typ", row), type);

    ASSERT_NE(popUp(), nullptr);
    frm.PopupMenuObj->hide();
    QAction* info = frm.findChild<QAction*>("MenuItemInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isEnabled());
    EXPECT_TRUE(frm.findChild<QMenu*>("Kresl1")->actions().contains(info));
    info->trigger();
    ASSERT_EQ(drawnRows(engine).size(), 2);
    EXPECT_EQ(table.ActiveCell("nazwa symbolu"), "INFO");
    EXPECT_EQ(table.RawCell("typ", row), type);

    frm.setActivation(nullptr);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// The window's own engine: the element clicked in the list makes its layer and text settings

// "Importuj elementy" of the element's pop-up: the person picks a line in the CAD, keeps layer
// and colour ticked, imports, and keeps the changes; every line of that layer and colour takes
// the element's layer, and the operation is appended to the schema file.
TEST_F(MainWindowUseTest, ImportingElementsConvertsThePickedKindAndAppendsTheSchema)
{
    TVelmarFrm& frm = started();
    cadhost::Drawing& drawing = *acad->activeDrawing();
    cadhost::Layer source;
    source.name = "ZRODLO";
    drawing.addLayer(source);
    std::vector<cadhost::Handle> same;
    for (int i = 0; i < 3; ++i) {
        cadhost::Entity line = cadhost::Entity::line({0, double(i), 0}, {10, double(i), 0});
        line.layer = "ZRODLO";
        line.color = 1;
        same.push_back(drawing.add(line));
    }
    cadhost::Entity other = cadhost::Entity::line({0, 9, 0}, {10, 9, 0});
    other.layer = "ZRODLO";
    other.color = 5;
    const cadhost::Handle otherColour = drawing.add(other);

    search(frm, "budynek");
    ASSERT_GE(frm.LVe3->count(), 1);
    // The right button makes the element the current one and draws nothing.
    const QPoint at = frm.LVe3->visualItemRect(frm.LVe3->item(0)).center();
    QTest::mousePress(frm.LVe3->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(frm.LVe3->viewport(), Qt::RightButton, {}, at);
    DefinitionTable& table = frm.definitionTable();
    const int element = frm.catalogue().elements()[0].row;

    const QString schemaFile = sandbox.root() + "/import.sim";
    user.pick(same[1], {5, 1, 0});
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TElemImportFrm* dialog = frm.findChild<TElemImportFrm*>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        shown = true;
        EXPECT_TRUE(dialog->CheckBoxLA->isChecked()) << "every property ticked at first";
        savePicture(*dialog, "main-window-element-import");
        dialog->CheckBoxLS->setChecked(false);
        dialog->CheckBoxWT->setChecked(false);
        dialog->CheckBoxSim->setChecked(true);
        dialogs.answerFile({schemaFile});
        dialog->FilenameButtonSim->click();
        dialogs.answerMessage(mrYes); // keep the changes
        dialog->BitBtn1->click();
    });
    const qsizetype messagesBefore = user.messages().size();
    frm.findChild<QAction*>("MenuItemImportElements")->trigger();
    ASSERT_TRUE(shown) << "the import dialog was shown";
    // Only the echo of the commands and the LISP's answers: no error of the CAD.
    for (const QString& message : user.messages().mid(messagesBefore))
        EXPECT_TRUE(message.startsWith("Polecenie: ") || message.startsWith("<Selection set") ||
                    message == "nil")
            << message.toStdString();
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join("\n").toStdString();
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    const QString target = table.ActiveCell("nazwa warstwy");
    ASSERT_FALSE(target.isEmpty());
    ASSERT_NE(target.toUpper(), "ZRODLO");

    for (const cadhost::Handle h : same) {
        const cadhost::Entity* e = drawing.entity(h);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->layer.toUpper(), target.toUpper());
    }
    ASSERT_NE(drawing.entity(otherColour), nullptr);
    EXPECT_EQ(drawing.entity(otherColour)->layer, "ZRODLO") << "another colour stays";

    const SchemaFile schema = ReadSchemaFile(schemaFile);
    ASSERT_TRUE(schema.ok) << schema.message.toStdString();
    ASSERT_EQ(schema.lines.size(), 3);
    EXPECT_EQ(schema.lines[0].kind, SchemaLine::Kind::Base);
    EXPECT_EQ(schema.lines[1].kind, SchemaLine::Kind::Target);
    const auto rows = TargetResolver(table).Resolve(schema.lines[1].text, "Line");
    ASSERT_TRUE(rows) << "the target path names the element: " << schema.lines[1].text.toStdString();
    EXPECT_EQ(rows->back(), element);
    EXPECT_EQ(schema.lines[2].kind, SchemaLine::Kind::Source);
    EXPECT_EQ(schema.lines[2].text, "ET=Line;LA=ZRODLO;CO=1;");
    EXPECT_EQ(table.state().ActivationMode, 0);

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// the CAD's active ones.
TEST_F(MainWindowUseTest, TheClickedElementIsMadeActiveInTheCad)
{
    TVelmarFrm& frm = started();
    cadhost::Drawing& drawing = *acad->activeDrawing();
    search(frm, "budynek");
    ASSERT_EQ(frm.LVe3->count(), 2);
    user.escape(); // the person leaves the placement the click starts
    clickElement(frm, 0);
    EXPECT_TRUE(user.prompts().contains("Określ punkt początkowy:")) << "the outline's placement";
    DefinitionTable& table = frm.definitionTable();
    EXPECT_EQ(table.ActiveCell("opis"), "Obrys budynku mieszkalnego");
    const QString layer = table.ActiveCell("nazwa warstwy");
    ASSERT_FALSE(layer.isEmpty());
    EXPECT_TRUE(drawing.layers().contains(layer)) << layer.toStdString();
    EXPECT_EQ(cadhost::groupText(*drawing.variable("CLAYER")).toUpper(), layer.toUpper());
    EXPECT_EQ(frm.ElementHistory()->size(), 1);

    // The text: its height at the map scale of 1:500 is half its height in millimetres.
    user.escape();
    clickElement(frm, 1);
    EXPECT_EQ(table.ActiveCell("opis"), "Opis budynku");
    EXPECT_DOUBLE_EQ(cadhost::groupReal(*drawing.variable("TEXTSIZE")), 1.0);
    EXPECT_EQ(table.state().ActivationMode, 0);
    EXPECT_FALSE(vkLinkOpen) << "the link opened for the activation is closed again";

    // A symbol found by its element's caption: the manhole on the sewer layer its object gives.
    search(frm, "studzienka");
    ASSERT_NE(frm.CBe2->currentItem(), nullptr);
    EXPECT_EQ(frm.CBe2->currentItem()->text(), "Sieć kanalizacyjna");
    ASSERT_GE(frm.LVe3->count(), 2);
    EXPECT_EQ(frm.LVe3->item(1)->text(), "Studzienka kanalizacyjna");
    user.escape();
    clickElement(frm, 1);
    EXPECT_EQ(table.state().ActiveSymbolName, "STUDNIA");
    EXPECT_EQ(cadhost::groupText(*drawing.variable("CLAYER")).toUpper(), "SIEC_KAN");
    EXPECT_EQ(frm.ElementHistory()->size(), 3);

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// From the search to the drawing: the person finds an object, clicks its element and gives its
// points in the CAD; what the CAD draws has the definition's layer, colour and symbol.
TEST_F(MainWindowUseTest, AFoundElementIsDrawnByThePersonWithItsDefinitionsSymbology)
{
    TVelmarFrm& frm = started();
    cadhost::Drawing& drawing = *acad->activeDrawing();
    DefinitionTable& table = frm.definitionTable();

    search(frm, "budynek");
    user.point({0, 0, 0}).point({12, 0, 0}).point({12, 8, 0}).point({0, 8, 0}).type("_C");
    clickElement(frm, 0);
    ASSERT_EQ(drawing.modelSpace().count(), 1);
    const cadhost::Entity& outline = *drawing.newest();
    EXPECT_TRUE(cadhost::isPolylineKind(outline.kind()));
    EXPECT_EQ(outline.layer.toUpper(), table.ActiveCell("nazwa warstwy").toUpper());
    EXPECT_TRUE(outline.data<cadhost::PolylineData>().closed);

    search(frm, "studzienka");
    ASSERT_GE(frm.LVe3->count(), 2);
    user.point({30, 30, 0});
    clickElement(frm, 1);
    const cadhost::Entity& manhole = *drawing.newest();
    ASSERT_EQ(manhole.kind(), cadhost::EntityKind::Insert);
    EXPECT_EQ(manhole.data<cadhost::InsertData>().block.toUpper(), "STUDNIA");
    EXPECT_EQ(manhole.layer.toUpper(), "SIEC_KAN");
    EXPECT_EQ(manhole.data<cadhost::InsertData>().position, (cadhost::Point3{30, 30, 0}));
    EXPECT_EQ(user.pending(), 0);

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// "Informacja o elemencie" of the Narzędzia menu: an element drawn without the program's data
// is reported as matching no definition.
TEST_F(MainWindowUseTest, ElementInformationReportsAnElementOfNoDefinition)
{
    TVelmarFrm& frm = started();
    cadhost::Drawing& drawing = *acad->activeDrawing();
    const cadhost::Handle line = drawing.add(cadhost::Entity::line({0, 0, 0}, {10, 0, 0}));
    user.pick(line, {5, 0, 0});
    dialogs.answerMessage(mrOk);
    QAction* information = frm.findChild<QAction*>("Informacjaoelemencie1");
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(information->text(), "Informacja o elemencie");
    information->trigger();
    const MessageRequest* shown = dialogs.last<MessageRequest>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text.endsWith("Nie znaleziono pasującej definicji")) << shown->text.toStdString();
    EXPECT_EQ(user.pending(), 0);

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// A definition's user command runs in the window: a raw command of the CAD family draws, the
// drafting tools ask the person in the CAD.
TEST_F(MainWindowUseTest, UserCommandsRunInTheWindow)
{
    TVelmarFrm& frm = started();
    cadhost::Drawing& drawing = *acad->activeDrawing();
    frm.RunUserCommand("$ACAD(_LINE#130,0#1310,0#13#13)", 3);
    ASSERT_EQ(drawing.modelSpace().count(), 1);
    EXPECT_EQ(drawing.newest()->kind(), cadhost::EntityKind::Line);

    // The front measures ask for their first point (on AutoCAD's command line); cancelled
    // there, they draw nothing.
    user.escape();
    frm.RunUserCommand("$CZOLOWKI(1,2,3)", 3);
    EXPECT_EQ(user.pending(), 0);
    EXPECT_FALSE(frm.StatusBar2->currentMessage().contains("nie jest dostępne"));
    // The descriptions are there.
    for (const char* name : {"Opispitrowy1", "Opisprzewodu1"}) {
        const QAction* description = frm.findChild<QAction*>(name);
        ASSERT_NE(description, nullptr) << name;
        EXPECT_TRUE(description->isEnabled()) << name;
    }
    EXPECT_EQ(drawing.modelSpace().count(), 1);
    // The spacing asked is the slope tool's: it goes on to ask for the slope's lines.
    frm.StatusBar2->clearMessage();
    dialogs.answerInput("2");
    user.expecting("Wskaż szczyt skarpy").escape();
    frm.RunUserCommand("$SKARPAU(?)", 3);
    ASSERT_NE(dialogs.last<InputQueryRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<InputQueryRequest>()->prompt, "Rozstaw kresek:");
    EXPECT_EQ(user.pending(), 0);
    EXPECT_FALSE(frm.StatusBar2->currentMessage().contains("nie jest dostępne"));

    // The label commands are the program's own: two symbols at the point the user gives.
    DefinitionTable& table = frm.definitionTable();
    const auto rowOf = [&](const QString& opis) {
        for (int row = DefinitionRows::Root; row < table.rowCount(); ++row)
            if (table.RawCell("opis", row) == opis)
                return row;
        return 0;
    };
    table.SetCell("id", rowOf("Hydrant"), "HY");
    table.SetCell("id", rowOf("Zasuwa"), "ZA");
    user.point({50, 60, 0}).escape();
    frm.RunUserCommand("$DWASYMBOLE(HY,ZA)", 3);
    EXPECT_EQ(user.pending(), 0);
    QStringList inserted;
    for (int i = 0; i < drawing.modelSpace().count(); ++i)
        if (drawing.modelSpace().at(i).kind() == cadhost::EntityKind::Insert)
            inserted << drawing.modelSpace().at(i).data<cadhost::InsertData>().block.toUpper();
    EXPECT_EQ(inserted, QStringList({"HYDRANT", "ZASUWA"}));

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(MainWindowUseTest, OptionsAreKeptInTheConfigurationAndTheViewInTheSettingsFile)
{
    {
        TVelmarFrm& frm = started();
        ConfigOptions& o = *frm.options();
        frm.PageControl1->setCurrentWidget(frm.TabSheetOpcje);
        frm.PageControlOpcje->setCurrentWidget(frm.TabSheetKonfiguracja);
        o.CheckBoxSetColor->ensurePolished();
        click(o.CheckBoxSetColor);
        EXPECT_FALSE(o.CheckBoxSetColor->isChecked());
        o.ValEditTextRescale->selectAll();
        QTest::keyClicks(o.ValEditTextRescale, "1,5");
        click(frm.CheckBoxAutoHide);
        EXPECT_FALSE(frm.CheckBoxAutoHide->isChecked());
        frm.findChild<QAction*>("MenuItemDefinicje")->trigger();
        EXPECT_FALSE(frm.PageControl1->isTabVisible(frm.PageControl1->indexOf(frm.TabSheetDefinicje)));
        frm.SpinEditFontSize->setValue(11);
        EXPECT_FALSE(frm.activationOptions().setColor);
        EXPECT_DOUBLE_EQ(frm.activationOptions().textRescale, 1.5);

        dialogs.answerMessage(mrYes);
        ASSERT_TRUE(frm.FormClose());
        EXPECT_NE(dialogs.last<MessageRequest>()->text.indexOf("została zmieniona"), -1);
        window.reset();
    }
    const platform::ProfileFile cfg(samplePath());
    EXPECT_EQ(cfg.readString("TCheckBox", "CheckBoxSetColor", ""), "0");
    EXPECT_FALSE(cfg.sectionExists("View")) << "the view goes to the settings file";
    const platform::ProfileFile settings(GetAppIniFileName());
    EXPECT_EQ(settings.readString("TCheckBox", "CheckBoxAutoHide", ""), "0");
    EXPECT_EQ(settings.readString("View", "FontSize", ""), "11");

    TVelmarFrm& again = started();
    ConfigOptions& o = *again.options();
    EXPECT_FALSE(o.CheckBoxSetColor->isChecked());
    EXPECT_DOUBLE_EQ(double(o.ValEditTextRescale->value()), 1.5);
    EXPECT_FALSE(again.CheckBoxAutoHide->isChecked());
    EXPECT_FALSE(again.PageControl1->isTabVisible(again.PageControl1->indexOf(again.TabSheetDefinicje)));
    EXPECT_EQ(again.SpinEditFontSize->value(), 11);
    EXPECT_EQ(again.CBe2->font().pointSize(), 11);
    const size_t asked = dialogs.asked().size();
    EXPECT_TRUE(again.FormClose());
    EXPECT_EQ(dialogs.asked().size(), asked) << "an unchanged configuration asks nothing";
}

TEST_F(MainWindowUseTest, OptionControlsSwitchWhatTheyGovern)
{
    TVelmarFrm& frm = started();
    ConfigOptions& o = *frm.options();
    frm.PageControl1->setCurrentWidget(frm.TabSheetOpcje);

    // Grouping: the block option follows the group option but keeps its own state.
    frm.PageControlOpcje->setCurrentIndex(0);
    click(o.CheckBoxGroup);
    EXPECT_TRUE(vkGroupFills);
    EXPECT_TRUE(o.CheckBoxAcadGroupAsBlock->isEnabled());
    o.CheckBoxAcadGroupAsBlock->setChecked(true);
    EXPECT_TRUE(vkGroupAsBlock);
    click(o.CheckBoxGroup);
    EXPECT_FALSE(vkGroupFills);
    EXPECT_FALSE(o.CheckBoxAcadGroupAsBlock->isEnabled());
    EXPECT_TRUE(o.CheckBoxAcadGroupAsBlock->isChecked());

    // Reference files: each level enables the next.
    frm.PageControl1->setCurrentWidget(frm.TabSheetPlikiOdn);
    EXPECT_FALSE(o.CheckBoxAttachFiles->isEnabled());
    click(o.CheckBoxAllowMultiFiles);
    EXPECT_TRUE(o.CheckBoxAttachFiles->isEnabled());
    EXPECT_FALSE(o.CheckBoxAFSpec->isEnabled());
    click(o.CheckBoxAttachFiles);
    EXPECT_TRUE(o.CheckBoxAFSpec->isEnabled());
    EXPECT_FALSE(frm.BitBtnAddRef->isEnabled());
    click(o.CheckBoxAFSpec);
    ASSERT_TRUE(frm.BitBtnAddRef->isEnabled());
    const QString dwg = sandbox.root() + "/mapa_02.dwg";
    dialogs.answerFile({dwg});
    QTest::mouseClick(frm.BitBtnAddRef, Qt::LeftButton);
    EXPECT_EQ(dialogs.last<FileDialogRequest>()->filter, "DWG|*.dwg");
    EXPECT_TRUE(dialogs.last<FileDialogRequest>()->allowMultiSelect);
    EXPECT_EQ(o.MemoRefFiles->toPlainText(), QDir::toNativeSeparators(dwg));
    QFile(dwg).open(QIODevice::WriteOnly);
    EXPECT_EQ(frm.ListReferenceFiles(sandbox.root() + "/mapa_01.dwg"), QStringList{dwg});

    // Attribute editing (on in the sample) holds the lock on while its box is disabled; without
    // it the lock follows its box.
    frm.PageControl1->setCurrentWidget(frm.TabSheetOpcje);
    frm.PageControlOpcje->setCurrentIndex(0);
    ASSERT_TRUE(o.CheckBoxAttrib->isChecked());
    EXPECT_TRUE(vkLockWhileDrawing);
    EXPECT_FALSE(frm.CheckBoxLockWindow->isEnabled());
    click(o.CheckBoxAttrib);
    EXPECT_FALSE(vkLockWhileDrawing);
    EXPECT_TRUE(frm.CheckBoxLockWindow->isEnabled());
    frm.PageControlOpcje->setCurrentIndex(frm.PageControlOpcje->count() - 1);
    click(frm.CheckBoxLockWindow);
    EXPECT_TRUE(vkLockWhileDrawing);
    click(frm.CheckBoxLockWindow);
    EXPECT_FALSE(vkLockWhileDrawing);
    frm.PageControlOpcje->setCurrentIndex(0);
    click(o.CheckBoxAttrib);
    EXPECT_TRUE(o.CheckBoxAttrib->isChecked()) << "the sample's table has attributes";
    EXPECT_TRUE(vkLockWhileDrawing);

    frm.PageControlOpcje->setCurrentIndex(frm.PageControlOpcje->count() - 1);
    click(frm.CheckBoxAcSmartTextEnable);
    EXPECT_TRUE(vkSmartText);

    // The numbers of drawn texts follow "Kropka jako separator dziesiętny" at once.
    o.CheckBoxDecimalSeparatorDot->setChecked(false);
    EXPECT_EQ(frm.FormatNumber(2, 102.705), "102,70");
    o.CheckBoxDecimalSeparatorDot->setChecked(true);
    EXPECT_EQ(frm.FormatNumber(2, 102.705), "102.70");

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(MainWindowUseTest, AttributeEditingNeedsAttributesInTheDefinitions)
{
    // A configuration whose table has no "GML_Childs": the option refuses and the lock stays
    // the user's.
    QFile table(configsFolder() + "bez atrybutow.csv");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(QStringLiteral("t   lid;t   lobiekt nadrzędny;t   ctyp;t   lkod;t   lopis\r\n"
                               "60;90;50;40;200\r\n_default_attr;;;;Ustawienia domyślne\r\n")
                    .toUtf8());
    table.close();
    ASSERT_TRUE(QFile::copy(samplePath(), configsFolder() + "Bez atrybutow.cfg"));
    platform::ProfileFile(configsFolder() + "Bez atrybutow.cfg").writeString("TEdit", "EditObjDefFile", "bez atrybutow.csv");

    // The sample has attribute editing on: the load already refuses it.
    dialogs.answerMessage(mrOk);
    TVelmarFrm& frm = started("Bez atrybutow.cfg");
    ConfigOptions& o = *frm.options();
    ASSERT_LT(frm.definitionTable().ColumnIndex("GML_Childs"), 0);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Baza definicji elementów aktywnej konfiguracji nie zawiera informacji o atrybutach.");
    EXPECT_FALSE(o.CheckBoxAttrib->isChecked());
    frm.PageControl1->setCurrentWidget(frm.TabSheetOpcje);
    frm.PageControlOpcje->setCurrentIndex(0);
    dialogs.answerMessage(mrOk);
    click(o.CheckBoxAttrib);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Baza definicji elementów aktywnej konfiguracji nie zawiera informacji o atrybutach.");
    EXPECT_FALSE(o.CheckBoxAttrib->isChecked());
    EXPECT_TRUE(frm.CheckBoxLockWindow->isEnabled());
    EXPECT_FALSE(vkLockWhileDrawing);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(MainWindowUseTest, ByLayerColourIsRefusedWhereDefinitionsOfALayerDisagree)
{
    // Two elements on one layer with their own colours, a third that forces its colour.
    QFile table(configsFolder() + "konflikt.csv");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(QStringLiteral("t   lid;t   lobiekt nadrzędny;t   ctyp;t   lkod;t   lopis;t   lwarstwa;t   lnazwa warstwy;t   lkolor\r\n"
                               "60;90;50;40;200;60;60;60\r\n"
                               "_default_attr;;;;Ustawienia domyślne;OPISY;;rgb:0,0,0\r\n"
                               "KAT;_default_attr;;K;Kategoria;;;\r\n"
                               "OBI;KAT;;&O;Obiekt;;;\r\n"
                               ";OBI;Line;&1;Krawędź;L1;L1;1\r\n"
                               ";OBI;Line;&2;Skarpa;L1;L1;2\r\n"
                               ";OBI;Line;&3;Oś;L1;L1;!3\r\n")
                    .toUtf8());
    table.close();
    ASSERT_TRUE(QFile::copy(samplePath(), configsFolder() + "Konflikt.cfg"));
    platform::ProfileFile(configsFolder() + "Konflikt.cfg").writeString("TEdit", "EditObjDefFile", "konflikt.csv");
    dialogs.answerMessage(mrOk); // the table has no attributes for the attribute editing
    TVelmarFrm& frm = started("Konflikt.cfg");
    ConfigOptions& o = *frm.options();
    frm.PageControl1->setCurrentWidget(frm.TabSheetOpcje);
    frm.PageControlOpcje->setCurrentIndex(2);
    ASSERT_FALSE(o.CheckBoxAcColorByLayer->isChecked()) << "the sample leaves the layers' colours off";

    const size_t asked = dialogs.asked().size();
    dialogs.answerMessage(mrCancel);
    click(o.CheckBoxAcColorByLayer);
    ASSERT_EQ(dialogs.asked().size(), asked + 1);
    const QString message = dialogs.last<MessageRequest>()->text;
    EXPECT_TRUE(message.startsWith("Wykryto konfikt cechy \"kolor\" dla warstwy \"L1\"")) << message.toStdString();
    EXPECT_NE(message.indexOf("Kategoria > Obiekt > Skarpa"), -1) << message.toStdString();
    EXPECT_EQ(message.indexOf("!3"), -1) << "a forced colour is its own";
    EXPECT_FALSE(o.CheckBoxAcColorByLayer->isChecked()) << "the conflict unticks the box";

    dialogs.answerMessage(mrOk);
    click(o.CheckBoxAcColorByLayer);
    EXPECT_TRUE(o.CheckBoxAcColorByLayer->isChecked()) << "the user accepted the conflicts";
    // The line style agrees on the layer: no question.
    click(o.CheckBoxAcLStyleByLayer);
    EXPECT_TRUE(o.CheckBoxAcLStyleByLayer->isChecked());
    EXPECT_EQ(dialogs.asked().size(), asked + 2);

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(MainWindowUseTest, TheBandAroundCadWorkAndMessages)
{
    TVelmarFrm& frm = started();
    const auto onTop = [&] { return bool(frm.windowFlags() & Qt::WindowStaysOnTopHint); };
    EXPECT_TRUE(frm.MenuItemStayOnTop->isChecked());

    frm.BeginCadInteraction(false);
    EXPECT_FALSE(onTop()) << "auto-hide takes the palette out of the band";
    frm.EndCadInteraction(false);
    EXPECT_TRUE(onTop());

    frm.CheckBoxAutoHide->setChecked(false);
    frm.BeginCadInteraction(false);
    EXPECT_TRUE(onTop()) << "without auto-hide nothing changes";
    frm.EndCadInteraction(true);
    EXPECT_TRUE(onTop());

    frm.MenuItemStayOnTop->trigger();
    EXPECT_FALSE(onTop());
    dialogs.answerMessage(mrYes);
    EXPECT_EQ(frm.ShowMessageDlg("Pytanie?", MsgDlgType::Confirmation, mbYesNo), mrYes);
    EXPECT_FALSE(onTop()) << "a message leaves the palette where the menu item says";
    frm.MenuItemStayOnTop->trigger();
    dialogs.answerMessage(mrNo);
    EXPECT_FALSE(frm.AskYesNo("Pytanie?"));
    EXPECT_TRUE(onTop());

    // The folder button of the configurations folder: a cancelled dialog changes nothing; a
    // chosen folder is told to count from the next start; the palette is back in its band.
    QAction* browse = frm.findChild<QAction*>("DirectoryEditConfigsPathDialog");
    ASSERT_NE(browse, nullptr);
    const QString before = frm.DirectoryEditConfigsPath->text();
    const size_t asked = dialogs.asked().size();
    dialogs.cancelFolder();
    browse->trigger();
    EXPECT_EQ(frm.DirectoryEditConfigsPath->text(), before);
    EXPECT_EQ(dialogs.asked().size(), asked + 1) << "no warning after a cancelled dialog";
    EXPECT_EQ(dialogs.last<FolderRequest>()->initialFolder, LocalPath(before));
    EXPECT_TRUE(onTop());
    dialogs.answerFolder(sandbox.root());
    dialogs.answerMessage(mrOk);
    browse->trigger();
    EXPECT_EQ(frm.DirectoryEditConfigsPath->text(), QDir::toNativeSeparators(sandbox.root() + '/'));
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Zmiany zostaną uwzględnione po ponownym uruchomieniu programu");
    EXPECT_TRUE(onTop());

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(MainWindowUseTest, TheTextChoiceGivesTheValueOfTheItem)
{
    TVelmarFrm& frm = started();
    WindowScript script;
    script.expect("SelTextFrm", [](QDialog& window) {
        auto& choice = static_cast<TSelTextFrm&>(window);
        EXPECT_EQ(choice.windowTitle(), "Wstawianie tekstu");
        EXPECT_EQ(choice.Label1->text(), "Lista zalecanych wartości:");
        QListWidgetItem* second = choice.ListBox1->item(1);
        QTest::mouseClick(choice.ListBox1->viewport(), Qt::LeftButton, {},
                          choice.ListBox1->visualItemRect(second).center());
        savePicture(choice, "text-choice");
        clickButton(choice, "BitBtn1");
    });
    EXPECT_EQ(frm.ChooseText({"m (mieszkalny)", "ul. (ulica)", "(1) pierwszy"}), "ul.");
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    EXPECT_EQ(TSelTextFrm::ItemValue("(1) pierwszy"), "(1) pierwszy");
    EXPECT_EQ(TSelTextFrm::ItemValue("a(1)"), "a");

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// A double click in the list closes the window: with the value of the selected item, or empty
// where nothing is selected, also below the items.
TEST(TextChoiceWindow, ADoubleClickInTheListClosesIt)
{
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        TSelTextFrm window;
        window.ListBox1->addItems({"m (mieszkalny)", "ul. (ulica)"});
        window.show();
        QCoreApplication::processEvents();
        if (selected)
            QTest::mouseClick(window.ListBox1->viewport(), Qt::LeftButton, {},
                              window.ListBox1->visualItemRect(window.ListBox1->item(1)).center());
        const QPoint empty(window.ListBox1->viewport()->width() / 2, window.ListBox1->viewport()->height() - 3);
        ASSERT_EQ(window.ListBox1->itemAt(empty), nullptr) << "below the items";
        QTest::mouseDClick(window.ListBox1->viewport(), Qt::LeftButton, {}, empty);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), selected ? "ul." : "");
    }
}

TEST_F(MainWindowUseTest, PicturesOfTheWindowAndEachTab)
{
    TVelmarFrm& frm = started();
    search(frm, "budynek");
    QCoreApplication::processEvents();
    savePicture(frm, "main-window");
    const QList<QPair<QWidget*, QString>> tabs = {{frm.TabSheetKreslenie, "main-window-drawing"},
                                                  {frm.TabSheetDefinicje, "main-window-definitions"},
                                                  {frm.TabSheetWspolrzedne, "main-window-coordinates"},
                                                  {frm.TabSheetPlikiOdn, "main-window-reference-files"}};
    for (const auto& [tab, name] : tabs) {
        frm.PageControl1->setCurrentWidget(tab);
        QCoreApplication::processEvents();
        savePicture(frm, name);
    }
    frm.PageControl1->setCurrentWidget(frm.TabSheetOpcje);
    for (int i = 0; i < frm.PageControlOpcje->count(); ++i) {
        frm.PageControlOpcje->setCurrentIndex(i);
        QCoreApplication::processEvents();
        savePicture(frm, QStringLiteral("main-window-options-%1").arg(i + 1));
    }
    // No tab is cut off: the main tabs fit the palette's width.
    QTabBar* bar = frm.PageControl1->tabBar();
    int tabsWidth = 0;
    for (int i = 0; i < bar->count(); ++i)
        tabsWidth += bar->tabRect(i).width();
    EXPECT_LE(tabsWidth, frm.PageControl1->width());

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}
