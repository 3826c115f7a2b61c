/*
 * Reads and writes the definitions grid as CSV, using the working row's place to carry the column
 * widths. Loading takes the widths out of that row, checks the structure and puts the old grid
 * back if the check fails. Saving writes the widths into the row, stores the file and empties the
 * row again.
 */
#include "definitions/definitionscsv.h"

#include "common/language.h"
#include "definitions/definitiontable.h"

namespace {

// A width cell: an integer, -1 for anything else.
int widthValue(const QString& cell)
{
    // The trimmed text must convert as a whole, so "64" gives 64 while "64px" gives -1.
    bool ok = false;
    const int value = cell.trimmed().toInt(&ok);
    return ok ? value : -1;
}

// The second line of the file is the widths line when its first cell is a width or empty; the
// root row has its id there.
bool isWidthsLine(const TOvGridModel& grid)
{
    // "64" or an empty cell marks a widths line; "_default_attr" does not convert and so marks a
    // row of data.
    const QString first = grid.cell(0, DefinitionRows::Active);
    return first.trimmed().isEmpty() || widthValue(first) != -1;
}

void resetWorkingRow(DefinitionTable& table)
{
    TOvGridModel& grid = table.grid();
    grid.setRowCells(DefinitionRows::Active, {});
    // Falls back to the first column when the table has no id column.
    const int id = table.columnCache().id;
    grid.setCell(id >= 0 ? id : 0, DefinitionRows::Active, LastAttrId);
}

// Why the table read is no definitions table; empty when it is one.
QString structureFault(const DefinitionTable& table)
{
    QStringList missing;
    for (const QString& column : {QStringLiteral("id"), QStringLiteral("obiekt nadrzędny")}) {
        if (table.ColumnIndex(column) < 0)
            missing.append(u'"' + column + u'"');
    }
    if (missing.size() == 1)
        return LangMsg(QStringLiteral("DefMsgNoColumn"), QStringLiteral("brak kolumny %1"))
            .arg(missing.front());
    if (!missing.isEmpty())
        return LangMsg(QStringLiteral("DefMsgNoColumns"), QStringLiteral("brak kolumn %1 i %2"))
            .arg(missing[0], missing[1]);
    // Row 0 is the answer for an id that was not found.
    if (table.FindDefinitionRow(DefaultAttrId) == 0)
        return LangMsg(QStringLiteral("DefMsgNoRoot"), QStringLiteral("brak wiersza \"%1\""))
            .arg(DefaultAttrId);
    return QString();
}

} // namespace

GridFileStatus LoadDefinitionsCsv(DefinitionTable& table, const QString& fileName)
{
    TOvGridModel& grid = table.grid();
    // Taken before reading, because the structure can be checked only once the file has replaced
    // the grid.
    TOvGridModel::Snapshot before = grid.snapshot();
    const GridFileStatus status = grid.ReadCSV(fileName);
    if (!status)
        return status;

    if (grid.rowCount() > 1) {
        if (isWidthsLine(grid)) {
            for (int col = 0; col < grid.colCount(); ++col) {
                // The first cell without a width ends the list; a width of 0 leaves that column as
                // it is.
                const int width = widthValue(grid.cell(col, DefinitionRows::Active));
                if (width == -1)
                    break;
                if (width > 0)
                    grid.setColWidth(col, width);
            }
        } else {
            // The inserted row becomes the working row and moves the root row down to its own
            // place.
            grid.setRow(DefinitionRows::Active);
            grid.InsRow();
        }
    }
    // Must precede the check, which looks columns up by name.
    table.RefreshColumnIndexes();
    if (const QString fault = structureFault(table); !fault.isEmpty()) {
        grid.restore(std::move(before));
        table.RefreshColumnIndexes();
        return GridFileStatus::failure(
            LangMsg(QStringLiteral("DefMsgNotDefinitions"),
                    QStringLiteral("Plik %1 nie jest plikiem definicji: %2."))
                .arg(fileName, fault));
    }
    resetWorkingRow(table);
    return status;
}

GridFileStatus SaveDefinitionsCsv(DefinitionTable& table, const QString& fileName)
{
    TOvGridModel& grid = table.grid();
    if (grid.rowCount() > 1) {
        // Overwrites the working row, which is why it is reset below whether or not the file could
        // be written.
        for (int col = 0; col < grid.colCount(); ++col)
            grid.setCell(col, DefinitionRows::Active, QString::number(grid.colWidth(col)));
    }
    const GridFileStatus status = grid.WriteCSV(fileName, true, true);
    resetWorkingRow(table);
    return status;
}
