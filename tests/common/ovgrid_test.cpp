/*
 * Drives a real TOvGrid with key presses, clicks, header moves and scripted dialogs, then checks
 * the TOvGridModel behind it and, where it matters, what the Qt view reports. Grid coordinates are
 * written as (column, row) and count the header row and column 0, whereas view indexes start after
 * the fixed part, so view (0, 0) is grid (1, 1) while one column is fixed. Tests that need
 * keyboard or mouse input build a ShownGrid, pick a cell with goTo and type through the cell
 * editor; tests of data, headers and files use a bare grid that is not shown.
 */
#include "common/ovgrid.h"

#include "common/scripteddialogservice.h"
#include "tests/support/menuclicks.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Clicks and changes of the current cell open no editor under these triggers, so goTo leaves the
// grid itself ready for the next key.
constexpr QAbstractItemView::EditTriggers kTypingStartsEditing =
    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

// A shown grid of three columns (column 0 fixed) and three rows, cells editable.
struct ShownGrid
{
    ShownGrid()
    {
        // Column 1 has a "z" in its code and column 2 has none; the editing tests depend on that
        // difference.
        TOvGridModel& cells = grid.gridModel();
        cells.setColCount(3);
        cells.setRowCount(3);
        cells.setNaglowek({"t    nr", "f2z rcena", "t   lopis"});
        grid.setEditTriggers(kTypingStartsEditing);
        grid.resize(400, 300);
        grid.show();
        // Focus, geometry and editors depend on a window that is really on screen. EXPECT is used
        // because gtest's fatal assertions cannot stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    TOvGridModel& cells() { return grid.gridModel(); }

    void goTo(int col, int row)
    {
        // Only the model is told. The tests rely on the view's current index following it, because
        // the keys sent afterwards go to the view.
        cells().setCol(col);
        cells().setRow(row);
    }

    // Opens the cell editor with Enter, types the text and leaves the editor with `key`.
    void type(const QString& text, Qt::Key key = Qt::Key_Return)
    {
        QTest::keyClick(&grid, Qt::Key_Return);
        // Qt views close an editor with deleteLater, so one from an earlier call can still be a
        // child of the viewport. Flushing the deferred deletes first makes findChild return the
        // editor just opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* editor = grid.viewport()->findChild<QLineEdit*>();
        // A failure here leaves only this helper, not the test that called it, so the caller's
        // checks still run.
        ASSERT_NE(editor, nullptr) << "Enter opens the editor";
        // The editor opens with the cell's old content; selecting it makes the typed text replace
        // it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TOvGrid grid;
};

} // namespace

TEST(OvGrid, DownOnTheLastRowAddsARowOnlyWhenRowsMayChange)
{
    for (const bool changing : {true, false}) {
        SCOPED_TRACE(changing ? "rows may change" : "fixed rows");
        ShownGrid shown;
        shown.grid.setRowCountChanging(changing);
        // Row 2 is the last of rows 0 to 2. Down either appends row 3 and goes there, giving four
        // rows, or leaves both the count and the current row alone.
        shown.goTo(1, 2);
        shown.cells().setCell(1, 2, "ostatni");
        QTest::keyClick(&shown.grid, Qt::Key_Down);
        EXPECT_EQ(shown.cells().rowCount(), changing ? 4 : 3);
        EXPECT_EQ(shown.cells().row(), changing ? 3 : 2);
        EXPECT_EQ(shown.cells().cell(1, 2), "ostatni");
        // The view has no row for the header, so its row 2 is grid row 3.
        EXPECT_EQ(shown.grid.currentIndex().row() + 1, shown.cells().row());
    }
}

TEST(OvGrid, EnterMovesOnAfterEditing)
{
    struct Case
    {
        const char* name;
        int col;
        int row;
        bool rowCountChanging;
        int toCol;
        int toRow;
        int rowCount;
    };
    // From the last column Enter wraps to column 1, not 0, because column 0 is fixed. On the last
    // row, (2, 2) leads to (1, 3) with a fourth row if rows may be added, and otherwise back to
    // (1, 2).
    const Case cases[] = {
        {"to the next column", 1, 1, false, 2, 1, 3},
        {"from the last column to the next row", 2, 1, false, 1, 2, 3},
        {"on the last row without adding rows", 2, 2, false, 1, 2, 3},
        {"on the last row a row is added", 2, 2, true, 1, 3, 4},
    };
    // With the editor always open the view also closes editors when the row changes.
    const QAbstractItemView::EditTriggers triggers[] = {kTypingStartsEditing,
                                                        QAbstractItemView::AllEditTriggers};
    for (const auto trigger : triggers)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ShownGrid shown;
            shown.grid.setEditTriggers(trigger);
            shown.grid.setRowCountChanging(c.rowCountChanging);
            shown.goTo(c.col, c.row);
            shown.type("tekst");
            // Column 1 has the code "f2z", so text that is no number becomes zero with two
            // decimals on leaving the cell; column 2 is plain text and keeps "tekst".
            EXPECT_EQ(shown.cells().cell(c.col, c.row), c.col == 1 ? "0,00" : "tekst");
            EXPECT_EQ(shown.cells().col(), c.toCol);
            EXPECT_EQ(shown.cells().row(), c.toRow);
            EXPECT_EQ(shown.cells().rowCount(), c.rowCount);
            const QModelIndex current = shown.grid.currentIndex();
            EXPECT_EQ(current.column() + 1, c.toCol) << "the view follows the grid";
            EXPECT_EQ(current.row() + 1, c.toRow);
        }
}

TEST(OvGrid, LeavingAZColumnShowsTheFormattedNumber)
{
    ShownGrid shown;
    shown.goTo(1, 1);
    shown.type("1.5");
    EXPECT_EQ(shown.cells().cell(1, 1), "1,50") << "left with Enter";

    shown.goTo(1, 2);
    // Tab reformats just as Enter does: 2,345 is cut to the two decimals of "f2" as 2,35. It also
    // moves to column 2 in the same row, which is where the next call types.
    shown.type("2,345", Qt::Key_Tab);
    EXPECT_EQ(shown.cells().cell(1, 2), "2,35") << "left with Tab";
    EXPECT_EQ(shown.cells().col(), 2);

    shown.type("3.5");
    EXPECT_EQ(shown.cells().cell(2, 2), "3.5") << "a column without \"z\" keeps what was typed";
}

TEST(OvGrid, ShortcutsMarkInsertAndDeleteRows)
{
    ShownGrid shown;
    TOvGridModel& cells = shown.cells();
    cells.setRowCount(4);
    // Each row carries its own number in column 2, so the later checks can tell which row moved
    // where.
    for (int row = 1; row < 4; ++row)
        cells.setCell(2, row, QString::number(row));
    shown.goTo(2, 1);

    QTest::keyClick(&shown.grid, Qt::Key_F5);
    EXPECT_TRUE(cells.RowSelected(1));
    EXPECT_EQ(cells.row(), 2) << "F5 moves on";
    // Jumps over row 2 to leave it unmarked, so that rows 1 and 3 are the marked ones when rows
    // are shifted below.
    shown.goTo(2, 3);
    QTest::keyClick(&shown.grid, Qt::Key_F5);
    EXPECT_TRUE(cells.RowSelected(3));
    EXPECT_EQ(cells.row(), 3) << "but not past the last row";

    shown.goTo(2, 2);
    QTest::keyClick(&shown.grid, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(&shown.grid, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(cells.rowCount(), 4) << "only with RowCountChanging";

    shown.grid.setRowCountChanging(true);
    // Inserting at row 2 pushes "2" to row 3 and the marked "3" to row 4. Deleting row 1 further
    // down then brings "3" back to row 3, and its mark has to come along.
    QTest::keyClick(&shown.grid, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(cells.rowCount(), 5);
    EXPECT_EQ(cells.cell(2, 2), "");
    EXPECT_EQ(cells.cell(2, 3), "2");
    shown.goTo(2, 1);
    QTest::keyClick(&shown.grid, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(cells.rowCount(), 4);
    EXPECT_EQ(cells.cell(2, 1), "");
    EXPECT_TRUE(cells.RowSelected(3)) << "the mark went up with its row";
}

TEST(OvGrid, CellsShowTheirDisplayTextAlignmentAndMarks)
{
    TOvGrid grid;
    TOvGridModel& cells = grid.gridModel();
    cells.setColCount(4);
    cells.setRowCount(3);
    cells.setNaglowek({"t    L.p.", "f1  cX", "t   lnazwa", "i    n"});
    // 12.345 under "f1" is shown as 12,3 and 2.6 under "i" as 3, while the edit role hands out the
    // stored text, so opening an editor loses no digits.
    cells.setRowCells(1, {"", "12.345", "a", "2.6"});
    const QAbstractItemModel* view = grid.model();
    ASSERT_EQ(view->columnCount(), 3) << "column 0 is the row header";
    ASSERT_EQ(view->rowCount(), 2) << "row 0 is the column header";

    EXPECT_EQ(view->headerData(0, Qt::Horizontal).toString(), "X");
    EXPECT_EQ(view->data(view->index(0, 0)).toString(), "12,3");
    EXPECT_EQ(view->data(view->index(0, 0), Qt::EditRole).toString(), "12.345");
    EXPECT_EQ(view->data(view->index(0, 2)).toString(), "3");
    // The mask drops the vertical bits, leaving the alignment taken from the code: "c" centres,
    // "l" goes left, and the "i" column, which names no alignment, goes right.
    EXPECT_EQ(view->data(view->index(0, 0), Qt::TextAlignmentRole).toInt() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(view->data(view->index(0, 1), Qt::TextAlignmentRole).toInt() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(view->data(view->index(0, 2), Qt::TextAlignmentRole).toInt() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    grid.setRowIndexDisplay(true);
    // Header section 1 stands for grid row 2, hence the "2"; the same section turns red once row 2
    // is marked, while section 0 stays without a background.
    EXPECT_EQ(view->headerData(1, Qt::Vertical).toString(), "2");
    grid.setRowSelectionDisplayMode(2);
    cells.InvertRowSelection(2);
    EXPECT_EQ(view->headerData(1, Qt::Vertical, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    EXPECT_FALSE(view->headerData(0, Qt::Vertical, Qt::BackgroundRole).isValid());

    // A caption wider than its column ends in an ellipsis; its tooltip keeps it whole.
    cells.setNaglowek({"t    L.p.", "f1  cX", "t   lnazwa obiektu nadrzędnego", "i    n"});
    // Column widths use grid numbering, so width 2 belongs to header section 1. At 60 only the
    // beginning of the caption fits; at 400 the same call returns it whole.
    cells.setColWidth(2, 60);
    const QString fitted = view->headerData(1, Qt::Horizontal).toString();
    EXPECT_TRUE(fitted.startsWith("naz") && fitted.endsWith(QChar(0x2026))) << fitted.toStdString();
    EXPECT_EQ(view->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), "nazwa obiektu nadrzędnego");
    cells.setColWidth(2, 400);
    EXPECT_EQ(view->headerData(1, Qt::Horizontal).toString(), "nazwa obiektu nadrzędnego");

    // Without fixed columns, column 0 becomes an ordinary view column and column numbers agree on
    // both sides. Rows are still shifted by one, so view row 1 is grid row 2.
    grid.setFixedCols(0);
    EXPECT_EQ(view->columnCount(), 4);
    EXPECT_EQ(view->data(view->index(1, 0)).toString(), "2") << "row numbers in column 0";
    EXPECT_TRUE(view->data(view->index(1, 0), Qt::BackgroundRole).isValid());
}

TEST(OvGrid, MovingAColumnOrRowMovesItsCells)
{
    TOvGrid grid;
    TOvGridModel& cells = grid.gridModel();
    cells.setColCount(4);
    cells.setRowCount(3);
    cells.setNaglowek({"t    0", "t    a", "t    b", "t    c"});
    cells.setRowCells(1, {"", "1", "2", "3"});
    cells.setColWidth(1, 50);
    grid.setColumnMoving(true);
    QSignalSpy moved(&grid, &TOvGrid::ColumnMoved);

    // Sections 0 to 2 are grid columns 1 to 3, so a, b, c becomes b, c, a, and the width of 50
    // travels with "a" to column 3.
    grid.horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(cells.Naglowek(), QStringList({"t    0", "t    b", "t    c", "t    a"}));
    EXPECT_EQ(cells.rowCells(1), QStringList({"", "2", "3", "1"}));
    EXPECT_EQ(cells.colWidth(3), 50);
    // The move is carried out on the cells, so the header's own visual order must be back to
    // normal; otherwise the column would appear moved twice. Restoring it must not emit
    // ColumnMoved again, and the one signal gives grid columns 1 and 3.
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(0), 0) << "the header keeps its order";
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0], QList<QVariant>({1, 3}));

    grid.horizontalHeader()->resizeSection(0, 77);
    EXPECT_EQ(cells.colWidth(1), 77) << "the user's widths reach the grid";
    cells.setColWidth(2, 33);
    EXPECT_EQ(grid.columnWidth(1), 33);

    grid.setRowMoving(true);
    // Grid row 1 changes places with the empty row 2, so "2", which the column move had put in
    // column 1, is now found one row lower.
    grid.verticalHeader()->moveSection(0, 1);
    EXPECT_EQ(cells.cell(1, 2), "2");
    EXPECT_EQ(cells.cell(1, 1), "");
}

TEST(OvGrid, ImportAndExportAskForAFile)
{
    Sandbox sandbox;
    const QString in = sandbox.writeFile("in.csv", "t    a;t    b\r\n1;2\r\n");
    const QString out = sandbox.root() + "/out.csv";
    // Declared before the scope object that refers to it, so it is destroyed after it. Each answer
    // has to be queued before the call that opens the dialog, since the call does not return until
    // the dialog is answered.
    ScriptedDialogService script;
    ScopedDialogService scoped(script);
    TOvGrid grid;

    script.answerFile({in});
    EXPECT_TRUE(grid.ImportDlg());
    const FileDialogRequest* open = script.last<FileDialogRequest>();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(open->filter,
              QString::fromUtf8("Pliki tekstowe CSV (*.csv)|*.csv|Wszystkie pliki (*.*)|*.*"));
    EXPECT_TRUE(open->showPlacesBar);
    EXPECT_EQ(grid.gridModel().rowCells(1), QStringList({"1", "2"}));

    script.answerFile({out});
    // With both flags off the file holds the data row alone, without the titles that were
    // imported.
    EXPECT_TRUE(grid.ExportDlg(false, false));
    const FileDialogRequest* save = script.last<FileDialogRequest>();
    EXPECT_EQ(save->kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(save->defaultExt, "csv");
    EXPECT_EQ(save->filterIndex, 1);
    EXPECT_TRUE(save->overwritePrompt);
    EXPECT_EQ(Sandbox::readFile(out), "1;2\r\n");

    // Cancelling and an unreadable file both return false, but the second also shows an error box,
    // so an answer for that box is queued as well.
    script.cancelFile();
    EXPECT_FALSE(grid.ImportDlg2(false, true));
    script.answerFile({sandbox.root() + "/brak.csv"});
    script.answerMessage(mrOk);
    EXPECT_FALSE(grid.ImportDlg2(false, true));
    const MessageRequest* message = script.last<MessageRequest>();
    ASSERT_NE(message, nullptr) << "a file that cannot be read is shown";
    EXPECT_EQ(message->type, MsgDlgType::Error);
    EXPECT_TRUE(message->text.contains("brak.csv"));
    EXPECT_TRUE(script.problems().isEmpty());
}

// With editing on, the person opens the cell's editor as in any table; a grid made without it
// takes no typing.
TEST(OvGrid, EditingOnOpensTheEditorByTypingAndByClicking)
{
    struct Case
    {
        const char* name;
        std::function<void(TOvGrid&, QPoint)> open;
        QString typed; // what the editor holds after opening and typing "7"
    };
    // A typed character both opens the editor and becomes its first text, so "4" followed by "7"
    // gives "47". The other ways open it on the empty cell and leave just "7".
    const Case cases[] = {
        {"a character typed", [](TOvGrid& g, QPoint) { QTest::keyClick(&g, Qt::Key_4); }, "47"},
        {"F2", [](TOvGrid& g, QPoint) { QTest::keyClick(&g, Qt::Key_F2); }, "7"},
        {"a double click", [](TOvGrid& g, QPoint at) { DoubleClick(g.viewport(), at); },
         "7"},
        {"a click on the current cell",
         [](TOvGrid& g, QPoint at) {
             // The editor opens once the time of a double click has passed.
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
             QTest::qWait(QApplication::doubleClickInterval() + 100);
         },
         "7"},
    };
    for (const bool editing : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (editing ? "" : ", editing off"));
            ShownGrid shown;
            // Clears the triggers set by the fixture, so setEditing alone decides whether the
            // gestures below work.
            shown.grid.setEditTriggers(QAbstractItemView::NoEditTriggers); // as the grid is made
            shown.grid.setEditing(editing);
            EXPECT_EQ(shown.grid.editing(), editing);
            shown.goTo(2, 1);
            // visualRect gives viewport coordinates, which is why the mouse cases click on the
            // viewport and not on the grid.
            const QPoint at = shown.grid.visualRect(shown.grid.currentIndex()).center();
            c.open(shown.grid, at);
            QCoreApplication::processEvents();
            auto* editor = shown.grid.viewport()->findChild<QLineEdit*>();
            if (!editing) {
                // A hidden editor is accepted, since what counts is that the user gets nothing to
                // type into and the cell stays empty.
                EXPECT_TRUE(editor == nullptr || !editor->isVisible());
                EXPECT_EQ(shown.cells().cell(2, 1), "");
                continue;
            }
            ASSERT_NE(editor, nullptr);
            // Selecting is skipped for "47", where it would make the "7" overwrite the "4" that
            // opened the editor.
            if (c.typed == "7")
                editor->selectAll();
            QTest::keyClick(editor, Qt::Key_7);
            EXPECT_EQ(editor->text(), c.typed);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(shown.cells().cell(2, 1), c.typed);
        }
}
