// Paradox tables: any bytes are either refused by the layout check or read by pxlib without
// failing, and an update of the numbers changes nothing but the "numer" fields and reads back.
#include "support/fuzzinput.h"
#include "tools/pointtable/cgeotable.h"
#include "tools/pointtable/paradoxtable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QByteArray bytes = bytesOf(data, size);
    ParadoxTable table;
    QString message;
    if (!table.load(bytes, message)) {
        check(!message.isEmpty());
        return 0;
    }
    for (int r = 0; r < table.recordCount(); ++r)
        for (int f = 0; f < int(table.fields().size()); ++f) {
            table.number(r, f);
            table.text(r, f);
        }

    QByteArray updated;
    const CGeoUpdateResult result = UpdateCGeoNumbers(bytes, updated, [](double x, double y) {
        return std::optional<QString>(QString::number(x + y, 'f', 0));
    });
    if (!result.ok)
        return 0;
    check(updated.size() == bytes.size());
    check(result.matched + result.unmatched + result.refused == result.records);
    ParadoxTable back;
    check(back.load(updated, message));
    const int numer = back.fieldIndex(QStringLiteral("numer"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == updated[i])
            continue;
        bool inside = false;
        for (int r = 0; r < back.recordCount() && !inside; ++r)
            inside = i >= back.fieldPosition(r, numer) &&
                     i < back.fieldPosition(r, numer) + back.fields()[std::size_t(numer)].size;
        check(inside);
    }
    return 0;
}
