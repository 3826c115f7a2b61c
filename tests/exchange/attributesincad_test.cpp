// The attribute window in the program with the sample configuration, against the embedded CAD in
// both personalities: what a placed element gets, and a picked element's attributes edited and
// saved back onto it.

#include "exchange/attributes/atrybutyfrm.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "definitions/definitionstate.h"
#include "mainwindow/configoptions.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/support/picture.h"

#include "common/paramstring.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class AttributesInCad : public MainWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        microStation = GetParam() == CadKind::Ustn;
        drawing = microStation ? &startUstn().drawing() : startAcad().activeDrawing();
        attachAs(GetParam());
        TVelmarFrm& f = windowWith("Mapa zasadnicza 500.cfg");
        frm = &f;
        auto window = std::make_unique<TAtrybutyFrm>(f);
        attributes = window.get();
        f.setAttributeWindow(std::move(window));
        vkBlockFolder = f.configurationFiles().CadResourceFolder + "blk/";
        vkCellLibrary = configsFolder() + "MZ500/MicroStation8/cell/mz500.cel";
        vkLockWhileDrawing = true;
        f.options()->CheckBoxAttrib->setChecked(true);
        attributes->show(); // clicked and typed into as a person does
        // Active, as under the person's hand: a click elsewhere takes the focus from an editor.
        attributes->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(attributes));
        // The hydrant's template as the sample gives it.
        f.definitionTable().SetCell("GML_Childs", rowOf("Hydrant"),
                                    "idIIP=($idiip);rodzajSieci=w;rodzajUrzadz=hydrant;stan=$attr(E);$geom;"
                                    "zrodlo=$attr(withheld)");
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
        MainWindowTest::TearDown();
    }

    int rowOf(const QString& opis)
    {
        DefinitionTable& table = frm->definitionTable();
        for (int row = DefinitionRows::First; row < table.rowCount(); ++row) {
            if (table.RawCell("opis", row) == opis)
                return row;
        }
        ADD_FAILURE() << "no definition " << opis.toStdString();
        return DefinitionRows::Root;
    }
    // The element of the catalogue, placed at a point as the placement commands do.
    QString placeAt(const QString& opis, double x, double y)
    {
        DefinitionTable& table = frm->definitionTable();
        DefinitionState& state = table.state();
        const int element = rowOf(opis);
        const int object = table.FindDefinitionRow(table.RawCell("obiekt nadrzędny", element));
        const int category = table.FindDefinitionRow(table.RawCell("obiekt nadrzędny", object));
        state.SelectionPath[0] = DefinitionRows::Root;
        state.SelectionPath[1] = category;
        state.SelectionPath[2] = object;
        state.SelectionPath[3] = element;
        state.SelectionDepth = 3;
        state.ActivationMode = 6;
        state.PlacementPoint = {x, y, 0.0};
        frm->activationOptions();
        frm->engine().ActivateDefinition(element);
        state.ActivationMode = 0;
        return vkPlacedHandle;
    }
    cadhost::Handle handleOf(const QString& handle) const
    {
        return microStation ? handle.toULongLong() : cadhost::parseHandle(handle).value_or(0);
    }
    const cadhost::Entity* entity(const QString& handle) const { return drawing->entity(handleOf(handle)); }
    // A text "Stara" in the drawing and the element's attribute string, with "%1" replaced by
    // the text's handle; the handle.
    QString linkToNewText(const QString& element, const QString& attributes)
    {
        const cadhost::Handle added = drawing->add(cadhost::Entity::text("Stara", {5.0, 5.0, 0.0}, 2.0));
        const QString text = microStation ? QString::number(added) : cadhost::handleText(added);
        const CadOperation link;
        EXPECT_EQ(vkSetXData(vkElementFromHandle(element), vkXDataAppName, attributes.arg(text)), 1);
        return text;
    }
    void store(const QString& handle, const QString& attributes)
    {
        const CadOperation link;
        EXPECT_EQ(vkSetXData(vkElementFromHandle(handle), vkXDataAppName, attributes), 1);
    }
    // The element's attribute string as the bridge reads it back.
    QString stored(const QString& handle)
    {
        const CadOperation link;
        QString text;
        EXPECT_EQ(vkGetXData(vkElementFromHandle(handle), vkXDataAppName, text), 1);
        return text;
    }
    // Picked for its attributes, as element information does.
    void pick(const QString& handle, const QString& spec)
    {
        vkPlacedHandle = handle;
        attributes->ShowAttributes(spec, stored(handle));
    }
    // The row of an attribute (from 1), by its name.
    int rowNamed(const QString& name) const
    {
        for (int i = 0; i < attributes->rows().size(); ++i) {
            if (attributes->rows()[i].name == name)
                return i + 1;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return 1;
    }
    void clickCell(int row)
    {
        QTableWidget* grid = attributes->PropGrid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row - 1, 1)).center());
    }
    // The grid's own editor open on the value cell of a row, or null.
    QLineEdit* cellEditor(int row) const
    {
        QTableWidget* grid = attributes->PropGrid;
        return qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row - 1, 1)));
    }
    // Each character as a keyboard sends it: a letter outside ASCII comes with its key code.
    static void typeText(QWidget* edit, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, c.toLatin1());
                continue;
            }
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, edit, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, key, QString(c), Qt::NoModifier);
        }
    }
    // A click into an edit and its text replaced: typed, or pasted from the clipboard.
    static void replaceText(QWidget* edit, const QString& text, bool paste)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (paste) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(edit, text);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid commits its editor's text queued
    }
    // The cell clicked, its text replaced and Enter pressed, as a person types a value.
    void typeInto(int row, const QString& text, bool paste = false)
    {
        clickCell(row);
        QLineEdit* editor = cellEditor(row);
        ASSERT_NE(editor, nullptr) << "a click on the cell opens no editor";
        replaceText(editor, text, paste);
        EXPECT_EQ(cellEditor(row), nullptr) << "Enter leaves the cell";
    }
    void clickSave()
    {
        ASSERT_TRUE(attributes->ButtonSaveAttr->isEnabled());
        QTest::mouseClick(attributes->ButtonSaveAttr, Qt::LeftButton);
    }
    // The building of the sample with a name among its attributes, drawn by the person.
    QString drawBuilding()
    {
        DefinitionTable& table = frm->definitionTable();
        const int object = table.FindDefinitionRow("BUD_M");
        table.SetCell("GML_Childs", object, table.RawCell("GML_Childs", object) + ";nazwa=$attr()");
        const int element = rowOf("Obrys budynku mieszkalnego");
        DefinitionState& state = table.state();
        state.SelectionPath[0] = DefinitionRows::Root;
        state.SelectionPath[1] = table.FindDefinitionRow(table.RawCell("obiekt nadrzędny", object));
        state.SelectionPath[2] = object;
        state.SelectionPath[3] = element;
        state.SelectionDepth = 3;
        state.ActivationMode = 0;
        user.point({0, 0, 0}).point({12, 0, 0}).point({12, 8, 0}).point({0, 8, 0});
        microStation ? user.point({0, 0, 0}) : user.type("_C");
        frm->activationOptions();
        frm->engine().ActivateDefinition(element);
        EXPECT_EQ(user.pending(), 0);
        return vkPlacedHandle;
    }

    bool microStation = false;
    cadhost::Drawing* drawing = nullptr;
    TVelmarFrm* frm = nullptr;
    TAtrybutyFrm* attributes = nullptr;
};

TEST_P(AttributesInCad, APlacedElementGetsTheAttributeStringOfItsTemplate)
{
    const QString handle = placeAt("Hydrant", 100.0, 200.0);
    ASSERT_FALSE(handle.isEmpty());
    const QString code = frm->definitionTable().ActiveCell("kod");
    EXPECT_EQ(stored(handle), "stan=E;zrodlo=withheld;KOD=" + code);
    EXPECT_EQ(attributes->GetAttributeString(), "stan=E;zrodlo=withheld;KOD=" + code);
    EXPECT_TRUE(attributes->ButtonPlaceMore->isEnabled());
}

TEST_P(AttributesInCad, APickedElementIsEditedAndSavedBack)
{
    const QString handle = placeAt("Hydrant", 100.0, 200.0);
    const QString spec = frm->definitionTable().ActiveCell("GML_Childs");
    const QString code = frm->definitionTable().ActiveCell("kod");
    pick(handle, spec);
    ASSERT_EQ(attributes->cellValue(3), "E"); // after the fixed network and device kinds
    // The closed list chosen from with the keyboard: a letter picks the code it begins.
    clickCell(3);
    ASSERT_TRUE(attributes->PanelCombo->isVisible());
    QTest::keyClick(attributes->ComboBox1, Qt::Key_N);
    clickSave();
    EXPECT_EQ(stored(handle), "stan=N;zrodlo=withheld;KOD=" + code);
    EXPECT_EQ(::GetParam(attributes->RememberedValues(), "stan"), "N");
}

TEST_P(AttributesInCad, TypedSeparatorsParenthesesAndLineBreaksAddNoItem)
{
    const QString handle = placeAt("Hydrant", 100.0, 200.0);
    const QString spec = "nazwa=$attr();stan=$attr(E)";
    const QString code = frm->definitionTable().ActiveCell("kod");
    const struct
    {
        const char* typed;
        bool paste;
        const char* stored;
    } cases[] = {
        // the element's own items stay, the new one goes before its code
        {"x;KOD=Z", false, "stan=E;zrodlo=withheld;nazwa=x,KOD=Z;KOD="},
        {"a\nb", true, "stan=E;zrodlo=withheld;nazwa=ab;KOD="},
        {"(nawias", false, "stan=E;zrodlo=withheld;nazwa=ab;KOD="}, // refused: the value before stays
        {"(grupa)", false, "stan=E;zrodlo=withheld;nazwa= (grupa);KOD="},
        {"$del", false, "stan=E;zrodlo=withheld;nazwa= $del;KOD="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        pick(handle, spec);
        const int messages = int(dialogs.asked().size());
        const bool refused = QString(c.typed).startsWith("(n");
        if (refused)
            dialogs.answerMessage(mrOk);
        typeInto(rowNamed("nazwa"), QString::fromUtf8(c.typed), c.paste);
        if (!refused)
            clickSave();
        EXPECT_EQ(stored(handle), QString::fromUtf8(c.stored) + code);
        if (refused) {
            EXPECT_EQ(int(dialogs.asked().size()), messages + 1);
        }
    }
}

// What a person types into each kind of value cell of a drawn building reaches the element in
// the CAD: a plain cell, a dictionary's open list (a value that is no code is stored as other),
// a date typed into the picker and the picker left without a date.
TEST_P(AttributesInCad, TypedValuesOfEveryKindReachTheDrawnElement)
{
    const QString handle = drawBuilding();
    ASSERT_FALSE(handle.isEmpty());
    const QString spec = frm->definitionTable().ActiveCell("GML_Childs");
    pick(handle, spec);

    typeInto(rowNamed("nazwa"), "Dworek Łąkowy");
    clickCell(rowNamed("materialScian"));
    ASSERT_TRUE(attributes->PanelCombo->isVisible());
    ASSERT_TRUE(attributes->ComboBox1->isEditable());
    replaceText(attributes->ComboBox1->lineEdit(), "kamień", false);
    clickCell(rowNamed("dataPomiaru"));
    ASSERT_TRUE(attributes->DateEdit1->isVisible());
    QTest::mouseClick(attributes->DateEdit1, Qt::LeftButton, {}, QPoint(8, attributes->DateEdit1->height() / 2));
    typeText(attributes->DateEdit1, "20230517");
    savePicture(*attributes, "atrybuty-budynek");
    clickSave();

    const QString xdata = stored(handle);
    EXPECT_EQ(::GetParam(xdata, "nazwa"), "Dworek Łąkowy") << xdata.toStdString();
    EXPECT_EQ(::GetParam(xdata, "materialScian"), "other: kamień") << xdata.toStdString();
    EXPECT_EQ(::GetParam(xdata, "dataPomiaru"), "2023-05-17") << xdata.toStdString();
    EXPECT_EQ(::GetParam(xdata, "liczbaKondygnacji"), "1") << xdata.toStdString();

    // Read back, the values show as typed; the date cleared leaves the picker's "no date".
    pick(handle, spec);
    EXPECT_EQ(attributes->cellValue(rowNamed("nazwa")), "Dworek Łąkowy");
    EXPECT_EQ(attributes->cellValue(rowNamed("materialScian")), "kamień");
    clickCell(rowNamed("dataPomiaru"));
    ASSERT_TRUE(attributes->DateEdit1->isVisible());
    EXPECT_EQ(attributes->DateEdit1->date(), QDate(2023, 5, 17));
    QTest::keyClick(attributes->DateEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(attributes->DateEdit1, Qt::Key_Delete);
    QTest::keyClick(attributes->DateEdit1, Qt::Key_Return);
    EXPECT_EQ(attributes->cellValue(rowNamed("dataPomiaru")), "0001-01-01");
    clickSave();
    EXPECT_EQ(::GetParam(stored(handle), "dataPomiaru"), "0001-01-01");
    EXPECT_EQ(::GetParam(stored(handle), "nazwa"), "Dworek Łąkowy");
}

// A linked name typed into the link editor changes the text in the drawing and keeps the link;
// once the text is gone the name is a plain value typed into the grid and stored as one.
TEST_P(AttributesInCad, ALinkedTextIsTypedIntoAndALinkToAGoneTextBecomesItsValue)
{
    const QString handle = drawBuilding();
    ASSERT_FALSE(handle.isEmpty());
    const QString spec = frm->definitionTable().ActiveCell("GML_Childs");
    const QString text = linkToNewText(handle, "nazwa=$texthandle[%1,Stara];liczbaKondygnacji=2;KOD=BM");
    pick(handle, spec);
    const int name = rowNamed("nazwa");
    EXPECT_EQ(attributes->cellValue(name), "Stara");
    clickCell(name);
    ASSERT_TRUE(attributes->PanelTextHandle->isVisible());
    EXPECT_EQ(cellEditor(name), nullptr) << "the link editor serves, not the grid's";
    replaceText(attributes->EditTextHandle, "Żółta 5", false);
    clickSave();
    EXPECT_EQ(entity(text)->textData()->text, "Żółta 5");
    EXPECT_EQ(::GetParam(stored(handle), "nazwa"), "$texthandle[" + text + ",Żółta 5]");

    // The text goes while the window shows its link: the save stores the typed value.
    ASSERT_TRUE(drawing->erase(handleOf(text)));
    clickCell(name);
    replaceText(attributes->EditTextHandle, "Nowa", false);
    clickSave();
    EXPECT_EQ(::GetParam(stored(handle), "nazwa"), "Nowa") << stored(handle).toStdString();
    typeInto(name, "Nowsza");
    clickSave();
    EXPECT_EQ(::GetParam(stored(handle), "nazwa"), "Nowsza") << stored(handle).toStdString();

    // Shown again, the link to the gone text is a plain value from the start.
    ASSERT_TRUE(linkToNewText(handle, "nazwa=$texthandle[%1,Stara];KOD=BM").size());
    const QString gone = ::GetParam(stored(handle), "nazwa").section(u'[', 1).section(u',', 0, 0);
    ASSERT_TRUE(drawing->erase(handleOf(gone)));
    pick(handle, spec);
    EXPECT_EQ(attributes->cellValue(name), "Stara");
    typeInto(name, "Inna");
    clickSave();
    EXPECT_EQ(::GetParam(stored(handle), "nazwa"), "Inna") << stored(handle).toStdString();
}

TEST_P(AttributesInCad, LinkedTextsChangeInTheDrawing)
{
    const QString symbol = placeAt("Hydrant", 100.0, 200.0);
    const QString text = linkToNewText(symbol, "nazwa=$texthandle[%1,Stara];stan=E;KOD=X");
    pick(symbol, "nazwa=$attr();stan=$attr()");
    EXPECT_EQ(attributes->cellValue(1), "Stara");
    clickCell(1);
    replaceText(attributes->EditTextHandle, "Nowa, (1)", false);
    clickSave();
    EXPECT_EQ(entity(text)->textData()->text, "Nowa, (1)");
    EXPECT_EQ(stored(symbol), "nazwa=$texthandle[" + text + ",\"Nowa, <1>\"];stan=E;KOD=X");
    pick(symbol, "nazwa=$attr();stan=$attr()");
    EXPECT_EQ(attributes->cellValue(1), "Nowa, (1)");
}

TEST_P(AttributesInCad, AnElementFromGmlKeepsItsOtherItemsByteForByte)
{
    const QString handle = placeAt("Hydrant", 100.0, 200.0);
    const QString original = "$geom=(gml:Point=(gml:pos=1 2));lokalnyId=abc-1;stan=E;"
                             "startObiekt=2020-01-01T10:00:00;zrodlo(xsi:nil=\"true\" nilReason=\"withheld\")=;"
                             "opis=(a=1;stan=X);KOD=SUWH01";
    {
        const CadOperation link;
        ASSERT_EQ(vkSetXData(vkElementFromHandle(handle), vkXDataAppName, original), 1);
    }
    pick(handle, frm->definitionTable().ActiveCell("GML_Childs"));
    clickCell(rowNamed("stan"));
    QTest::keyClick(attributes->ComboBox1, Qt::Key_U);
    ASSERT_EQ(attributes->ComboBox1->currentText(), "unknown");
    clickSave();
    QString expected = original;
    expected.replace(";stan=E;", ";stan(xsi:nil=\"true\" nilReason=\"unknown\")=;");
    EXPECT_EQ(stored(handle), expected);
}

TEST_P(AttributesInCad, TheDiameterSetsTheScaleOfASupplyPipesLineStyle)
{
    QString handle;
    if (microStation) {
        cadhost::Linetype style;
        style.name = "SUP";
        drawing->addLinetype(style);
        cadhost::Entity line = cadhost::Entity::line({0, 0, 0}, {10, 0, 0});
        line.linetype = "SUP";
        handle = QString::number(drawing->add(line));
    } else {
        cadhost::MLineStyle style;
        style.name = "SUP";
        drawing->addMLineStyle(style);
        cadhost::Entity mline(cadhost::EntityKind::MLine);
        mline.data<cadhost::MLineData>().style = "SUP";
        mline.data<cadhost::MLineData>().vertices = {{0, 0, 0}, {10, 0, 0}};
        handle = cadhost::handleText(drawing->add(mline));
    }
    pick(handle, "srednica(uom='mm')=$attr(missing);stan=$attr(E)");
    typeInto(1, "200");
    clickSave();
    const cadhost::Entity* pipe = entity(handle);
    if (microStation)
        EXPECT_DOUBLE_EQ(pipe->linetypeScale, 0.2);
    else
        EXPECT_DOUBLE_EQ(pipe->data<cadhost::MLineData>().scale, 0.2);
    EXPECT_EQ(stored(handle).section(';', 0, 1), "srednica=200;stan=E");
}

TEST_P(AttributesInCad, AFailedWriteShowsTheWarningAndLeavesTheDrawingAsItWas)
{
    const QString symbol = placeAt("Hydrant", 100.0, 200.0);
    const QString text = linkToNewText(symbol, "nazwa=$texthandle[%1,Stara];opis=;KOD=X");
    const QString before = "nazwa=$texthandle[" + text + ",Stara];opis=;KOD=X";
    pick(symbol, "nazwa=$attr();opis=$attr()");
    clickCell(1);
    replaceText(attributes->EditTextHandle, "Nowa", false);
    typeInto(2, QString(20000, u'x'), true); // more than the CAD keeps for an element
    seam.faults().raise("", "SetXData");
    dialogs.answerMessage(mrOk);
    clickSave();
    seam.faults().clear();
    const MessageRequest* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Nie mogę zapisać artybutów!");
    EXPECT_EQ(entity(text)->textData()->text, "Stara");
    EXPECT_EQ(stored(symbol), before);
}

// What is typed into a dictionary's open list is stored alike whether Enter closes it or a click
// on another cell does: cleaned as every typed value is, and stored as other than the codes.
TEST_P(AttributesInCad, EnterInAnOpenListStoresWhatAClickElsewhereStores)
{
    const QString handle = drawBuilding();
    ASSERT_FALSE(handle.isEmpty());
    const QString spec = frm->definitionTable().ActiveCell("GML_Childs");
    const QString code = frm->definitionTable().ActiveCell("kod");
    const struct
    {
        const char* typed;
        const char* stored;
        const char* shown; // listed again
    } cases[] = {
        {"a;b", "other: a,b", "a,b"},
        {"(nawias", "1", "1"}, // refused with a warning: the value before stays
        {"$del", "other:  $del", " $del"},
        {"Żółta glina", "other: Żółta glina", "Żółta glina"},
        {"3", "3", "3"},
    };
    for (const bool enter : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (enter ? " Enter" : " click"));
            store(handle, "nazwa=Dom;materialScian=1;KOD=" + code);
            pick(handle, spec);
            const bool refused = QString(c.typed).startsWith('(');
            if (refused)
                dialogs.answerMessage(mrOk);
            const auto messages = dialogs.asked().size();
            const int row = rowNamed("materialScian");
            clickCell(row);
            ASSERT_TRUE(attributes->ComboBox1->isEditable());
            QLineEdit* typed = attributes->ComboBox1->lineEdit();
            QTest::mouseClick(typed, Qt::LeftButton);
            QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
            typeText(typed, QString::fromUtf8(c.typed));
            if (enter)
                QTest::keyClick(typed, Qt::Key_Return);
            else
                clickCell(rowNamed("nazwa"));
            clickSave();
            EXPECT_EQ(::GetParam(stored(handle), "materialScian"), QString::fromUtf8(c.stored));
            EXPECT_EQ(::GetParam(stored(handle), "nazwa"), "Dom");
            EXPECT_EQ(dialogs.asked().size(), messages + (refused ? 1 : 0));
            pick(handle, spec);
            EXPECT_EQ(attributes->cellValue(row), QString::fromUtf8(c.shown));
        }
    }
}

// Escape cancels the edit of the cell it is pressed in, whichever editor serves the cell: what
// was typed is not stored when another cell is edited and saved, and a linked text in the
// drawing stays as it was.
TEST_P(AttributesInCad, EscapeLeavesTheCellAsItWas)
{
    const QString handle = drawBuilding();
    ASSERT_FALSE(handle.isEmpty());
    const QString spec = frm->definitionTable().ActiveCell("GML_Childs");
    const QString code = frm->definitionTable().ActiveCell("kod");
    enum Editor { Grid, OpenList, Date, Link };
    const struct
    {
        const char* row;
        Editor editor;
        const char* typed;
        const char* then; // the cell edited afterwards
    } cases[] = {
        {"liczbaKondygnacji", Grid, "7", "nazwa"},
        {"materialScian", OpenList, "kamień", "nazwa"},
        {"dataPomiaru", Date, "20230517", "nazwa"},
        {"nazwa", Link, "Nowa", "liczbaKondygnacji"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QString before =
            "nazwa=@;liczbaKondygnacji=2;materialScian=1;dataPomiaru=2020-02-02;KOD=" + code;
        QString text;
        if (c.editor == Link)
            text = linkToNewText(handle, QString(before).replace("@", "$texthandle[%1,Stara]"));
        else
            store(handle, QString(before).replace("@", "Stara"));
        const QString storedBefore = ::GetParam(stored(handle), c.row);
        pick(handle, spec);
        const int row = rowNamed(c.row);
        const QString shown = attributes->cellValue(row);
        clickCell(row);
        QWidget* editor = nullptr;
        switch (c.editor) {
        case Grid: editor = cellEditor(row); break;
        case OpenList: editor = attributes->ComboBox1->lineEdit(); break;
        case Date: editor = attributes->DateEdit1; break;
        case Link: editor = attributes->EditTextHandle; break;
        }
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        if (c.editor == Date) {
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(8, editor->height() / 2));
        } else {
            QTest::mouseClick(editor, Qt::LeftButton);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        }
        typeText(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(attributes->cellValue(row), shown);
        EXPECT_FALSE(attributes->ButtonSaveAttr->isEnabled()) << "nothing is left to save";

        typeInto(rowNamed(c.then), "9");
        clickSave();
        const QString xdata = stored(handle);
        EXPECT_EQ(::GetParam(xdata, c.row), storedBefore) << xdata.toStdString();
        EXPECT_EQ(::GetParam(xdata, c.then), "9") << xdata.toStdString();
        if (c.editor == Link)
            EXPECT_EQ(entity(text)->textData()->text, "Stara");
    }
}

// A template's default that the attribute string cannot hold (")" after "$attr(") is shown; a
// save that would store it empty is refused with a warning and the element keeps its string,
// until the person gives the row a value that reads back as it was left.
TEST_P(AttributesInCad, AValueTheStringCannotHoldIsRefusedNotStoredEmpty)
{
    const QString handle = placeAt("Hydrant", 100.0, 200.0);
    const QString spec = "nazwa=$attr();uwagi=$attr() ";
    const QString before = stored(handle);
    pick(handle, spec);
    ASSERT_EQ(attributes->cellValue(rowNamed("uwagi")), ")");
    typeInto(rowNamed("nazwa"), "Zasuwa");
    dialogs.answerMessage(mrOk);
    clickSave();
    const MessageRequest* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Nie można zapisać wartości atrybutu uwagi: „)”.\r"
                             "Nawiasy w wartości muszą się zamykać, a średnik rozdziela atrybuty.");
    EXPECT_EQ(stored(handle), before);
    savePicture(*attributes, "atrybuty-nawias"); // the row to mend is selected

    // Listed again, the row shows what the template gives, not an empty value.
    pick(handle, spec);
    EXPECT_EQ(attributes->cellValue(rowNamed("uwagi")), ")");
    typeInto(rowNamed("nazwa"), "Zasuwa");
    typeInto(rowNamed("uwagi"), "przy (1)");
    clickSave();
    pick(handle, spec);
    EXPECT_EQ(attributes->cellValue(rowNamed("nazwa")), "Zasuwa");
    EXPECT_EQ(attributes->cellValue(rowNamed("uwagi")), "przy (1)");
}

INSTANTIATE_TEST_SUITE_P(BothPersonalities, AttributesInCad,
                         ::testing::Values(int(CadKind::Acad), int(CadKind::Ustn)));

} // namespace
