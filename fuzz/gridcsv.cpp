// The string grid's CSV form: any file reads without failing, and what was read is written
// and read back to the same cells.
#include "common/ovgridmodel.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString path = writeFile(QStringLiteral("grid.csv"), bytesOf(data, size));
    TOvGridModel grid(3, 3);
    if (!grid.ReadCSV(path))
        return 0;
    TOvGridModel appended(3, 3);
    appended.ReadCSV2(path, false, false);

    const QString copy = folder() + QStringLiteral("/copy.csv");
    if (!grid.WriteCSV(copy, true, true))
        return 0;
    TOvGridModel back(1, 2);
    check(bool(back.ReadCSV(copy)));
    // Rows that are empty throughout are not written; every other row comes back as it was.
    QList<QStringList> written;
    QList<QStringList> read;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (!grid.rowCells(row).join(QString()).isEmpty())
            written.append(grid.rowCells(row));
    for (int row = 0; row < back.rowCount(); ++row)
        if (!back.rowCells(row).join(QString()).isEmpty())
            read.append(back.rowCells(row));
    check(back.colCount() == grid.colCount() || written.isEmpty());
    check(read == written || written.isEmpty());
    return 0;
}
