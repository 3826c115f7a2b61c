// The dialogs "Opis piętrowy" and "Opis przewodu": the texts they hand on, their layouts and
// the descriptions they compose.

#include "tests/support/picture.h"
#include "tools/descriptions/elevationtexts.h"
#include "tools/descriptions/networkkinds.h"
#include "tools/descriptions/opisprzewfrm.h"
#include "tools/descriptions/opisstudzfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Covers two description dialogs and the plain functions that compose their texts. The functions
// are checked with tables of inputs and expected strings, the dialogs by setting their fields and
// reading the labels, lists and result members. Where a dialog must really be confirmed or
// cancelled, the test queues its actions on a zero timer before exec, so that they run inside the
// modal loop and end it. The conduit dialog also keeps what was confirmed, so some tests run the
// same dialog several times and depend on that order.
TEST(ElevationTexts, TheTextsFollowTheFieldsTheDifferenceAndTheSeparator)
{
    struct Case
    {
        const char* top;
        const char* bottom;
        // When set, the lower field holds an amount to subtract and not an elevation: 105.20 with
        // 2.5 gives 102.70.
        bool difference;
        // Applies to computed values. Typed ones keep their digits, so with three decimals
        // "105.20" stays as it is while the computed lower value becomes "102.700".
        int decimals;
        bool dot;
        const char* topText;
        const char* bottomText;
        const char* resultLine;
        // Follows the difference and not the result: it is set when the difference is zero or
        // negative. With "100" and "-1" the computed 101,0 is positive, yet the line is red
        // because the difference is -1.
        bool red;
    };
    const Case cases[] = {
        {"105.20", "102.70", false, 2, false, "105,20", "102,70", "Różnica: 2,50", false},
        {"105,20", "102,70", false, 2, true, "105.20", "102.70", "Różnica: 2.50", false},
        {"105.20", "2.5", true, 2, false, "105,20", "102,70", "Rzędna dolna: 102,70", false},
        {"105.20", "2.5", true, 3, true, "105.20", "102.700", "Rzędna dolna: 102.700", false},
        // The lower value above the upper one, a negative difference to subtract.
        {"102.70", "105.20", false, 2, false, "102,70", "105,20", "Różnica: -2,50", true},
        {"100", "-1", true, 1, false, "100", "101,0", "Rzędna dolna: 101,0", true},
        // Several lower values: the first one counts, all are handed on.
        {"105.20", "102.70 101.20", false, 2, false, "105,20", "102,70 101,20", "Różnica: 2,50",
         false},
        {"105.20", "2.5 7", true, 2, false, "105,20", "102,70", "Rzędna dolna: 102,70", false},
        // Zero is an elevation like any other.
        {"0.50", "0", false, 2, false, "0,50", "0", "Różnica: 0,50", false},
        {"0.00", "0.00", false, 2, false, "0,00", "0,00", "Różnica: 0,00", true},
        // Without both values there is nothing to compute; a text that is no number stays.
        {"105.20", "", false, 2, false, "105,20", "-", "", false},
        {"", "", true, 2, false, "-", "-", "", false},
        {"brak", "1.5", false, 2, false, "brak", "1,5", "", false},
        {"1.5", "wlot.3", false, 2, false, "1,5", "wlot.3", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.top) + " | " + c.bottom + (c.difference ? " diff" : ""));
        const ElevationTexts t =
            ComputeElevationTexts(c.top, c.bottom, c.difference, c.decimals, c.dot);
        EXPECT_EQ(t.topText, c.topText);
        EXPECT_EQ(t.bottomText, c.bottomText);
        EXPECT_EQ(t.resultLine, c.resultLine);
        EXPECT_EQ(t.resultRed, c.red);
        // The label depends on the mode alone, so it is also expected when the fields are empty or
        // hold no number.
        EXPECT_EQ(t.lowerLabel, c.difference ? "Różnica:" : "Dół:");
    }
}

// Every test gets a fresh dialog, so checks of the initial state do not depend on other tests.
class OpisStudzFrmTest : public ::testing::Test
{
protected:
    // Reads the widget's own hidden flag. isVisible would be false for every child as long as the
    // dialog itself is not on screen.
    static bool shown(const QWidget* w) { return !w->isHidden(); }
    // The colour is looked up in the label's palette, so a label coloured by a style sheet or rich
    // text could fail this check.
    static bool red(const QLabel* label)
    {
        return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }

    TOpisStudzFrm frm;
};

TEST_F(OpisStudzFrmTest, TheFieldsGiveTheTextsAndTheResultLineInItsColour)
{
    EXPECT_EQ(frm.windowTitle(), "Opis piętrowy");
    EXPECT_EQ(frm.SpinEditPrec->value(), 2);
    EXPECT_EQ(frm.SpinEditPrec->minimum(), 1);
    EXPECT_EQ(frm.SpinEditPrec->maximum(), 3);
    EXPECT_TRUE(frm.RadioButtonUnderline->isChecked());
    EXPECT_EQ(frm.EditD->toolTip(),
              "Jeśli chcesz umieścić więcej rzędnych - wpisz je rozdzielając spacjami");

    // Setting the texts is enough: the result line is expected to follow each edit without any
    // button.
    frm.EditG->setText("105.20");
    frm.EditD->setText("102.70");
    EXPECT_EQ(frm.Label1->text(), "Różnica: 2,50");
    EXPECT_FALSE(red(frm.Label1));
    frm.EditD->setText("106");
    EXPECT_EQ(frm.Label1->text(), "Różnica: -0,80");
    EXPECT_TRUE(red(frm.Label1));
    // The same 106 now counts as a difference. The number stays 105.20 - 106 = -0.80, but it is
    // now the lower elevation, and the red goes because the difference is positive.
    frm.CheckBox1->click();
    EXPECT_EQ(frm.Label3->text(), "Różnica:");
    EXPECT_EQ(frm.Label1->text(), "Rzędna dolna: -0,80");
    EXPECT_FALSE(red(frm.Label1));
    // One decimal place turns 105.20 - 2.5 into "102,7", while the typed upper text keeps both its
    // digits.
    frm.SpinEditPrec->setValue(1);
    frm.EditD->setText("2.5");
    EXPECT_EQ(frm.Label1->text(), "Rzędna dolna: 102,7");
    EXPECT_EQ(frm.BottomText, "102,7");
    EXPECT_EQ(frm.TopText, "105,20");
    frm.show();
    savePicture(frm, "opis-pietrowy-roznica");
    // Back to two elevations: 105.20 - 106.1 is negative, so the line has to turn red again.
    frm.CheckBox1->click();
    frm.EditD->setText("106.1");
    EXPECT_TRUE(red(frm.Label1));
    savePicture(frm, "opis-pietrowy-ujemna");
}

TEST_F(OpisStudzFrmTest, OkConfirmsAndShowingAsksAgain)
{
    frm.DecimalSeparatorDot = true;
    frm.EditG->setText("12,5");
    // exec blocks until the dialog closes, so the edits and the click are queued first and run
    // once its event loop has started.
    QTimer::singleShot(0, &frm, [this] {
        // The answer already reads 2, the value cancelling leaves, before anything is clicked.
        // Just OK turns it into 1 here.
        EXPECT_EQ(frm.DialogAnswer, 2);
        frm.EditD->setText("10,25");
        frm.BitBtn1->click();
    });
    frm.exec();
    EXPECT_EQ(frm.DialogAnswer, 1);
    EXPECT_EQ(frm.TopText, "12.5");
    EXPECT_EQ(frm.BottomText, "10.25");

    // The previous run left the answer at 1. Cancelling has to give 2, so an old confirmation
    // cannot pass for a new one.
    QTimer::singleShot(0, &frm, [this] { frm.BitBtn2->click(); });
    frm.exec();
    EXPECT_EQ(frm.DialogAnswer, 2);
}

TEST_F(OpisStudzFrmTest, TheConduitLayoutAsksForOneElevation)
{
    frm.show();
    savePicture(frm, "opis-pietrowy");
    // The same dialog serves both uses: the layout switch changes captions and hides or shows
    // fields on the existing widgets.
    frm.SetConduitLayout(true);
    EXPECT_EQ(frm.windowTitle(), "Rzędna przewodu");
    EXPECT_EQ(frm.GroupBox1->title(), "Opcje");
    EXPECT_EQ(frm.Label2->text(), "Rzędna:");
    EXPECT_FALSE(shown(frm.EditD));
    EXPECT_FALSE(shown(frm.Label3));
    EXPECT_FALSE(shown(frm.CheckBox1));
    EXPECT_EQ(frm.RadioButtonUnderline->text(), "Na przewodzie");
    EXPECT_EQ(frm.RadioButtonNone->text(), "Zwykły tekst");
    EXPECT_TRUE(shown(frm.RadioButtonRotate));
    EXPECT_TRUE(shown(frm.RadioButtonLeft));
    savePicture(frm, "rzedna-przewodu");

    // Switching back must restore the captions as well as the fields, since one dialog may be used
    // in both layouts in turn.
    frm.SetConduitLayout(false);
    EXPECT_EQ(frm.windowTitle(), "Opis piętrowy");
    EXPECT_EQ(frm.GroupBox1->title(), "Odnośnik/podkreślenie");
    EXPECT_EQ(frm.Label2->text(), "Góra:");
    EXPECT_TRUE(shown(frm.EditD));
    EXPECT_TRUE(shown(frm.CheckBox1));
    EXPECT_EQ(frm.RadioButtonUnderline->text(), "Podkreślenie");
    EXPECT_EQ(frm.RadioButtonNone->text(), "Brak");
    EXPECT_FALSE(shown(frm.RadioButtonRotate));
}

TEST(ConduitDescriptionText, ThePartsComeInTheirOrder)
{
    struct Case
    {
        ConduitDescriptionParts parts;
        const char* text;
    };
    // Takes the parts in the order of the struct's members, so each row below reads as kind, type,
    // source, count code and count, then width and height, each size after its shown flag.
    const auto parts = [](QChar kind, QChar type, QChar source, const QString& countCode,
                          int count, bool widthShown, const QString& width, bool heightShown,
                          const QString& height) {
        return ConduitDescriptionParts{kind,       type,  source,      countCode, count,
                                       widthShown, width, heightShown, height};
    };
    // The text runs kind, type, source, count, width, height. An absent letter adds nothing, and
    // the height brings its dot along even when the width is empty, as in "ks.500". The "x" stands
    // between a count and a width, so a count with the width hidden gives "tmB2".
    const Case cases[] = {
        {parts(u'w', u'o', u'A', "", 0, true, "150", false, ""), "woA150"},
        {parts(u'k', {}, {}, "", 0, true, "300", true, "500"), "k300.500"},
        {parts(u'k', u's', {}, "", 0, true, "", true, "500"), "ks.500"},
        // A heat network's count says how many pipes, and one goes without saying.
        {parts(u'c', u'w', {}, "UKC", 1, true, "100", false, ""), "cw100"},
        {parts(u'c', u'w', {}, "UKC", 3, true, "100", false, ""), "cw3x100"},
        {parts(u't', u'm', u'B', "UKT", 2, false, "7", false, ""), "tmB2"},
        {parts(u't', {}, {}, "UKT", 0, false, "", false, ""), "t"},
        // A hidden box adds nothing, whatever it holds.
        {parts(u'e', u'N', {}, "", 5, false, "40", false, "3"), "eN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConduitDescriptionText(c.parts), c.text);
    }
}

// Each test starts with its own dialog, so remembered entries and chosen sources pass between runs
// within one test but not between tests.
class OpisPrzewFrmTest : public ::testing::Test
{
protected:
    // The test of the kinds never opens the dialog, so it has to rely on the hidden flag and not
    // on what is on screen.
    static bool shown(const QWidget* w) { return !w->isHidden(); }
    static QStringList items(const QComboBox* box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
        return list;
    }
    // The dialog shown and confirmed (or cancelled) with what `act` did in it.
    void run(const std::function<void()>& act, bool ok = true)
    {
        // `act` runs inside the dialog's modal loop, after opening has prepared the boxes, and the
        // click that follows ends the loop.
        QTimer::singleShot(0, &frm, [this, act, ok] {
            act();
            (ok ? frm.BitBtn1 : frm.BitBtn2)->click();
        });
        // Returns after the click, so callers can check the outcome right after `run`, and `act`
        // may refer to their local variables.
        frm.exec();
    }

    TOpisPrzewFrm frm;
};

// Every kind sets its codes, its type list and the boxes it has, with their labels and hints.
TEST_F(OpisPrzewFrmTest, EachKindShowsItsBoxes)
{
    struct Case
    {
        QChar letter;
        const char* typeCode;
        int types; // after "Pusty"
        // An empty code means that the kind lacks that box. The same holds for the type, height
        // and count codes.
        const char* widthCode;
        const char* heightCode;
        const char* countCode;
        const char* widthHint;
    };
    // The rows stand in the order of the kinds' combo box, because the loop uses one index for
    // both.
    const Case cases[] = {
        {u'w', "ULW", 2, "UBW", "", "", "Średnica"},
        {u'k', "ULK", 5, "UBK", "UPK", "", "Wymiar poziomy"},
        {u'g', "ULG", 3, "UBG", "", "", "Średnica"},
        {u'c', "ULC", 3, "UBC", "", "UKC", "Średnica"},
        {u'e', "ULE", 4, "", "", "", ""},
        {u't', "ULT", 2, "", "", "UKT", ""},
        {u'b', "", 0, "UBB", "", "", "Średnica"},
        {u'x', "ULX", 2, "UBX", "", "", "Średnica"},
        {u'n', "", 0, "UBN", "", "", "Średnica"},
        {u'p', "", 0, "UBP", "", "", "Średnica"},
        {u'a', "ULA", 2, "", "", "", ""},
        {u'v', "ULV", 2, "", "", "", ""},
        {u'm', "", 0, "UBM", "", "", "Średnica"},
        {u'i', "", 0, "UBI", "UPI", "", "Wymiar poziomy"},
        {u'z', "", 0, "UBZ", "UPZ", "", "Wymiar poziomy"},
        {u'j', "ULJ", 2, "", "", "", ""},
    };
    // Stops the test on a mismatch, since the loop reads an item of the box for every row.
    ASSERT_EQ(frm.ComboBoxRodzaj->count(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(QString(c.letter).toStdString());
        EXPECT_EQ(frm.ComboBoxRodzaj->itemText(i).at(0), c.letter) << "the kinds' order";
        frm.SelectNetworkKind(c.letter);
        EXPECT_EQ(frm.NetworkKind, c.letter);
        // The name is the item's text without its first three characters, which begin with the
        // kind's letter.
        EXPECT_EQ(frm.NetworkKindName, frm.ComboBoxRodzaj->itemText(i).mid(3));
        EXPECT_EQ(frm.TypeCode, c.typeCode);
        EXPECT_EQ(frm.WidthCode, c.widthCode);
        EXPECT_EQ(frm.HeightCode, c.heightCode);
        EXPECT_EQ(frm.CountCode, c.countCode);
        const bool typed = *c.typeCode != 0;
        EXPECT_EQ(shown(frm.ComboBoxTyp), typed);
        // A kind with types has one entry more than its types, for the empty choice: "w" has 2 + 1
        // = 3. A kind without types keeps a single entry, spelled in lower case.
        EXPECT_EQ(frm.ComboBoxTyp->count(), typed ? c.types + 1 : 1);
        EXPECT_EQ(frm.ComboBoxTyp->itemText(0), typed ? "Pusty" : "pusty");
        if (typed)
            EXPECT_EQ(frm.LabelTyp->text(), QString(c.typeCode) + ":");
        EXPECT_EQ(shown(frm.ComboBoxSzer), *c.widthCode != 0);
        EXPECT_EQ(shown(frm.ComboBoxWys), *c.heightCode != 0);
        EXPECT_EQ(shown(frm.EditLi), *c.countCode != 0);
        if (*c.widthCode) {
            EXPECT_EQ(frm.LabelSzer->text(), QString(c.widthCode) + ":");
            EXPECT_EQ(frm.ComboBoxSzer->toolTip(), c.widthHint);
        }
        if (*c.countCode)
            EXPECT_EQ(frm.EditLi->toolTip(),
                      c.letter == u't' ? "liczba użytych kanałów kanalizacji telekomunikacyjnej"
                                       : "liczba przewodów");
        // With nothing filled in, the description is the bare letter, so nothing may linger from
        // the kind selected in the previous round.
        EXPECT_EQ(frm.ComboBoxOpis->currentText(), QString(c.letter));
    }
    // A letter of no kind chooses nothing and leaves the choice to the user.
    frm.SelectNetworkKind(u'q');
    // The last valid kind, "j", must not survive: an unknown letter resets the kind to a space.
    EXPECT_EQ(frm.NetworkKind, u' ');
}

TEST_F(OpisPrzewFrmTest, TheBoxesComposeTheDescription)
{
    frm.SelectNetworkKind(u'w');
    run([this] {
        EXPECT_EQ(frm.ComboBoxZRD->currentIndex(), 0) << "no source chosen yet";
        EXPECT_EQ(frm.ComboBoxZRD->count(), 10);
        // The test calls the type's handler itself, and TworzOpis after choosing the source. The
        // width edited below gets no such call, so the description has to follow that edit by
        // itself.
        frm.ComboBoxTyp->setCurrentIndex(1);
        frm.ComboBoxTypChange();
        frm.ComboBoxZRD->setCurrentIndex(1);
        frm.TworzOpis();
        frm.ComboBoxSzer->setEditText("150");
        // Built from the kind "w", the type "o", the source "A" and the width 150.
        EXPECT_EQ(frm.ComboBoxOpis->currentText(), "woA150");
        frm.show();
        savePicture(frm, "opis-przewodu");
    });
    EXPECT_EQ(frm.DialogAnswer, 1);
    EXPECT_EQ(frm.NetworkType, u'o');

    // Changing the kind drops the type, whose list belongs to the kind, but keeps the source. The
    // next description therefore starts with "cA".
    frm.SelectNetworkKind(u'c');
    run([this] {
        frm.ComboBoxSzer->setEditText("100");
        // A count of one is left out of the text, while three is written as "3x" before the width.
        frm.EditLi->setValue(1);
        EXPECT_EQ(frm.ComboBoxOpis->currentText(), "cA100");
        frm.EditLi->setValue(3);
        EXPECT_EQ(frm.ComboBoxOpis->currentText(), "cA3x100");
    });
}

// A kind the command chose cannot be changed; the menu's (none) can.
TEST_F(OpisPrzewFrmTest, OnlyAnUnknownKindCanBeChosen)
{
    // The space selected after this run has to undo the lock, as the same dialog serves both ways
    // of opening.
    frm.SelectNetworkKind(u'g');
    run([this] { EXPECT_FALSE(frm.ComboBoxRodzaj->isEnabled()); });
    frm.SelectNetworkKind(u' ');
    run([this] {
        EXPECT_TRUE(frm.ComboBoxRodzaj->isEnabled());
        EXPECT_EQ(frm.NetworkKind, u' ');
        // Index 1 is "k", the second kind in the list. The choice reaches NetworkKind through the
        // change handler called next.
        frm.ComboBoxRodzaj->setCurrentIndex(1);
        frm.ComboBoxRodzajChange();
        EXPECT_EQ(frm.NetworkKind, u'k');
    });

    // Opened for the first time from the menu, the first kind is shown, none is chosen.
    TOpisPrzewFrm fresh;
    // A new dialog is needed here because `frm` has already been through other kinds.
    fresh.SelectNetworkKind(u' ');
    QTimer::singleShot(0, &fresh, [&fresh] {
        EXPECT_EQ(fresh.ComboBoxRodzaj->currentIndex(), 0);
        EXPECT_EQ(fresh.NetworkKind, u' ');
        EXPECT_TRUE(fresh.ComboBoxRodzaj->isEnabled());
        // The description previews the kind on display although NetworkKind is still a space, so
        // the text alone does not tell whether a kind was chosen.
        EXPECT_EQ(fresh.ComboBoxOpis->currentText(), "w");
        fresh.BitBtn1->click();
    });
    fresh.exec();
    EXPECT_TRUE(fresh.MemoRecent->toPlainText().isEmpty()) << "nothing is remembered without a kind";
}

TEST_F(OpisPrzewFrmTest, ConfirmedSizesAndDescriptionsAreOfferedAgainForTheirKind)
{
    frm.SelectNetworkKind(u'k');
    // The inner lambda captures by reference, which is fine because `run` does not return before
    // the dialog has closed.
    const auto confirm = [this](const QString& width, const QString& height) {
        run([&] {
            frm.ComboBoxSzer->setEditText(width);
            frm.ComboBoxWys->setEditText(height);
        });
    };
    confirm("300", "500");
    confirm("300", "600");
    // Each line starts with the kind's letter and a second one for the sort of entry: "s" for a
    // width, "w" for a height, "o" for a description. The second confirmation adds two lines and
    // not three, because the width 300 is already there.
    EXPECT_EQ(frm.MemoRecent->toPlainText(), "ks300\nkw500\nkok300.500\nkw600\nkok300.600");
    // Cancelled, nothing is remembered.
    run([this] { frm.ComboBoxSzer->setEditText("999"); }, false);
    // The width was typed before the cancel, so this shows that entries are stored on confirmation
    // and not while editing.
    EXPECT_FALSE(frm.MemoRecent->toPlainText().contains("999"));

    frm.SelectNetworkKind(u'w');
    EXPECT_EQ(frm.ComboBoxSzer->count(), 0) << "the water network has its own entries";
    // Selecting the kind again fills the boxes from the remembered lines with their two-letter
    // prefixes removed: "kok300.500" is offered as "k300.500".
    frm.SelectNetworkKind(u'k');
    EXPECT_EQ(items(frm.ComboBoxSzer), QStringList{"300"});
    EXPECT_EQ(items(frm.ComboBoxWys), (QStringList{"500", "600"}));
    EXPECT_EQ(items(frm.ComboBoxOpis), (QStringList{"k300.500", "k300.600"}));
}

TEST_F(OpisPrzewFrmTest, TheSourceItemsAndThePositionChoice)
{
    const QStringList& sources = DataSourceItems();
    ASSERT_EQ(sources.size(), 10);
    QString letters;
    // The first character of an item is the letter that goes into the description. "A" stands at
    // index 1, which the composing test above relies on.
    for (const QString& item : sources)
        letters += item.at(0);
    EXPECT_EQ(letters, "pABDFGIMNX");
    // The space after "i" is a non-breaking one, so a search with an ordinary space would not find
    // this text.
    EXPECT_TRUE(sources[0].contains(QString("i") + QChar(0x00A0) + "obliczenia"));
    // The trailing space belongs to the expected item and must survive any tidying of the list.
    EXPECT_TRUE(sources[4].endsWith("Fotogrametria "));
    EXPECT_TRUE(frm.RadioButton1->isChecked());
    EXPECT_EQ(frm.RadioButton3->text(), "na linii (przecinanie/zasłanianie)");
    EXPECT_EQ(frm.GroupBoxPozycja->title(), "Pozycja");
    // The memo holds the remembered lines as text and is not meant to be seen in the dialog.
    EXPECT_TRUE(frm.MemoRecent->isHidden());
}

} // namespace
