/*
 * Checks how the state of a form's controls is saved to an ini file, restored and compared with
 * the file. Simple controls share one section per class and are keyed by object name, while memos,
 * rich edits and grids each have a section named after themselves. Form supplies one control of
 * each kind with known contents, and kSavedForm is the text those contents must produce. Most
 * tests save a Form, change something, and then restore it or ask whether it is unchanged. The
 * rest begin with a handwritten file, to cover missing, malformed and out-of-range entries.
 */
#include "common/controlstates.h"

#include "common/ovgrid.h"
#include "common/valedit.h"
#include "platform/codepage.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

using platform::ProfileFile;

namespace {

// The object name becomes the key or section name in the file, so it must match what kSavedForm
// expects. The parent owns the control.
template <class T>
T* named(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// One control of every stored class, named as a form designer names them.
struct Form
{
    // The contents are picked for what is hard to store: leading blanks and a Polish letter in the
    // memo, quotes and a line break in grid cells. The other tests and kSavedForm rely on these
    // exact values, so a change here has to be carried over to them.
    Form()
    {
        edit->setText("abc");
        // Precision 2 makes 1.5 show as "1,50", and that text is what gets stored.
        valEdit->setPrecision(2);
        valEdit->setValue(1.5);
        check->setChecked(true);
        combo->addItems({"zero", "jeden", "dwa"});
        combo->setCurrentIndex(1);
        menuItem->setObjectName("MenuItem1");
        menuItem->setCheckable(true);
        menuItem->setChecked(true);
        spin->setValue(7);
        memo->setPlainText("  wcięty\nb");
        rich->setPlainText("r1\nr2");
        TOvGridModel& cells = grid->gridModel();
        cells.setColCount(2);
        cells.setRowCount(3);
        cells.setNaglowek({"t    a", "t    b"});
        // Column comes first, then row: this is column 0, row 1, stored under the key 0_1. Row 0
        // holds the header.
        cells.setCell(0, 1, "\"a\"");
        cells.setCell(1, 2, "wiersz\r\ndrugi");
    }

    // The order of this list sets the order of the sections in kSavedForm. The unnamed edit is
    // included to show that it is passed over.
    QList<QObject*> controls() const
    {
        return {edit, valEdit, check, radio, combo, menuItem, spin, memo, rich, grid, unnamed};
    }

    // Declared first because the controls below take its address as their parent while they are
    // being initialised.
    QWidget window;
    QLineEdit* edit = named<QLineEdit>(&window, "Edit1");
    TValEdit* valEdit = named<TValEdit>(&window, "ValEdit1");
    QCheckBox* check = named<QCheckBox>(&window, "CheckBox1");
    QRadioButton* radio = named<QRadioButton>(&window, "RadioButton1");
    QComboBox* combo = named<QComboBox>(&window, "ComboBox1");
    // An action stands for a menu item and is stored in the TMenuItem section.
    QAction* menuItem = new QAction(&window);
    QSpinBox* spin = named<QSpinBox>(&window, "SpinEdit1");
    QPlainTextEdit* memo = named<QPlainTextEdit>(&window, "Memo1");
    QTextEdit* rich = named<QTextEdit>(&window, "RichEdit1");
    TOvGrid* grid = named<TOvGrid>(&window, "Grid1");
    QLineEdit* unnamed = new QLineEdit(&window);
};

// In grid cells a special character is written as %%% and its three-digit decimal code, so a quote
// (34) becomes %%%034 and a line break %%%013%%%010. Empty cells get no key, which is why 1_1 and
// 0_2 are absent. Memo and rich edit lines are numbered from 0 and quoted, which keeps the leading
// blanks.
const char* const kSavedForm = "[TEdit]\r\n"
                               "Edit1=abc\r\n"
                               "ValEdit1=1,50\r\n"
                               "[TCheckBox]\r\n"
                               "CheckBox1=1\r\n"
                               "[TRadioButton]\r\n"
                               "RadioButton1=0\r\n"
                               "[TComboBox]\r\n"
                               "ComboBox1=1\r\n"
                               "[TMenuItem]\r\n"
                               "MenuItem1=1\r\n"
                               "[TSpinEdit]\r\n"
                               "SpinEdit1=7\r\n"
                               "[Memo1]\r\n"
                               "0=\"  wci\xc4\x99ty\"\r\n"
                               "1=\"b\"\r\n"
                               "[RichEdit1]\r\n"
                               "0=\"r1\"\r\n"
                               "1=\"r2\"\r\n"
                               "[Grid1]\r\n"
                               "RowCount=3\r\n"
                               "ColCount=2\r\n"
                               "0_0=t    a\r\n"
                               "1_0=t    b\r\n"
                               "0_1=%%%034a%%%034\r\n"
                               "1_2=wiersz%%%013%%%010drugi\r\n";

} // namespace

TEST(ControlStates, EveryClassIsStoredUnderItsSectionAndName)
{
    Sandbox sandbox;
    const QString path = sandbox.root() + "/opcje.cfg";
    ProfileFile ini(path);
    Form form;
    ASSERT_TRUE(SaveControlStates(ini, form.controls()));
    // The bytes on disk are decoded first, so the expected text can be written in UTF-8 whatever
    // encoding the file has.
    EXPECT_EQ(platform::decodeText(Sandbox::readFile(path)), QString::fromUtf8(kSavedForm))
        << "a control without a name is not stored";
}

TEST(ControlStates, RestoringGivesBackWhatWasSaved)
{
    Sandbox sandbox;
    ProfileFile ini(sandbox.root() + "/opcje.cfg");
    Form saved;
    ASSERT_TRUE(SaveControlStates(ini, saved.controls()));

    // A second form is moved away from each saved value, so a control that the restore skipped
    // would show up below. The memo and the grid are made longer than their saved versions to show
    // that the surplus goes.
    Form form;
    form.edit->setText("inny");
    form.valEdit->setValue(9);
    form.check->setChecked(false);
    form.radio->setChecked(true);
    form.combo->setCurrentIndex(2);
    form.menuItem->setChecked(false);
    form.spin->setValue(1);
    form.memo->setPlainText("x\ny\nz");
    form.rich->clear();
    form.grid->gridModel().setRowCount(9);
    form.grid->gridModel().setCell(1, 5, "stary");
    RestoreControlStates(ini, form.controls());

    EXPECT_EQ(form.edit->text(), "abc");
    EXPECT_EQ(form.valEdit->text(), "1,50");
    EXPECT_TRUE(form.check->isChecked());
    EXPECT_FALSE(form.radio->isChecked());
    EXPECT_EQ(form.combo->currentIndex(), 1);
    EXPECT_TRUE(form.menuItem->isChecked());
    EXPECT_EQ(form.spin->value(), 7);
    EXPECT_EQ(form.memo->toPlainText(), QString::fromUtf8("  wcięty\nb"))
        << "the leading blanks of a memo line survive";
    EXPECT_EQ(form.rich->toPlainText(), "r1\nr2");
    const TOvGridModel& cells = form.grid->gridModel();
    EXPECT_EQ(cells.rowCount(), 3);
    EXPECT_EQ(cells.cell(0, 1), "\"a\"");
    EXPECT_EQ(cells.cell(1, 2), "wiersz\r\ndrugi");
    // No key was stored for this cell, and it reads back empty.
    EXPECT_EQ(cells.cell(1, 1), "");
}

TEST(ControlStates, AShorterMemoLeavesNoOldLinesBehind)
{
    Sandbox sandbox;
    ProfileFile ini(sandbox.root() + "/o.cfg");
    Form form;
    // Three lines are saved, then one. If the keys 1 and 2 of the first save stayed in the
    // section, the restore would bring back "2" and "3" after "jedna".
    form.memo->setPlainText("1\n2\n3");
    ASSERT_TRUE(SaveControlState(ini, form.memo));
    form.memo->setPlainText("jedna");
    ASSERT_TRUE(SaveControlState(ini, form.memo));
    // Cleared so that the text checked below can come only from the file.
    form.memo->clear();
    RestoreControlState(ini, form.memo);
    EXPECT_EQ(form.memo->toPlainText(), QString::fromUtf8("jedna"));
}

TEST(ControlStates, MissingKeysAndBadValuesKeepTheControlsState)
{
    Sandbox sandbox;
    // The combo box has three entries, so index 5 is out of range, and "abc" is no number for the
    // spin box. The other controls have no entry in the file at all.
    const QString path = sandbox.writeFile("o.cfg", "[TComboBox]\r\nComboBox1=5\r\n"
                                                    "[TSpinEdit]\r\nSpinEdit1=abc\r\n");
    ProfileFile ini(path);
    Form form;
    RestoreControlStates(ini, {form.edit, form.check, form.combo, form.spin, form.grid});
    EXPECT_EQ(form.edit->text(), "abc");
    EXPECT_TRUE(form.check->isChecked());
    EXPECT_EQ(form.combo->currentIndex(), 1) << "an index the list does not have";
    EXPECT_EQ(form.spin->value(), 7);
    EXPECT_EQ(form.grid->gridModel().cell(0, 1), "\"a\"") << "no grid section";
}

TEST(ControlStates, AGridSavedAgainLeavesOneSectionAtTheEnd)
{
    Sandbox sandbox;
    // The old grid section stands before [Other]. Saving removes it and writes the new one at the
    // end, and the second save must replace that one rather than add another.
    const QString path = sandbox.writeFile("o.cfg", "[Grid1]\r\nRowCount=1\r\n[Other]\r\nk=v\r\n");
    ProfileFile ini(path);
    TOvGrid grid;
    grid.setObjectName("Grid1");
    grid.gridModel().setColCount(1);
    grid.gridModel().setRowCount(2);
    grid.gridModel().setCell(0, 1, "x");
    ASSERT_TRUE(SaveGridState(ini, &grid));
    grid.gridModel().setCell(0, 1, "y");
    ASSERT_TRUE(SaveGridState(ini, &grid));
    EXPECT_EQ(Sandbox::readFile(path), "[Other]\r\nk=v\r\n[Grid1]\r\nRowCount=2\r\nColCount=1\r\n"
                                       "0_0=t    \r\n0_1=y\r\n");
}

TEST(ControlStates, GridSectionsOfOtherShapesAreReadSafely)
{
    struct Case
    {
        const char* name;
        const char* section;
        // Row 0 also tells whether the restore took place: the default header "t    " means the
        // grid was left alone, an empty text means the cells were refilled and the file had no
        // 1_0.
        QStringList cells; // rows 0..2 of column 1
    };
    // Keys are column_row, so 7_1 lies beyond the columns and 1_9 beyond the rows; "zly" has no
    // equals sign. In the last case rows times columns is 0, so a limit on the product alone would
    // let the huge column count through.
    const Case cases[] = {
        {"cells outside the grid are skipped",
         "RowCount=3\r\nColCount=2\r\n1_1=a\r\n7_1=x\r\n1_9=x\r\n-1_0=x\r\nzly\r\n1_2=b\r\n",
         {"", "a", "b"}},
        {"counts in another order are read key by key",
         "ColCount=2\r\nRowCount=3\r\n1_2=\"%%%034q%%%034\"\r\n1_0=h\r\n",
         {"h", "", "\"q\""}},
        {"without a column count the columns stay", "RowCount=3\r\n1_1=k\r\n", {"", "k", ""}},
        {"an absurd size is not restored",
         "RowCount=2000000000\r\nColCount=2000000000\r\n",
         {"t    ", "", ""}},
        {"no rows and an absurd column count is not restored",
         "RowCount=0\r\nColCount=2000000000\r\n1_1=x\r\n",
         {"t    ", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const QString path = sandbox.writeFile("o.cfg", QByteArray("[Grid1]\r\n") + c.section);
        ProfileFile ini(path);
        TOvGridModel grid(2, 3);
        grid.setObjectName("Grid1");
        RestoreGridState(ini, &grid);
        // These counts hold for all the cases: either the file asks for 3 rows and 2 columns, or
        // the grid keeps the size it was made with.
        EXPECT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.colCount(), 2);
        EXPECT_EQ(QStringList({grid.cell(1, 0), grid.cell(1, 1), grid.cell(1, 2)}), c.cells);
    }
}

TEST(ControlStates, TheHeaderRowCanBeLeftOut)
{
    Sandbox sandbox;
    ProfileFile ini(sandbox.root() + "/o.cfg");
    TOvGridModel saved(2, 2);
    saved.setObjectName("Grid1");
    saved.setNaglowek({"t    stary", "t    b"});
    saved.setCell(0, 1, "dane");
    ASSERT_TRUE(SaveGridState(ini, &saved));

    TOvGridModel grid(2, 2);
    grid.setObjectName("Grid1");
    grid.setNaglowek({"f2   nowy", "t    b"});
    // This switch is global and affects both restoring and comparing. It is put back before the
    // checks, as later tests expect it to be on.
    RestoreGridHeaderRow = false;
    RestoreGridState(ini, &grid);
    const bool unchanged = ControlStatesUnchanged(ini, {&grid});
    RestoreGridHeaderRow = true;
    EXPECT_EQ(grid.cell(0, 0), "f2   nowy");
    EXPECT_EQ(grid.cell(0, 1), "dane");
    EXPECT_TRUE(unchanged) << "a different header is no change while it is left out";
    // With the header row counted again, "f2   nowy" differs from the stored "t    stary".
    EXPECT_FALSE(ControlStatesUnchanged(ini, {&grid}));
}

TEST(ControlStates, UnchangedUntilAStoredControlChanges)
{
    struct Case
    {
        const char* name;
        // Applied after saving, so the file holds the original state and the form the changed one.
        std::function<void(Form&)> change;
        bool unchanged;
    };
    // Differences count in both directions: a filled cell or an extra line has no stored key,
    // while a cleared cell or a missing line leaves a stored key without a counterpart. A changed
    // memo still counts as unchanged.
    const Case cases[] = {
        {"right after saving", [](Form&) {}, true},
        {"a memo is not compared", [](Form& f) { f.memo->setPlainText("inny"); }, true},
        {"an edit", [](Form& f) { f.edit->setText("abd"); }, false},
        {"a check box", [](Form& f) { f.check->setChecked(false); }, false},
        {"a combo box", [](Form& f) { f.combo->setCurrentIndex(0); }, false},
        {"a menu item", [](Form& f) { f.menuItem->setChecked(false); }, false},
        {"a spin edit", [](Form& f) { f.spin->setValue(8); }, false},
        {"a rich edit line", [](Form& f) { f.rich->setPlainText("r1\nR2"); }, false},
        {"a rich edit line more", [](Form& f) { f.rich->setPlainText("r1\nr2\nr3"); }, false},
        {"a rich edit line less", [](Form& f) { f.rich->setPlainText("r1"); }, false},
        {"a grid cell edited", [](Form& f) { f.grid->gridModel().setCell(0, 1, "b"); }, false},
        {"a grid cell filled", [](Form& f) { f.grid->gridModel().setCell(0, 2, "n"); }, false},
        {"the last grid cell cleared", [](Form& f) { f.grid->gridModel().setCell(1, 2, ""); },
         false},
        {"a grid row added", [](Form& f) { f.grid->gridModel().setRowCount(4); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and form for each case keep one change from showing up in the next.
        Sandbox sandbox;
        ProfileFile ini(sandbox.root() + "/o.cfg");
        Form form;
        ASSERT_TRUE(SaveControlStates(ini, form.controls()));
        c.change(form);
        EXPECT_EQ(ControlStatesUnchanged(ini, form.controls()), c.unchanged);
    }
}

TEST(ControlStates, SavedStatesAreFoundByClassAndName)
{
    Sandbox sandbox;
    // The empty [Memo1] section is deliberate: for a memo the section itself counts as a saved
    // state, even with no lines in it.
    const QString path = sandbox.writeFile(
        "o.cfg", "[TCheckBox]\r\nCheckBox1=0\r\n[TEdit]\r\nEdit1=\r\n[Memo1]\r\n");
    const ProfileFile ini(path);
    Form form;
    EXPECT_TRUE(IsControlStateSaved(ini, form.check)) << "a stored 0 is a stored value";
    EXPECT_TRUE(IsControlStateSaved(ini, form.edit)) << "so is an empty text";
    EXPECT_TRUE(IsControlStateSaved(ini, form.memo));
    EXPECT_FALSE(IsControlStateSaved(ini, form.radio));
    // This edit shares the TEdit section with Edit1, so the section alone is not enough; its own
    // key has to be there.
    EXPECT_FALSE(IsControlStateSaved(ini, form.valEdit));
    EXPECT_FALSE(IsControlStateSaved(ini, form.grid));
}

TEST(ControlStates, AFileThatCannotBeWrittenIsReported)
{
    Sandbox sandbox;
    // The folders on this path do not exist, so nothing can be written and both save functions
    // have to answer false.
    ProfileFile ini(sandbox.root() + "/no/such/folder/o.cfg");
    Form form;
    EXPECT_FALSE(SaveControlStates(ini, {form.check}));
    EXPECT_FALSE(SaveGridState(ini, form.grid));
}
