#pragma once

#include "common/ovgridmodel.h"

#include <QTableView>

// The program's string grid on screen: a view of its own TOvGridModel. Row 0 (the titles) is
// the column header and, with FixedCols 1, column 0 is the row header; the user moves in and
// (with editing on) edits only the other cells. The grid adds the keyboard of the program's
// tables: Down on the last row and Enter in the last cell add a row (with RowCountChanging), F5
// marks a row, Ctrl+W and Ctrl+K insert and delete rows (with RowCountChanging).
class TOvGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(bool RowCountChanging READ rowCountChanging WRITE setRowCountChanging)
    Q_PROPERTY(bool RowIndexDisplay READ rowIndexDisplay WRITE setRowIndexDisplay)
    Q_PROPERTY(
        int RowSelectionDisplayMode READ rowSelectionDisplayMode WRITE setRowSelectionDisplayMode)
    Q_PROPERTY(int FixedCols READ fixedCols WRITE setFixedCols)
public:
    explicit TOvGrid(QWidget* parent = nullptr);

    TOvGridModel& gridModel() { return *m_grid; }
    const TOvGridModel& gridModel() const { return *m_grid; }

    // The user may add rows with the keyboard and insert or delete rows with the shortcuts.
    bool rowCountChanging() const { return m_rowCountChanging; }
    void setRowCountChanging(bool on) { m_rowCountChanging = on; }
    // Column 0 shows the row numbers (and is left out of the CSV files).
    bool rowIndexDisplay() const { return m_grid->RowIndexDisplay; }
    void setRowIndexDisplay(bool on);
    // 0 no marks; 1, 2, 3: the first cell of a marked row in the button shadow, red or green.
    int rowSelectionDisplayMode() const { return m_rowSelectionDisplayMode; }
    void setRowSelectionDisplayMode(int mode);
    // 0 or 1 columns shown as the row header.
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int count);
    // The user may type into the cells, through the grid's own editor: typing a character,
    // F2, Enter, a double click or a click on the current cell opens it. Off as created.
    bool editing() const { return editTriggers() != NoEditTriggers; }
    void setEditing(bool on);
    // The user may drag columns or rows to another place; the cells move with them.
    void setColumnMoving(bool on);
    void setRowMoving(bool on);
    // Rows above this one stay where they are: neither dragged nor passed by a dragged row.
    int firstMovableRow() const { return m_firstMovableRow; }
    void setFirstMovableRow(int row) { m_firstMovableRow = row; }

    // Asks for a CSV file and reads it (ReadCSV2); a failure is shown. True when a file was read.
    bool ImportDlg() { return ImportDlg2(true, true); }
    bool ImportDlg2(bool replaceHeader, bool replaceExistData);
    // Asks for a file name and writes the grid (WriteCSV); a failure is shown. True when written.
    bool ExportDlg(bool addHeader, bool addFmtInfo);

    // The colour of the row marks of a display mode; invalid for mode 0.
    QColor rowMarkColor() const;

signals:
    void ColumnMoved(int from, int to);
    void RowMoved(int from, int to);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ViewModel;

    void enterPressed();
    void syncCurrentFromGrid();
    void applyColumnWidths();
    // A column's caption as it fits the column, ending in an ellipsis when it is cut.
    QString fittedCaption(int section, const QString& caption) const;
    void onSectionMoved(Qt::Orientation orientation, int oldVisual, int newVisual);

    TOvGridModel* m_grid;
    ViewModel* m_view; // a child of the grid, like the grid model
    bool m_rowCountChanging = false;
    int m_rowSelectionDisplayMode = 0;
    int m_fixedCols = 1;
    int m_firstMovableRow = 1;
    bool m_syncing = false;
};
