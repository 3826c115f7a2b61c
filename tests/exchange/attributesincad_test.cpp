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

#include "common/paramstring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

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
    const cadhost::Entity* entity(const QString& handle) const
    {
        return drawing->entity(microStation ? handle.toULongLong() : cadhost::parseHandle(handle).value_or(0));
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
    void type(int row, const QString& text)
    {
        attributes->PropGridSetEditText(row, text);
        attributes->PropGridSetEditText(row, text);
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
    ASSERT_TRUE(attributes->ChooseCellEditor(3, false));
    attributes->ComboBox1->setCurrentIndex(attributes->ComboBox1->findText("N"));
    attributes->ButtonSaveAttrClick();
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
        const char* stored;
    } cases[] = {
        // the element's own items stay, the new one goes before its code
        {"x;KOD=Z", "stan=E;zrodlo=withheld;nazwa=x,KOD=Z;KOD="},
        {"a\nb", "stan=E;zrodlo=withheld;nazwa=ab;KOD="},
        {"(nawias", "stan=E;zrodlo=withheld;nazwa=ab;KOD="}, // refused: the value before stays
        {"(grupa)", "stan=E;zrodlo=withheld;nazwa= (grupa);KOD="},
        {"$del", "stan=E;zrodlo=withheld;nazwa= $del;KOD="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        pick(handle, spec);
        const int messages = int(dialogs.asked().size());
        if (QString(c.typed).startsWith("(n"))
            dialogs.answerMessage(mrOk);
        QAbstractItemDelegate* delegate = attributes->PropGrid->itemDelegateForColumn(1);
        QLineEdit editor;
        editor.setText(QString::fromUtf8(c.typed));
        delegate->setModelData(&editor, attributes->PropGrid->model(), attributes->PropGrid->model()->index(0, 1));
        attributes->ButtonSaveAttrClick();
        EXPECT_EQ(stored(handle), QString::fromUtf8(c.stored) + code);
        if (QString(c.typed).startsWith("(n")) {
            EXPECT_EQ(int(dialogs.asked().size()), messages + 1);
        }
    }
}

TEST_P(AttributesInCad, LinkedTextsChangeInTheDrawing)
{
    const QString symbol = placeAt("Hydrant", 100.0, 200.0);
    const cadhost::Handle textHandle = drawing->add(cadhost::Entity::text("Stara", {5.0, 5.0, 0.0}, 2.0));
    const QString text = microStation ? QString::number(textHandle) : cadhost::handleText(textHandle);
    {
        const CadOperation link;
        ASSERT_EQ(vkSetXData(vkElementFromHandle(symbol), vkXDataAppName,
                             "nazwa=$texthandle[" + text + ",Stara];stan=E;KOD=X"),
                  1);
    }
    pick(symbol, "nazwa=$attr();stan=$attr()");
    EXPECT_EQ(attributes->cellValue(1), "Stara");
    ASSERT_TRUE(attributes->ChooseCellEditor(1, false));
    attributes->EditTextHandle->setText("Nowa, (1)");
    attributes->EditTextHandleChange();
    attributes->ButtonSaveAttrClick();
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
    ASSERT_TRUE(attributes->ChooseCellEditor(2, false)); // stan
    attributes->ComboBox1->setCurrentIndex(attributes->ComboBox1->findText("unknown"));
    attributes->ButtonSaveAttrClick();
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
    type(1, "200");
    attributes->ButtonSaveAttrClick();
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
    const cadhost::Handle textHandle = drawing->add(cadhost::Entity::text("Stara", {5.0, 5.0, 0.0}, 2.0));
    const QString text = microStation ? QString::number(textHandle) : cadhost::handleText(textHandle);
    const QString before = "nazwa=$texthandle[" + text + ",Stara];opis=;KOD=X";
    {
        const CadOperation link;
        ASSERT_EQ(vkSetXData(vkElementFromHandle(symbol), vkXDataAppName, before), 1);
    }
    pick(symbol, "nazwa=$attr();opis=$attr()");
    ASSERT_TRUE(attributes->ChooseCellEditor(1, false));
    attributes->EditTextHandle->setText("Nowa");
    attributes->EditTextHandleChange();
    type(2, QString(20000, u'x')); // more than the CAD keeps for an element
    seam.faults().raise("", "SetXData");
    dialogs.answerMessage(mrOk);
    attributes->ButtonSaveAttrClick();
    seam.faults().clear();
    const MessageRequest* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Nie mogę zapisać artybutów!");
    EXPECT_EQ(entity(text)->textData()->text, "Stara");
    EXPECT_EQ(stored(symbol), before);
}

INSTANTIATE_TEST_SUITE_P(BothPersonalities, AttributesInCad,
                         ::testing::Values(int(CadKind::Acad), int(CadKind::Ustn)));

} // namespace
