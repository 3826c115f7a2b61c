/*
 * Keeps the grid as a list of rows, each a string list of m_colCount cells, with a mark for each
 * row and a width for each column kept in step. Structural operations open an UpdateScope, change
 * these containers directly and let the scope's end tell the views; while a scope is open, setCell
 * and moveCurrent change data silently. The current cell goes through moveCurrent, which keeps it
 * below the header row. Editing takes two steps: SetEditText stores the text and remembers the
 * place, then SelectCell may rewrite that cell before moving on.
 */
#include "common/ovgridmodel.h"

#include "common/numbers.h"

#include <algorithm>

namespace {

// Padded to kCodeLength characters, so that cutting off the code leaves an empty title.
const QString kTextCode = QStringLiteral("t    ");
constexpr int kCodeLength = 5;

QStringList emptyCells(int count)
{
    QStringList cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i)
        cells.append(QString());
    return cells;
}

template <class List>
void moveItem(List& list, int from, int to)
{
    if (from != to)
        list.move(from, to);
}

} // namespace

TOvGridModel::UpdateScope::UpdateScope(TOvGridModel* model)
    : m_model(model)
{
    // Scopes nest: only the one that raises the depth from 0 announces the change, before any data
    // is touched.
    if (m_model->m_reshapeDepth++ == 0)
        emit m_model->aboutToReshape();
}

TOvGridModel::UpdateScope::~UpdateScope()
{
    if (--m_model->m_reshapeDepth != 0)
        return;
    // The depth is already 0 here, so a slot that edits the grid in response gets its own signals.
    // currentChanged follows even when the position is the same, because other content may now lie
    // there.
    emit m_model->reshaped();
    emit m_model->currentChanged(m_model->m_col, m_model->m_row);
}

TOvGridModel::TOvGridModel(QObject* parent)
    : TOvGridModel(5, 5, parent)
{
}

TOvGridModel::TOvGridModel(int colCount, int rowCount, QObject* parent)
    : QObject(parent)
{
    // Columns come first: resizeRows sizes its new rows by m_colCount, which resizeCols sets.
    resizeCols(std::max(1, colCount));
    resizeRows(std::max(2, rowCount));
    for (QString& header : m_rows[0])
        header = kTextCode;
    // Row 0 is the header, so the first data row becomes current.
    m_row = 1;
}

bool TOvGridModel::inside(int col, int row) const
{
    return col >= 0 && col < m_colCount && row >= 0 && row < rowCount();
}

void TOvGridModel::resizeRows(int count)
{
    while (rowCount() > count) {
        m_rows.removeLast();
        m_marks.removeLast();
    }
    while (rowCount() < count) {
        m_rows.append(emptyCells(m_colCount));
        m_marks.append(false);
    }
}

void TOvGridModel::resizeCols(int count)
{
    // Each row is cut or padded on the right to the same length; cell access relies on this, since
    // it checks a column against m_colCount and not against the row's own size.
    for (QStringList& cells : m_rows) {
        while (cells.size() > count)
            cells.removeLast();
        while (cells.size() < count)
            cells.append(QString());
    }
    m_colWidths.resize(count, DefaultColWidth);
    m_colCount = count;
}

void TOvGridModel::moveCurrent(int col, int row)
{
    // Both ranges are valid because the grid keeps at least one column and two rows. Callers that
    // have just shrunk the grid pass the old position to have it pulled back in: row 4 becomes 3
    // when four rows remain.
    col = std::clamp(col, 0, m_colCount - 1);
    row = std::clamp(row, 1, rowCount() - 1);
    if (col == m_col && row == m_row)
        return;
    m_col = col;
    m_row = row;
    // Within a scope the signal is left to the scope's destructor, which sends the final position.
    if (m_reshapeDepth == 0)
        emit currentChanged(m_col, m_row);
}

void TOvGridModel::setColCount(int count)
{
    count = std::max(1, count);
    if (count == m_colCount)
        return;
    UpdateScope scope(this);
    resizeCols(count);
    moveCurrent(m_col, m_row);
}

void TOvGridModel::setRowCount(int count)
{
    count = std::max(2, count);
    if (count == rowCount())
        return;
    UpdateScope scope(this);
    resizeRows(count);
    moveCurrent(m_col, m_row);
}

TOvGridModel::Snapshot TOvGridModel::snapshot() const
{
    return {m_colCount, m_rows, m_marks, m_colWidths, m_col, m_row, m_csvEncoding};
}

void TOvGridModel::restore(Snapshot snapshot)
{
    UpdateScope scope(this);
    // The remembered edit belongs to the contents being replaced.
    forgetEditedCell();
    m_colCount = snapshot.colCount;
    m_rows = std::move(snapshot.rows);
    m_marks = std::move(snapshot.marks);
    m_colWidths = std::move(snapshot.colWidths);
    m_csvEncoding = snapshot.csvEncoding;
    m_col = snapshot.col;
    m_row = snapshot.row;
}

QString TOvGridModel::cell(int col, int row) const
{
    return inside(col, row) ? m_rows[row][col] : QString();
}

void TOvGridModel::setCell(int col, int row, const QString& text)
{
    if (!inside(col, row) || m_rows[row][col] == text)
        return;
    m_rows[row][col] = text;
    // Within a scope the closing reshaped signal stands for all the cell changes.
    if (m_reshapeDepth == 0)
        emit cellChanged(col, row);
}

QStringList TOvGridModel::rowCells(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[row] : QStringList();
}

void TOvGridModel::setRowCells(int row, const QStringList& cells)
{
    for (int col = 0; col < m_colCount; ++col)
        setCell(col, row, col < cells.size() ? cells[col] : QString());
}

int TOvGridModel::colWidth(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[col] : DefaultColWidth;
}

void TOvGridModel::setColWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount || m_colWidths[col] == width)
        return;
    m_colWidths[col] = width;
    emit colWidthChanged(col);
}

void TOvGridModel::setCol(int col)
{
    moveCurrent(col, m_row);
}

void TOvGridModel::setRow(int row)
{
    moveCurrent(m_col, row);
}

QString TOvGridModel::DspStr(int col, int row) const
{
    const QString text = cell(col, row);
    // A header such as "f2   Depth" gives "Depth"; one shorter than the code gives an empty text.
    if (row == 0)
        return text.mid(kCodeLength);
    if (text.isEmpty())
        return text;
    const QString header = cell(col, 0);
    // A column with an empty header counts as text. With "f2   Depth" the type is "f" and decimals
    // is 2; a second character that is not a digit means 0 decimals.
    const char16_t type = header.isEmpty() ? u't' : header[0].unicode();
    const int decimals = header.size() > 1 && header[1].isDigit() ? header[1].digitValue() : 0;
    switch (type) {
    case u'f':
    case u'X':
    case u'Y':
    case u'Z':
    case u'x':
    case u'y':
    case u'z': return FloatToStrComma(decimals, StrToFloatTolerant(text));
    case u'i': return FloatToStrComma(0, StrToFloatTolerant(text));
    default: return text;
    }
}

int TOvGridModel::ColIndexByTitle(const QString& columnTitle) const
{
    for (int col = 0; col < m_colCount; ++col) {
        if (m_rows[0][col].mid(kCodeLength).compare(columnTitle, Qt::CaseInsensitive) == 0)
            return col;
    }
    return -1;
}

void TOvGridModel::ClearRow()
{
    setRowCells(m_row, QStringList());
}

void TOvGridModel::InsRow()
{
    {
        UpdateScope scope(this);
        forgetEditedCell();
        // m_row keeps its value, so the new row becomes the current one and the old one follows
        // it.
        m_rows.insert(m_row, emptyCells(m_colCount));
        m_marks.insert(m_row, false);
    }
    // Called after the inner block has closed its scope, so the handler finds the rows and marks
    // already complete.
    if (OnInsRow)
        OnInsRow(this);
}

void TOvGridModel::DelRow()
{
    // Emptying comes first so that it also happens when the row has to stay as the only data row.
    ClearRow();
    if (rowCount() < 3)
        return;
    {
        UpdateScope scope(this);
        forgetEditedCell();
        m_rows.removeAt(m_row);
        m_marks.removeAt(m_row);
        // Needed when the last row was deleted: the index would otherwise lie one past the end.
        moveCurrent(m_col, m_row);
    }
    if (OnDelRow)
        OnDelRow(this);
}

void TOvGridModel::DupeRow()
{
    {
        UpdateScope scope(this);
        forgetEditedCell();
        m_rows.insert(m_row, m_rows[m_row]);
        m_marks.insert(m_row, false);
    }
    if (OnInsRow)
        OnInsRow(this);
}

void TOvGridModel::InsCol(const QString& header)
{
    UpdateScope scope(this);
    forgetEditedCell();
    for (QStringList& cells : m_rows)
        cells.insert(m_col, QString());
    // The new column takes the width of the one it pushes right.
    m_colWidths.insert(m_col, m_colWidths[m_col]);
    // The rows were widened directly, without resizeCols, so the count has to follow here.
    ++m_colCount;
    m_rows[0][m_col] = header;
}

void TOvGridModel::DelCol()
{
    UpdateScope scope(this);
    forgetEditedCell();
    for (QStringList& cells : m_rows)
        cells[m_col].clear();
    // The last column stays, emptied along with its header cell.
    if (m_colCount < 2)
        return;
    for (QStringList& cells : m_rows)
        cells.removeAt(m_col);
    m_colWidths.removeAt(m_col);
    --m_colCount;
    moveCurrent(m_col, m_row);
}

void TOvGridModel::DupeCol()
{
    UpdateScope scope(this);
    forgetEditedCell();
    // The scope opened inside InsCol is nested, so views hear of one change only. Afterwards the
    // original column stands at m_col + 1, from where the loop copies it, header included.
    InsCol(m_rows[0][m_col]);
    for (QStringList& cells : m_rows)
        cells[m_col] = cells[m_col + 1];
}

void TOvGridModel::MoveRow(int from, int to)
{
    if (from < 0 || to < 0 || from >= rowCount() || to >= rowCount() || from == to)
        return;
    UpdateScope scope(this);
    forgetEditedCell();
    // The target is the index after the move: taking A B C D from 1 to 3 gives A C D B. The
    // current position keeps its index and does not follow the moved row.
    moveItem(m_rows, from, to);
    moveItem(m_marks, from, to);
}

void TOvGridModel::MoveColumn(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_colCount || to >= m_colCount || from == to)
        return;
    UpdateScope scope(this);
    forgetEditedCell();
    for (QStringList& cells : m_rows)
        moveItem(cells, from, to);
    moveItem(m_colWidths, from, to);
}

bool TOvGridModel::GoTo1stEmptyRow(bool allowExpand)
{
    const int firstCol = RowIndexDisplay ? 1 : 0;
    int lastFilled = 0;
    // Searches upwards and stops at the first row with text, so gaps higher up are not used. If no
    // data row holds text, lastFilled stays 0 and row 1 is the target.
    for (int row = rowCount() - 1; row >= 1 && lastFilled == 0; --row) {
        const QStringList& cells = m_rows[row];
        if (std::any_of(cells.cbegin() + std::min(firstCol, int(cells.size())), cells.cend(),
                        [](const QString& text) { return !text.isEmpty(); }))
            lastFilled = row;
    }
    const int target = lastFilled + 1;
    if (target >= rowCount()) {
        if (!allowExpand)
            return false;
        // With five rows and text in row 4, target is 5 and the grid grows to six rows.
        setRowCount(target + 1);
    }
    setRow(target);
    return true;
}

bool TOvGridModel::RowSelected(int row) const
{
    if (row == -1)
        row = m_row;
    return row >= 0 && row < rowCount() && m_marks[row];
}

void TOvGridModel::InvertRowSelection(int row)
{
    if (row == -1)
        row = m_row;
    setRowSelected(row, !RowSelected(row));
}

void TOvGridModel::setRowSelected(int row, bool selected)
{
    if (row < 0 || row >= rowCount() || m_marks[row] == selected)
        return;
    m_marks[row] = selected;
    // Column 0 stands for the whole row here. Unlike setCell, this signal is sent even while a
    // scope is open.
    emit cellChanged(0, row);
}

void TOvGridModel::forgetEditedCell()
{
    m_editedCol = -1;
    m_editedRow = -1;
}

void TOvGridModel::SetEditText(int col, int row, const QString& text)
{
    // The cell is remembered below even if the text was unchanged, so leaving it can still
    // reformat it.
    setCell(col, row, text);
    if (!inside(col, row))
        return;
    m_editedCol = col;
    m_editedRow = row;
}

void TOvGridModel::SelectCell(int col, int row)
{
    // The check also fails for the -1, -1 that means no edited cell, and for a place cut off by a
    // later shrink.
    if (inside(m_editedCol, m_editedRow)) {
        const QString header = m_rows[0][m_editedCol];
        if (!cell(m_editedCol, m_editedRow).isEmpty() && header.size() > 2 && header[2] == u'z')
            setCell(m_editedCol, m_editedRow, DspStr(m_editedCol, m_editedRow));
        // Forgotten after the first move, so that later moves do not rewrite the cell again.
        forgetEditedCell();
    }
    moveCurrent(col, row);
}
