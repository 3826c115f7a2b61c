// Definitions files of every kind the program reads (its own CSV, SBM menus, KODY.DDD): any
// file is read or refused with a message, a refused file leaves the table as it was, and a
// table read from any of them is saved as the program's own file and reads back the same.
#include "definitions/definitionscsv.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/kodydddimport.h"
#include "definitions/sbmimport.h"
#include "support/fuzzinput.h"

namespace {

// The rows a saved file keeps: the header, then the root row and the definitions (the working
// row is emptied by saving).
QList<QStringList> definitionRows(const TOvGridModel& grid)
{
    QList<QStringList> rows{grid.rowCells(0)};
    for (int row = 2; row < grid.rowCount(); ++row)
        rows << grid.rowCells(row);
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    if (size == 0)
        return 0;
    const QByteArray bytes = bytesOf(data + 1, size - 1);
    TOvGridModel grid;
    DefinitionState state;
    DefinitionTable table(grid, state);
    const QStringList header = grid.rowCells(0);
    const int rows = grid.rowCount();
    GridFileStatus status;
    switch (data[0] % 3) {
    case 0: status = LoadDefinitionsCsv(table, writeFile(QStringLiteral("defs.csv"), bytes)); break;
    case 1: status = ImportSbmMenu(table, writeFile(QStringLiteral("menu.sbm"), bytes)); break;
    default: status = ImportKodyDdd(table, writeFile(QStringLiteral("KODY.DDD"), bytes)); break;
    }
    if (!status.ok) {
        check(!status.message.isEmpty());
        check(grid.rowCells(0) == header && grid.rowCount() == rows);
        return 0;
    }
    table.RefreshColumnIndexes();
    for (int row = 0; row < std::min(table.rowCount(), 50); ++row) {
        table.DefinitionCell(QStringLiteral("opis"), row);
        table.IsUndefinedForScale(row);
    }

    const QString saved = folder() + QStringLiteral("/saved.csv");
    check(SaveDefinitionsCsv(table, saved).ok);
    TOvGridModel backGrid;
    DefinitionState backState;
    DefinitionTable back(backGrid, backState);
    if (LoadDefinitionsCsv(back, saved).ok)
        check(definitionRows(backGrid) == definitionRows(grid));
    return 0;
}
