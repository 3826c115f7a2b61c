#include "definitions/definitionscsv.h"

#include "definitions/definitiontable.h"

namespace {

// A width cell: an integer, -1 for anything else.
int widthValue(const QString& cell)
{
    bool ok = false;
    const int value = cell.trimmed().toInt(&ok);
    return ok ? value : -1;
}

// The second line of the file is the widths line when its first cell is a width or empty; the
// root row has its id there.
bool isWidthsLine(const TOvGridModel& grid)
{
    const QString first = grid.cell(0, DefinitionRows::Active);
    return first.trimmed().isEmpty() || widthValue(first) != -1;
}

void resetWorkingRow(DefinitionTable& table)
{
    TOvGridModel& grid = table.grid();
    grid.setRowCells(DefinitionRows::Active, {});
    const int id = table.columnCache().id;
    grid.setCell(id >= 0 ? id : 0, DefinitionRows::Active, LastAttrId);
}

} // namespace

GridFileStatus LoadDefinitionsCsv(DefinitionTable& table, const QString& fileName)
{
    TOvGridModel& grid = table.grid();
    const GridFileStatus status = grid.ReadCSV(fileName);
    if (!status)
        return status;
    if (grid.rowCount() > 1) {
        if (isWidthsLine(grid)) {
            for (int col = 0; col < grid.colCount(); ++col) {
                const int width = widthValue(grid.cell(col, DefinitionRows::Active));
                if (width == -1)
                    break;
                if (width > 0)
                    grid.setColWidth(col, width);
            }
        } else {
            grid.setRow(DefinitionRows::Active);
            grid.InsRow();
        }
    }
    table.RefreshColumnIndexes();
    resetWorkingRow(table);
    return status;
}

GridFileStatus SaveDefinitionsCsv(DefinitionTable& table, const QString& fileName)
{
    TOvGridModel& grid = table.grid();
    if (grid.rowCount() > 1) {
        for (int col = 0; col < grid.colCount(); ++col)
            grid.setCell(col, DefinitionRows::Active, QString::number(grid.colWidth(col)));
    }
    const GridFileStatus status = grid.WriteCSV(fileName, true, true);
    resetWorkingRow(table);
    return status;
}
