#pragma once

#include "platform/codepage.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Outcome of reading or writing a grid file; the message is meant for the user.
struct GridFileStatus
{
    bool ok = true;
    QString message;

    explicit operator bool() const { return ok; }
    static GridFileStatus failure(const QString& message) { return {false, message}; }
};

// The data of the program's string grid, usable without any widget: cells addressed as
// (column, row) like the platform's string grid, row 0 the header row, a current cell, row marks,
// column widths and the CSV form of the program's tables.
//
// Every header cell starts with a 5-character format code followed by the column title:
//   1 type: "t" text, "f" number, "i" integer, "X" "Y" "Z" "x" "y" "z" coordinates (shown as "f")
//   2 decimals (a digit) for "f" and the coordinates
//   3 "z": a cell of the column edited by the user is replaced by its display text when left
//   4 not used
//   5 alignment of the data cells: "l" left, "c" centred, anything else right
class TOvGridModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultColWidth = 64;

    // Five columns and five rows, every header cell "t    " (a text column).
    explicit TOvGridModel(QObject* parent = nullptr);
    // Created empty with that size: every header cell "t    ".
    TOvGridModel(int colCount, int rowCount, QObject* parent = nullptr);

    int colCount() const { return m_colCount; }
    int rowCount() const { return int(m_rows.size()); }
    // At least one column and two rows (the header and a data row); new cells are empty, new
    // columns DefaultColWidth wide.
    void setColCount(int count);
    void setRowCount(int count);

    // Reading outside the grid gives an empty text; writing outside it changes nothing.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    QStringList rowCells(int row) const;
    // The row's cells from column 0; cells beyond the list are emptied, extra items ignored.
    void setRowCells(int row, const QStringList& cells);

    int colWidth(int col) const;
    void setColWidth(int col, int width);

    // The current cell, always inside the grid and below the header row.
    int col() const { return m_col; }
    int row() const { return m_row; }
    void setCol(int col);
    void setRow(int row);

    // Column 0 shows the row number and is left out of the CSV routines and GoTo1stEmptyRow.
    bool RowIndexDisplay = false;

    // Display text of a cell: in row 0 the title (the text after the code); in data rows by
    // the column's type: numbers formatted with the column's decimals and a decimal comma,
    // integers rounded, text as it is; an empty cell stays empty.
    QString DspStr(int col, int row) const;
    // The header row as a list (Naglowek = heading).
    QStringList Naglowek() const { return rowCells(0); }
    void setNaglowek(const QStringList& header) { setRowCells(0, header); }
    // The first column whose title equals the text, ignoring case; -1 when none.
    int ColIndexByTitle(const QString& columnTitle) const;

    void ClearRow();
    // Inserts an empty row at the current one; the rows from there move down.
    void InsRow();
    // Deletes the current row; with fewer than 3 rows it is only emptied.
    void DelRow();
    // Inserts a copy of the current row above it; the copy is current.
    void DupeRow();
    // Inserts an empty column with that header cell at the current one (widths move along).
    void InsCol(const QString& header);
    // Deletes the current column; with fewer than 2 columns it is only emptied.
    void DelCol();
    // Inserts a copy of the current column before it; the copy is current.
    void DupeCol();
    // Moves a row or column to another index, the others closing up (marks and widths move
    // with their rows and columns).
    void MoveRow(int from, int to);
    void MoveColumn(int from, int to);

    // Makes current the first row after the last row holding any text. When the last row is
    // not empty a row is added for it only with allowExpand; otherwise the result is false and
    // nothing changes.
    bool GoTo1stEmptyRow(bool allowExpand);

    // Row marks; -1 means the current row.
    bool RowSelected(int row = -1) const;
    void InvertRowSelection(int row = -1);
    void setRowSelected(int row, bool selected);

    // The user finished editing a cell: stores the text and remembers the cell.
    void SetEditText(int col, int row, const QString& text);
    // The user moves to another cell: a remembered edited cell of a "z" column receives its
    // display text first.
    void SelectCell(int col, int row);

    // CSV files (see ovgridcsv.cpp). ReadCSV replaces header and data.
    GridFileStatus ReadCSV(const QString& path) { return ReadCSV2(path, true, true); }
    GridFileStatus ReadCSV2(const QString& path, bool replaceHeader, bool replaceExistData);
    GridFileStatus WriteCSV(const QString& path, bool addHeader, bool addFmtInfo) const;
    // The encoding of the last file read; files are written in it.
    platform::TextEncoding csvEncoding() const { return m_csvEncoding; }

    // The whole contents (cells, marks, widths, current cell, file encoding), to be put back
    // when a file read into the grid is refused afterwards.
    struct Snapshot
    {
        int colCount = 0;
        QVector<QStringList> rows;
        QVector<bool> marks;
        QVector<int> colWidths;
        int col = 0;
        int row = 0;
        platform::TextEncoding csvEncoding = platform::TextEncoding::Cp1250;
    };
    Snapshot snapshot() const;
    void restore(Snapshot snapshot);

    // Fired by InsRow and DelRow (not when DelRow only empties the row).
    std::function<void(TOvGridModel*)> OnInsRow;
    std::function<void(TOvGridModel*)> OnDelRow;

    // Many changes at once: views hear of them once, when the outermost scope ends, and of the
    // current cell after it. Every operation that adds, removes or moves rows or columns opens
    // one itself.
    class UpdateScope
    {
    public:
        explicit UpdateScope(TOvGridModel* model);
        ~UpdateScope();
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;

    private:
        TOvGridModel* m_model;
    };

signals:
    void cellChanged(int col, int row);
    // Rows or columns added, removed or moved, or many cells changed in an UpdateScope.
    void aboutToReshape();
    void reshaped();
    void currentChanged(int col, int row);
    void colWidthChanged(int col);

private:
    bool inside(int col, int row) const;
    void resizeRows(int count);
    void resizeCols(int count);
    void moveCurrent(int col, int row);
    // Rows or columns moved: the edited cell is no longer where it was.
    void forgetEditedCell();
    GridFileStatus readCsvText(const QString& text, bool replaceHeader, bool replaceExistData,
                               const QString& source);

    int m_colCount = 0;
    QVector<QStringList> m_rows;
    QVector<bool> m_marks;
    QVector<int> m_colWidths;
    int m_col = 0;
    int m_row = 0;
    int m_editedCol = -1;
    int m_editedRow = -1;
    int m_reshapeDepth = 0;
    platform::TextEncoding m_csvEncoding = platform::TextEncoding::Cp1250;
};
