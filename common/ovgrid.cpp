/*
 * Shows a string grid model in a table view through an inner adapter that shifts indexes: view row
 * r is grid row r + 1, and view column c is grid column c plus the number of fixed columns. Edits,
 * key presses and header drags become calls on the grid model, and that model's signals refresh
 * the view. The current cell and the column widths live on both sides, so m_syncing marks a copy
 * in progress and keeps it from echoing back. A change to the shape or to the index shift has to
 * sit between beginReset and endReset.
 */
#include "common/ovgrid.h"

#include "common/dialogservice.h"
#include "common/filedialogs.h"
#include "common/language.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace {

// Character 5 of the column's code; a code too short to have one counts as "l".
Qt::Alignment dataAlignment(const QString& header)
{
    // A plain title of five or more characters is read as a code too: "Price" has "e" in this
    // place, which is neither "l" nor "c", so its column aligns right, while "Qty" is too short
    // and aligns left.
    const QChar code = header.size() >= 5 ? header[4] : QChar(u'l');
    if (code == u'l')
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (code == u'c')
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

// Enter in a cell editor stores the text, closes the editor and tells the grid at once; the
// platform's delegate leaves that to the event loop, and the view closes editors with the same
// hint when the current row changes, so the hint cannot tell Enter apart.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(QObject* parent, std::function<void()> onEnter)
        : QStyledItemDelegate(parent)
        , m_onEnter(std::move(onEnter))
    {
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* editor = qobject_cast<QWidget*>(object);
            if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                // The order matters: the text has to reach the model before the editor closes, and
                // the callback comes last because it moves the current cell.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                m_onEnter();
                // The key is used up here; passed on, the base delegate would commit and close the
                // same editor a second time.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> m_onEnter;
};

QString csvFilter()
{
    return LangMsg(QStringLiteral("OvGridCsvFilter"),
                   QStringLiteral("Pliki tekstowe CSV (*.csv)|*.csv|Wszystkie pliki (*.*)|*.*"));
}

// A failure as an error; a file read with something left out as a warning.
bool shown(const GridFileStatus& status)
{
    // A status that is ok may still carry a message, as when a CSV file was read with fields left
    // out, so the caller gets true although a warning appeared.
    if (!status.message.isEmpty())
        DialogService::current().showMessage(MessageRequest(
            status.message, status.ok ? MsgDlgType::Warning : MsgDlgType::Error));
    return status.ok;
}

} // namespace

// The grid model as the view sees it: without the header row and the fixed columns, which
// the view shows as its headers.
class TOvGrid::ViewModel : public QAbstractTableModel
{
public:
    explicit ViewModel(TOvGrid* owner)
        : QAbstractTableModel(owner)
        , m_owner(owner)
    {
    }

    TOvGridModel& grid() const { return m_owner->gridModel(); }
    int fixed() const { return m_owner->fixedCols(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The table is flat, so a valid parent has no children. The title row is not counted: 4
        // grid rows give 3 view rows.
        return parent.isValid() ? 0 : grid().rowCount() - 1;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The lower bound of 0 covers a grid with fewer columns than are fixed.
        return parent.isValid() ? 0 : std::max(0, grid().colCount() - fixed());
    }

    // The reverse of the shift in data(): with one fixed column, grid column 3, row 1 is view row
    // 0, column 2. A cell of the title row or of a fixed column comes out at -1, for which index()
    // gives an invalid index.
    QModelIndex viewIndex(int col, int row) const { return index(row - 1, col - fixed()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int col = index.column() + fixed();
        const int row = index.row() + 1;
        switch (role) {
        case Qt::DisplayRole: return shownText(col, row);
        case Qt::EditRole: return grid().cell(col, row);
        case Qt::TextAlignmentRole: return int(dataAlignment(grid().cell(col, 0)));
        // Column 0 gets here when no column is fixed; otherwise headerData() paints the mark on
        // the row header.
        case Qt::BackgroundRole: return col == 0 ? markBrush(row) : QVariant();
        default: return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        grid().SetEditText(index.column() + fixed(), index.row() + 1, value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Every cell counts as editable; whether an editor opens is decided by the edit triggers
        // that setEditing() chooses.
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole)
                return m_owner->fittedCaption(section, grid().DspStr(section + fixed(), 0));
            // The displayed caption may be cut to the column's width, so the tooltip gives it
            // whole.
            if (role == Qt::ToolTipRole)
                return grid().DspStr(section + fixed(), 0);
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            return {};
        }
        const int row = section + 1;
        if (fixed() == 0)
            return {};
        switch (role) {
        case Qt::DisplayRole: return shownText(0, row);
        case Qt::TextAlignmentRole: return int(dataAlignment(grid().cell(0, 0)));
        case Qt::BackgroundRole: return markBrush(row);
        default: return {};
        }
    }

    void cellChanged(int col, int row)
    {
        const int last = rowCount() - 1;
        if (col < fixed()) {
            // The title of the fixed column holds the alignment code of the whole row header, so a
            // change in row 0 refreshes all sections. A change in grid row 3 refreshes section 2
            // alone.
            emit headerDataChanged(Qt::Vertical, row == 0 ? 0 : row - 1, row == 0 ? last : row - 1);
            return;
        }
        const int column = col - fixed();
        if (row == 0) {
            // A new code changes how the whole column shows.
            emit headerDataChanged(Qt::Horizontal, column, column);
            emit dataChanged(index(0, column), index(last, column));
            return;
        }
        const QModelIndex changed = index(row - 1, column);
        emit dataChanged(changed, changed);
    }

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

private:
    QString shownText(int col, int row) const
    {
        // The row number replaces the text on display; the stored cell keeps its content, and
        // EditRole still returns that.
        if (col == 0 && grid().RowIndexDisplay)
            return QString::number(row);
        return grid().DspStr(col, row);
    }

    QVariant markBrush(int row) const
    {
        const QColor color = m_owner->rowMarkColor();
        if (!color.isValid() || !grid().RowSelected(row))
            return {};
        return QBrush(color);
    }

    TOvGrid* m_owner;
};

TOvGrid::TOvGrid(QWidget* parent)
    : QTableView(parent)
    , m_grid(new TOvGridModel(this))
    , m_view(new ViewModel(this))
{
    // The view asks the adapter for its counts from here on, and the adapter reads m_grid and
    // m_fixedCols through its owner; both are already set when the constructor's body runs.
    setModel(m_view);
    setItemDelegate(new GridDelegate(this, [this] { enterPressed(); }));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setCornerButtonEnabled(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The corner button belongs to the table view and has no accessor, so it is looked up as a
    // child; eventFilter() then takes over its painting.
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);

    connect(m_grid, &TOvGridModel::aboutToReshape, this, [this] { m_view->beginReset(); });
    connect(m_grid, &TOvGridModel::reshaped, this, [this] {
        m_view->endReset();
        applyColumnWidths();
    });
    connect(m_grid, &TOvGridModel::cellChanged, this, [this](int col, int row) {
        m_view->cellChanged(col, row);
        if (col == 0 && row == 0)
            if (auto* corner = findChild<QAbstractButton*>())
                corner->update();
    });
    connect(m_grid, &TOvGridModel::currentChanged, this, [this] { syncCurrentFromGrid(); });
    connect(m_grid, &TOvGridModel::colWidthChanged, this, [this] { applyColumnWidths(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // Widths being copied from the grid by applyColumnWidths() must not be written
                // back. The caption is refreshed in either case, because its cut depends on the
                // new width.
                if (!m_syncing)
                    m_grid->setColWidth(section + m_fixedCols, size);
                emit m_view->headerDataChanged(Qt::Horizontal, section, section);
            });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { onSectionMoved(Qt::Horizontal, from, to); });
    connect(verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { onSectionMoved(Qt::Vertical, from, to); });
    applyColumnWidths();
    syncCurrentFromGrid();
}

QString TOvGrid::fittedCaption(int section, const QString& caption) const
{
    // The header draws a caption too wide for its column without an ellipsis, cut at both ends.
    const QHeaderView* header = horizontalHeader();
    // The margin is taken off on both sides: with a header margin of 4, a section 80 wide leaves
    // 72 for the text.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return header->fontMetrics().elidedText(caption, Qt::ElideRight, header->sectionSize(section) - margin);
}

void TOvGrid::setRowIndexDisplay(bool on)
{
    m_view->beginReset();
    m_grid->RowIndexDisplay = on;
    m_view->endReset();
    // A reset leaves the view without a current cell, so it is taken again from the grid, which
    // kept its own.
    syncCurrentFromGrid();
}

void TOvGrid::setRowSelectionDisplayMode(int mode)
{
    m_rowSelectionDisplayMode = mode;
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void TOvGrid::setFixedCols(int count)
{
    // Any count is brought to 0 or 1: 5 becomes 1 and -2 becomes 0.
    count = std::clamp(count, 0, 1);
    if (count == m_fixedCols)
        return;
    m_view->beginReset();
    // The column count and every index shift depend on this value, so it changes inside the reset;
    // changed outside, the view would hold indexes that mean other cells.
    m_fixedCols = count;
    m_view->endReset();
    verticalHeader()->setVisible(count > 0);
    applyColumnWidths();
    syncCurrentFromGrid();
}

void TOvGrid::setEditing(bool on)
{
    setEditTriggers(on ? DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
}

void TOvGrid::setColumnMoving(bool on)
{
    horizontalHeader()->setSectionsMovable(on);
}

void TOvGrid::setRowMoving(bool on)
{
    verticalHeader()->setSectionsMovable(on);
}

QColor TOvGrid::rowMarkColor() const
{
    switch (m_rowSelectionDisplayMode) {
    case 1: return palette().color(QPalette::Dark);
    case 2: return QColor(Qt::red);
    case 3: return QColor(0, 128, 0);
    default: return {};
    }
}

void TOvGrid::applyColumnWidths()
{
    // The former value is restored at the end instead of false, so a call made during another copy
    // does not lift that copy's guard.
    const bool syncing = std::exchange(m_syncing, true);
    for (int column = 0; column < m_view->columnCount(); ++column)
        setColumnWidth(column, m_grid->colWidth(column + m_fixedCols));
    // Grid column 0 is drawn by the row header and has no view column, so its width goes there, as
    // a minimum.
    if (m_fixedCols > 0)
        verticalHeader()->setMinimumWidth(m_grid->colWidth(0));
    m_syncing = syncing;
}

void TOvGrid::syncCurrentFromGrid()
{
    if (m_syncing)
        return;
    // The user never stands in a fixed column.
    if (m_grid->col() < m_fixedCols && m_grid->colCount() > m_fixedCols) {
        // The view is not touched here: this method is connected to the model's currentChanged,
        // which is left to bring the new column across.
        m_grid->setCol(m_fixedCols);
        return;
    }
    const QModelIndex index = m_view->viewIndex(m_grid->col(), m_grid->row());
    if (!index.isValid() || index == currentIndex())
        return;
    // setCurrentIndex() calls currentChanged() below, and the flag keeps that from selecting the
    // same cell in the grid again.
    m_syncing = true;
    setCurrentIndex(index);
    m_syncing = false;
}

void TOvGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class runs even during a copy, since it does the view's own work for a move; what
    // the guard holds back is the call to SelectCell.
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    m_syncing = true;
    m_grid->SelectCell(current.column() + m_fixedCols, current.row() + 1);
    m_syncing = false;
}

void TOvGrid::keyPressEvent(QKeyEvent* event)
{
    TOvGridModel& grid = *m_grid;
    const bool lastRow = grid.row() == grid.rowCount() - 1;
    const bool control = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Down:
        // The row is added first and the key then goes on to the base class, whose ordinary Down
        // step lands on the new row.
        if (m_rowCountChanging && lastRow && event->modifiers() == Qt::NoModifier)
            grid.setRowCount(grid.rowCount() + 1);
        break;
    case Qt::Key_F5:
        // Marking also steps down a row, so pressing F5 repeatedly marks a run of rows; on the
        // last row the cell stays.
        grid.InvertRowSelection();
        if (!lastRow)
            grid.SelectCell(grid.col(), grid.row() + 1);
        return;
    case Qt::Key_W:
        if (control && m_rowCountChanging) {
            grid.InsRow();
            return;
        }
        break;
    case Qt::Key_K:
        if (control && m_rowCountChanging) {
            grid.DelRow();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter opens the cell editor; Enter in the editor is the delegate's.
        if (state() != EditingState && editTriggers() != NoEditTriggers &&
            currentIndex().isValid()) {
            // Called with an index alone, edit() opens the editor whatever the triggers are, so
            // the test above is what keeps Enter from editing while editing is off.
            edit(currentIndex());
            return;
        }
        break;
    default: break;
    }
    QTableView::keyPressEvent(event);
}

// Enter after editing a cell moves on like typing a table: to the next column, and from the
// last column to column 1 of the next row, which is added on the last row with RowCountChanging.
void TOvGrid::enterPressed()
{
    TOvGridModel& grid = *m_grid;
    // Traced with 4 columns and 3 rows: column 3, row 1 goes to column 1, row 2. From column 3,
    // row 2 it goes back to column 1 of that row, or to column 1 of a new row 3 when rows may be
    // added.
    if (grid.col() < grid.colCount() - 1) {
        grid.SelectCell(grid.col() + 1, grid.row());
        return;
    }
    if (grid.row() < grid.rowCount() - 1) {
        grid.SelectCell(1, grid.row() + 1);
        return;
    }
    if (!m_rowCountChanging) {
        grid.SelectCell(1, grid.row());
        return;
    }
    grid.setRowCount(grid.rowCount() + 1);
    // The row must exist before it is selected, and ClearRow takes no row number, so the selection
    // comes before it.
    grid.SelectCell(1, grid.rowCount() - 1);
    grid.ClearRow();
}

void TOvGrid::onSectionMoved(Qt::Orientation orientation, int oldVisual, int newVisual)
{
    // The cells move instead of the header's sections, so that the data follows the user.
    QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
    {
        // Moving the section back emits sectionMoved too, which would enter this method again
        // without the blocker.
        const QSignalBlocker blocker(header);
        header->moveSection(newVisual, oldVisual);
    }
    if (orientation == Qt::Horizontal) {
        // Since each drag is undone in the header, visual positions stay equal to column numbers.
        // With one fixed column, a drag from 0 to 2 moves grid column 1 to 3.
        m_grid->MoveColumn(oldVisual + m_fixedCols, newVisual + m_fixedCols);
        emit ColumnMoved(oldVisual + m_fixedCols, newVisual + m_fixedCols);
    } else if (std::min(oldVisual, newVisual) + 1 >= m_firstMovableRow) {
        // Both ends of the drag must lie at or below the first movable row. With that row at 2, a
        // drag between sections 0 and 3 gives min 0 + 1 = 1 and is dropped; the header is already
        // back in place.
        m_grid->MoveRow(oldVisual + 1, newVisual + 1);
        emit RowMoved(oldVisual + 1, newVisual + 1);
    }
}

bool TOvGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The corner shows the title of a fixed column 0.
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint && m_fixedCols > 0) {
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.text = m_grid->DspStr(0, 0);
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.state |= QStyle::State_Raised;
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        // Returning true stops the button from painting itself over the title; without a fixed
        // column the event takes the usual path.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool TOvGrid::ImportDlg2(bool replaceHeader, bool replaceExistData)
{
    TOpenDialogEx dialog;
    dialog.setShowPlacesBar(true);
    dialog.setFilter(csvFilter());
    // Cancelling returns false without a message, the same result as a failed read, which does
    // show one.
    if (!dialog.Execute())
        return false;
    return shown(m_grid->ReadCSV2(dialog.fileName(), replaceHeader, replaceExistData));
}

bool TOvGrid::ExportDlg(bool addHeader, bool addFmtInfo)
{
    TSaveDialogEx dialog;
    dialog.setShowPlacesBar(true);
    dialog.setFilter(csvFilter());
    dialog.setFilterIndex(1);
    dialog.setDefaultExt(QStringLiteral("csv"));
    dialog.setOptions(TFileDialog::ofOverwritePrompt);
    if (!dialog.Execute())
        return false;
    // The result is true once the file is written, so a cancelled dialog and a failed write look
    // alike to the caller.
    return shown(m_grid->WriteCSV(dialog.fileName(), addHeader, addFmtInfo));
}
