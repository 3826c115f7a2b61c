// Definitions files of every kind the program reads (its own CSV, SBM menus, KODY.DDD): any
// file is read or refused without failing; a refused own file leaves the table as it was.
#include "definitions/definitionscsv.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/kodydddimport.h"
#include "definitions/sbmimport.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    if (size == 0)
        return 0;
    const QByteArray bytes = bytesOf(data + 1, size - 1);
    TOvGridModel grid;
    DefinitionState state;
    DefinitionTable table(grid, state);
    switch (data[0] % 3) {
    case 0: {
        const QStringList header = grid.rowCells(0);
        const int rows = grid.rowCount();
        if (!LoadDefinitionsCsv(table, writeFile(QStringLiteral("defs.csv"), bytes)))
            check(grid.rowCells(0) == header && grid.rowCount() == rows);
        break;
    }
    case 1: ImportSbmMenu(table, writeFile(QStringLiteral("menu.sbm"), bytes)); break;
    default: ImportKodyDdd(table, writeFile(QStringLiteral("KODY.DDD"), bytes)); break;
    }
    table.RefreshColumnIndexes();
    for (int row = 0; row < std::min(table.rowCount(), 50); ++row) {
        table.DefinitionCell(QStringLiteral("opis"), row);
        table.IsUndefinedForScale(row);
    }
    return 0;
}
