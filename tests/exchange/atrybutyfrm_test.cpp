// The attribute window on its own: the rows it shows, the editor each row gets, how edits are
// recorded and checked, the value editor windows it opens and the placement commands.

#include "exchange/attributes/atrybutyfrm.h"
#include "exchange/attributes/dicthelperfrm.h"
#include "exchange/attributes/gesdaneosobyeditorfrm.h"
#include "exchange/attributes/multivalueeditorfrm.h"
#include "exchange/attributes/objlinkeditorfrm.h"
#include "exchange/attributes/xmltreeviewfrm.h"

#include "common/paramstring.h"
#include "common/scripteddialogservice.h"
#include "cadbridge/state/bridgestate.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/exchange/attributefixture.h"
#include "tests/exchange/fakeattributehost.h"
#include "tests/support/picture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Ten attributes, which become rows 1 to 10 in this order: "nazwa" is 1, "funkcja" 9 and "adres"
// 10. The tests pass these numbers to cellValue() and ChooseCellEditor(), while the grid itself
// and rows() count from 0.
const QString kSpec = "nazwa=$attr(Wisła);stan=$attr();material=$attr();dataPomiaru=$attr($gmldate);"
                      "obiekt=$attr();opis=$attr();przedstawiciel=$attr(unknown);idMaterialu=$attm();"
                      "funkcja=m;adres=$attr()";

// Holds a shown window over a fake host, with the test dictionaries and scripted dialogs in force
// around it. The tests drive the window by calling its handlers directly or by emitting widget
// signals, then read the cells, the recorded changes and what the host was asked to do.
class AttributeWindowTest : public ::testing::Test
{
protected:
    AttributeWindowTest() { frm.show(); }

    // The editor shown over the value cell of a row, by its name.
    QString editorOf(int row)
    {
        if (!frm.ChooseCellEditor(row, true))
            return "grid";
        for (QWidget* w : {frm.PanelCombo, static_cast<QWidget*>(frm.DateEdit1), frm.PanelTextHandle, frm.PanelMoreEdit}) {
            if (w->isVisibleTo(&frm))
                return w->objectName();
        }
        return "none";
    }

    // The order matters: members are built from top to bottom and destroyed in reverse, so the
    // dictionaries, the dialog service and the host are there before the window and outlive it.
    ScopedDictionaries dictionaries{TestDictionaryLines()};
    ScriptedDialogService dialogs;
    ScopedDialogService scopedDialogs{dialogs};
    FakeAttributeHost host;
    TAtrybutyFrm frm{host};
};

TEST_F(AttributeWindowTest, ShowsTheRowsAndGivesTheAttributeStringBack)
{
    // KOD has no entry in kSpec: it gets no row, yet comes back at the end of the attribute
    // string. "opis" arrives as a handle with its text; the cell shows the text alone, the string
    // keeps the handle.
    frm.ShowAttributes(kSpec, "KOD=SUWO01;opis=$texthandle[1F,stary opis];adres=(ul=Długa;nr=1)");
    EXPECT_EQ(frm.windowTitle(), "Atrybuty");
    ASSERT_EQ(frm.PropGrid->rowCount(), 10);
    EXPECT_EQ(frm.PropGrid->horizontalHeaderItem(0)->text(), "Atrybut");
    EXPECT_EQ(frm.PropGrid->horizontalHeaderItem(1)->text(), "Wartość");
    EXPECT_EQ(frm.cellValue(1), "Wisła");
    EXPECT_EQ(frm.cellValue(6), "stary opis");
    EXPECT_EQ(frm.cellValue(7), "unknown");
    EXPECT_EQ(frm.cellValue(10), "( ... )");
    EXPECT_FALSE(frm.ButtonSaveAttr->isEnabled());
    EXPECT_FALSE(frm.ButtonPlaceMore->isEnabled());
    EXPECT_EQ(frm.CurrentRow(), -1); // "nazwa" has no editor of its own: the grid's serves
    // "funkcja" and the locked group "adres" have rows but are left out of the string. "material"
    // was given no value and comes back as "other: bd". The date defaults to today, which is why
    // the expectation is put together at run time.
    EXPECT_EQ(frm.GetAttributeString(),
              "nazwa=Wisła;stan=missing;material=other: bd;dataPomiaru=" + QDate::currentDate().toString("yyyy-MM-dd") +
                  ";obiekt=;opis=$texthandle[1F,stary opis];przedstawiciel=unknown;idMaterialu=;KOD=SUWO01");
    savePicture(frm, "atrybuty");

    frm.ClearAttributes();
    EXPECT_EQ(frm.PropGrid->rowCount(), 1);
    EXPECT_EQ(frm.GetAttributeString(), "KOD=SUWO01");
    EXPECT_TRUE(frm.ChangedValues().isEmpty());
    EXPECT_EQ(frm.CurrentRow(), -1);
}

TEST_F(AttributeWindowTest, EachValueGetsItsEditor)
{
    frm.ShowAttributes(kSpec + ";srednica=$attr()", "KOD=A;opis=$texthandle[1F,x];obiekt=1A|2B");
    const struct
    {
        int row;
        const char* editor;
    } cases[] = {
        {1, "grid"},            // no dictionary
        {2, "PanelCombo"},      // closed list
        {3, "PanelCombo"},      // open list
        {4, "DateEdit1"},
        {5, "PanelTextHandle"}, // a link attribute
        {6, "PanelTextHandle"}, // a linked text
        {7, "PanelMoreEdit"},   // a person
        {8, "PanelMoreEdit"},   // a list
        {11, "grid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editorOf(c.row), c.editor) << c.row;

    // ComboBox1, EditTextHandle and MoreEdit each serve two of these rows, so a row has to be
    // chosen again before its settings are checked: row 2 leaves the combo closed, row 3 opens it
    // for typing.
    ASSERT_TRUE(frm.ChooseCellEditor(2, false));
    EXPECT_FALSE(frm.ComboBox1->isEditable());
    EXPECT_EQ(frm.ComboBox1->count(), 3);
    EXPECT_TRUE(frm.ButtonCombo->isVisibleTo(&frm)); // "missing" is a nil reason
    ASSERT_TRUE(frm.ChooseCellEditor(3, false));
    EXPECT_TRUE(frm.ComboBox1->isEditable()); // "other" lets the user type
    EXPECT_EQ(frm.ComboBox1->findText("other"), -1);
    EXPECT_TRUE(frm.ButtonCombo->isVisibleTo(&frm)); // "drewno" has a description
    ASSERT_TRUE(frm.ChooseCellEditor(5, false));
    EXPECT_TRUE(frm.EditTextHandle->isReadOnly());
    EXPECT_EQ(frm.ButtonZoom->text(), "...");
    ASSERT_TRUE(frm.ChooseCellEditor(6, false));
    EXPECT_FALSE(frm.EditTextHandle->isReadOnly());
    EXPECT_EQ(frm.ButtonZoom->text(), "(+)");
    ASSERT_TRUE(frm.ChooseCellEditor(7, false));
    EXPECT_TRUE(frm.MoreEdit->isReadOnly());
    ASSERT_TRUE(frm.ChooseCellEditor(8, false));
    EXPECT_FALSE(frm.MoreEdit->isReadOnly()); // a list without "|" yet
    // The editor lies over the value cell.
    const QRect cell = frm.PropGrid->visualItemRect(frm.PropGrid->item(7, 1));
    EXPECT_EQ(frm.PanelMoreEdit->geometry().topLeft(), cell.topLeft() + QPoint(1, 1));
    savePicture(frm, "atrybuty-edytor");
}

TEST_F(AttributeWindowTest, EditsAreRecordedAndTheSaveButtonFollows)
{
    frm.ShowAttributes(kSpec, "KOD=A;dataPomiaru=missing");
    // The grid's own editor: the first change is recorded, the next one enables the button.
    frm.PropGridSetEditText(1, "O");
    EXPECT_EQ(frm.ChangedValues(), ";nazwa=O");
    EXPECT_FALSE(frm.ButtonSaveAttr->isEnabled());
    frm.PropGridSetEditText(1, "Odra");
    EXPECT_TRUE(frm.ButtonSaveAttr->isEnabled());

    ASSERT_TRUE(frm.ChooseCellEditor(2, false));
    frm.ComboBox1->setCurrentIndex(frm.ComboBox1->findText("N"));
    EXPECT_EQ(frm.cellValue(2), "N");
    EXPECT_EQ(GetParam(frm.ChangedValues(), "stan"), "N");

    // A date row with a nil reason shows no date and keeps the reason when left without one.
    ASSERT_TRUE(frm.ChooseCellEditor(4, false));
    // The picker's minimum date stands for "no date". Passing it through the change handler must
    // not overwrite "missing".
    EXPECT_EQ(frm.DateEdit1->date(), frm.DateEdit1->minimumDate());
    frm.DateEdit1Change();
    EXPECT_EQ(frm.cellValue(4), "missing");
    // The picker's date is taken when the picker is left.
    frm.DateEdit1->setDate(QDate(2023, 5, 17));
    EXPECT_EQ(frm.cellValue(4), "missing");
    // setDate() called from code does not emit editingFinished, so the test emits it to play the
    // user leaving the picker.
    emit frm.DateEdit1->editingFinished();
    EXPECT_EQ(frm.cellValue(4), "2023-05-17");
    // A date row without a nil reason left without a date holds the picker's "no date".
    frm.DateEdit1->setDate(frm.DateEdit1->minimumDate());
    emit frm.DateEdit1->editingFinished();
    // "missing" was replaced by 2023-05-17 above, so there is no reason left to keep and the
    // minimum date itself is written.
    EXPECT_EQ(frm.cellValue(4), "0001-01-01");

    // Typed text of an open list, and what a typed value may not do.
    ASSERT_TRUE(frm.ChooseCellEditor(3, false));
    frm.ComboBox1->setEditText("glina;KOD=Z");
    frm.ComboBox1Change();
    // A ";" separates attributes, so the typed one becomes a comma; kept, it would add a second
    // KOD to the attribute string, which the count below rules out.
    EXPECT_EQ(frm.cellValue(3), "glina,KOD=Z");
    frm.ComboBox1->setEditText("(glina");
    frm.ComboBox1Change();
    EXPECT_EQ(frm.cellValue(3), "glina,KOD=Z");
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_EQ(ParamsToStringList(frm.GetAttributeString(), ";", true).filter(QRegularExpression("^KOD=")).size(), 1);
    // Text typed into an open list stands bare in the cell and gets its "other: " prefix only in
    // the string.
    EXPECT_TRUE(frm.GetAttributeString().contains("material=other: glina,KOD=Z;"));
}

TEST_F(AttributeWindowTest, ChecksStopTheSaveWithTheUsersValuesKept)
{
    frm.ShowAttributes("srednica=$attr();wymiarPoziomy=$attr()", "KOD=A");
    frm.PropGridSetEditText(1, "-5");
    // vkPlacedHandle is not part of the fixture, so its value would carry over into later tests;
    // the last line clears it.
    vkPlacedHandle = "1F";
    frm.ButtonSaveAttrClick();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], "Nieprawidłowa wartość atrybutu srednica.\rWymagana dodatnia liczba całkowita [mm].");
    EXPECT_FALSE(frm.ButtonSaveAttr->isEnabled());
    EXPECT_EQ(frm.cellValue(1), "-5");
    vkPlacedHandle.clear();
}

TEST_F(AttributeWindowTest, TheValueEditorWindowsGiveTheirResultsToTheRow)
{
    frm.ShowAttributes(kSpec, "KOD=A;adres=(ul=Długa & Krótka;nr=1)");
    // Each expect() registers what to do in a window of that name and has to come before the click
    // that opens it, as the window is worked through and closed before the click returns. An
    // ASSERT inside such a function leaves that function only, not the test.
    WindowScript script;
    // The dictionary chooser: filtered, and its choice taken into the cell.
    script.expect("DictHelperFrm", [](QDialog& window) {
        auto& helper = static_cast<TDictHelperFrm&>(window);
        EXPECT_EQ(helper.windowTitle(), "Wybór wartości atrybutu - material");
        EXPECT_EQ(helper.ListView1->topLevelItemCount(), 2);
        savePicture(helper, "wybor-wartosci-atrybutu");
        // "iglast" is part of the description "drewno iglaste", whose code is 2. The choice puts
        // the code into the cell, not the description.
        helper.EditFilter->setText("iglast");
        ASSERT_EQ(helper.ListView1->topLevelItemCount(), 1);
        EXPECT_FALSE(helper.ButtonOK->isEnabled());
        helper.ListView1->topLevelItem(0)->setSelected(true);
        clickButton(helper, "ButtonOK");
    });
    ASSERT_TRUE(frm.ChooseCellEditor(3, false));
    frm.ButtonComboClick();
    EXPECT_EQ(frm.cellValue(3), "2");
    EXPECT_TRUE(frm.ButtonSaveAttr->isEnabled());

    // The list editor: lines become a list, and the list edit turns read-only.
    script.expect("MultiValueEditorFrm", [](QDialog& window) {
        auto& editor = static_cast<TMultiValueEditorFrm&>(window);
        editor.Memo1->setPlainText("P.0.2001.1\nC.x.2010.2\n");
        savePicture(editor, "lista-wartosci");
        clickButton(editor, "ButtonOK");
    });
    ASSERT_TRUE(frm.ChooseCellEditor(8, false));
    frm.ButtonMoreEditClick();
    // The new value contains "|", which makes the edit read-only, so further changes to the list
    // go through its window.
    EXPECT_EQ(frm.cellValue(8), "P.0.2001.1|C.x.2010.2|");
    EXPECT_TRUE(frm.MoreEdit->isReadOnly());

    // The person editor: a nil reason loaded, names typed, the group behind "( ... )".
    script.expect("GES_DaneOsobyEditorFrm", [](QDialog& window) {
        auto& editor = static_cast<TGES_DaneOsobyEditorFrm&>(window);
        EXPECT_EQ(editor.windowTitle(), "GES_DaneOsoby - edycja");
        EXPECT_TRUE(editor.CheckBoxNil->isChecked());
        EXPECT_EQ(editor.ComboBoxNil->currentText(), "unknown");
        EXPECT_EQ(editor.StringGrid1->rowCount(), 7);
        // Typing a name clears the nil box by itself. The ";" is stored as a comma, since it would
        // end the parameter, while the balanced parentheses stay.
        editor.StringGrid1->item(0, 1)->setText("Wodociągi; Sp. (z o.o.)");
        EXPECT_FALSE(editor.CheckBoxNil->isChecked());
        EXPECT_TRUE(editor.ButtonOK->isEnabled());
        savePicture(editor, "ges-daneosoby");
        clickButton(editor, "ButtonOK");
    });
    ASSERT_TRUE(frm.ChooseCellEditor(7, false));
    frm.ButtonMoreEditClick();
    EXPECT_EQ(frm.cellValue(7), "( ... )");
    // Row 7 is index 6 here. The cell shows only "( ... )"; the whole group is kept in raw and is
    // what goes into the attribute string.
    EXPECT_EQ(frm.rows()[6].raw, "(GES_DaneOsoby=(nazwaPelna=Wodociągi, Sp. (z o.o.)))");
    EXPECT_TRUE(frm.GetAttributeString().contains(";przedstawiciel=(GES_DaneOsoby=(nazwaPelna=Wodociągi, Sp. (z o.o.)));"));

    // The preview of a locked group.
    script.expect("XmlTreeViewFrm", [](QDialog& window) {
        auto& preview = static_cast<TXmlTreeViewFrm&>(window);
        EXPECT_EQ(preview.windowTitle(), "Podgląd danych XML");
        EXPECT_EQ(preview.TreeView1->topLevelItemCount(), 2);
        EXPECT_EQ(preview.TreeView1->topLevelItem(0)->child(0)->text(0), "Długa & Krótka");
        savePicture(preview, "podglad-danych-xml");
        clickButton(preview, "ButtonClose");
    });
    // Grid row 9 is "adres". A click on its value opens the preview, where "ul" and "nr" become
    // the two top items.
    emit frm.PropGrid->cellClicked(9, 1);

    // Several linked objects are listed, one zoomed to.
    frm.ShowAttributes(kSpec, "KOD=A;obiekt=1A|2B");
    script.expect("ObjLinkEditorFrm", [](QDialog& window) {
        auto& list = static_cast<TObjLinkEditorFrm&>(window);
        ASSERT_EQ(list.ListBox1->count(), 2);
        EXPECT_FALSE(list.ButtonZoom->isEnabled());
        list.ListBox1->setCurrentRow(1);
        savePicture(list, "lista-obiektow");
        clickButton(list, "ButtonZoom");
        clickButton(list, "ButtonClose");
    });
    ASSERT_TRUE(frm.ChooseCellEditor(5, false));
    frm.ButtonZoomClick();
    EXPECT_EQ(host.calls, QStringList({"zoom 2B"}));
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join('\n').toStdString();
}

TEST_F(AttributeWindowTest, ThePersonEditorsLayoutsFollowTheBaseModelVersion)
{
    // The version and the attribute's name select the layout together: with version 1,
    // "przedstawiciel" gets the party layout of 13 rows and "wladajacy" below gets another.
    TGES_DaneOsobyEditorFrm party(1);
    party.Load("przedstawiciel", "(gmd:CI_ResponsibleParty=(gmd:organisationName=(gco:CharacterString=Urząd)))");
    EXPECT_EQ(party.windowTitle(), "CI_ResponsibleParty - edycja");
    EXPECT_EQ(party.CheckBoxNil->text(), "Brak danych");
    EXPECT_FALSE(party.ComboBoxNil->isVisibleTo(&party));
    EXPECT_EQ(party.StringGrid1->rowCount(), 13);
    EXPECT_EQ(party.StringGrid1->item(0, 1)->text(), "Urząd");
    // Grid row 3 is the phone. The result wraps it in contactInfo, CI_Contact, phone and
    // CI_Telephone; fields without a value are left out, and gmd:role closes the group though
    // nothing was entered for it.
    party.StringGrid1->item(3, 1)->setText("22 1");
    EXPECT_EQ(party.result(),
              "(gmd:CI_ResponsibleParty=(gmd:organisationName=(gco:CharacterString=Urząd);gmd:contactInfo=("
              "gmd:CI_Contact=(gmd:phone=(gmd:CI_Telephone=(gmd:voice=(gco:CharacterString=22 1)))));"
              "gmd:role(gco:nilReason='inapplicable')=))");
    party.show();
    savePicture(party, "ci-responsibleparty");

    TGES_DaneOsobyEditorFrm owner(1);
    owner.Load("wladajacy", "missing");
    EXPECT_EQ(owner.StringGrid1->item(5, 0)->text(), "Adres zagraniczny");
    EXPECT_TRUE(owner.CheckBoxNil->isChecked());
    EXPECT_EQ(owner.ComboBoxNil->currentText(), "missing");
    EXPECT_TRUE(owner.ButtonOK->isEnabled());
    owner.CheckBoxNil->setChecked(false);
    EXPECT_FALSE(owner.ButtonOK->isEnabled());
    // an unbalanced parenthesis is refused with a warning
    dialogs.answerMessage(mrOk);
    // The check runs inside setText(), so the warning's answer had to be queued beforehand, and
    // the cell is already empty again on the next line.
    owner.StringGrid1->item(0, 1)->setText("Firma (");
    EXPECT_EQ(owner.StringGrid1->item(0, 1)->text(), "");
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(AttributeWindowTest, PlacingAtClipboardPointsRestoresTheWindowAndTheModeWhateverHappens)
{
    frm.ShowAttributes(kSpec, "KOD=A");
    QApplication::clipboard()->setText("1 100.5 200.25 10 K\n2 101 201 1e20 K\n");
    QString listed;
    // Plays the point program: it reads the list file, checks that the window is hidden meanwhile
    // and reports two points. The second has 1e20 as its height, which the activation receives as
    // 0.
    host.onLoadPoints = [&](const QString& file, const AttributeWindowHost::PointCallback& point) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        listed = QString::fromLocal8Bit(f.readAll());
        EXPECT_FALSE(frm.isVisible());
        point("1", 100.5, 200.25, 10.0);
        point("2", 101.0, 201.0, 1e20);
    };
    QString tempFile;
    host.onActivate = [&] { EXPECT_EQ(host.state.ActivationMode, 6); };
    frm.N11Click();
    // The clipboard's LF line ends become CRLF in the list file, and the last one is dropped.
    EXPECT_EQ(listed, "1 100.5 200.25 10 K\r\n2 101 201 1e20 K");
    EXPECT_EQ(host.calls, QStringList({"load points", "activate 6 100.5,200.25,10 1", "activate 6 101,201,0 2"}));
    EXPECT_EQ(host.state.ActivationMode, 0);
    EXPECT_TRUE(frm.isVisible());

    // A failing activation leaves no mode 6 behind and no list file.
    host.calls.clear();
    // The exception must reach the caller with the mode reset, the window shown and the list file
    // deleted on the way out. The file's name is noted during loading, when it is handed to the
    // host.
    host.onActivate = [] { throw std::runtime_error("activation failed"); };
    host.onLoadPoints = [&](const QString& file, const AttributeWindowHost::PointCallback& point) {
        tempFile = file;
        point("1", 1, 2, 3);
    };
    EXPECT_THROW(frm.N11Click(), std::runtime_error);
    EXPECT_EQ(host.state.ActivationMode, 0);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_FALSE(QFile::exists(tempFile));

    // Without the point-base program nothing happens.
    host.calls.clear();
    host.pointBase = false;
    frm.N11Click();
    EXPECT_TRUE(host.calls.isEmpty());

    // A list too long for one run is refused.
    host.pointBase = true;
    QString many;
    for (int i = 0; i < 10001; ++i)
        many += QString("%1 1 2 3\n").arg(i);
    QApplication::clipboard()->setText(many);
    frm.N11Click();
    EXPECT_TRUE(host.calls.isEmpty());
    // The messages are not cleared anywhere in this test, so a single one also shows that the
    // earlier runs, the failed one included, gave none.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith("Schowek zawiera zbyt wiele wierszy (10001)"));
}

TEST_F(AttributeWindowTest, TheTableGoesToTheClipboard)
{
    frm.ShowAttributes("nazwa=$attr(a);stan=$attr(E)", "KOD=A");
    // Cells are separated by tabs and each line ends in CRLF, the last one too. KOD is absent
    // because it has no row in the grid.
    frm.Kopiujraportdoschowka1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Atrybut\tWartość\r\nnazwa\ta\r\nstan\tE\r\n");
    frm.ButtonPlaceMoreClick();
    EXPECT_EQ(host.calls, QStringList({"place more"}));
}

} // namespace
