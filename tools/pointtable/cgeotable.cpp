/*
 * Reads points from a Paradox table held in memory and writes point numbers back into its bytes.
 * Both ways load a ParadoxTable and let findFields settle the columns first; reading then reports
 * record by record, while the update looks up a number by the coordinates and patches the text
 * field in a copy of the bytes. UpdateCGeoTableFile wraps the update with the file's reading and
 * replacement.
 */
#include "tools/pointtable/cgeotable.h"

#include "common/language.h"
#include "tools/pointtable/paradoxtable.h"
#include "platform/atomicfile.h"

extern "C" {
#include <paradox.h>
}

#include <QFile>

namespace {

// Field positions in the table, -1 for an absent one. After findFields succeeds, number, x and y
// are 0 or more, while h and code may be -1.
struct CGeoFields
{
    int number = -1;
    int x = -1;
    int y = -1;
    int h = -1;
    int code = -1;
};

// The fields of a C-GEO table; false with the reason when one it needs is missing.
bool findFields(const ParadoxTable& table, CGeoFields& f, QString& problem)
{
    f.number = table.fieldIndex(QStringLiteral("numer"));
    f.x = table.fieldIndex(QStringLiteral("x"));
    f.y = table.fieldIndex(QStringLiteral("y"));
    f.h = table.fieldIndex(QStringLiteral("h"));
    f.code = table.fieldIndex(QStringLiteral("kod"));
    const auto isText = [&](int i) { return i >= 0 && table.fields()[std::size_t(i)].type == pxfAlpha; };
    const auto isNumber = [&](int i) {
        if (i < 0)
            return false;
        const int type = table.fields()[std::size_t(i)].type;
        return type == pxfNumber || type == pxfCurrency || type == pxfShort || type == pxfLong ||
               type == pxfAutoInc;
    };
    if (!isText(f.number) || !isNumber(f.x) || !isNumber(f.y)) {
        problem = LangMsg(QStringLiteral("CGeoMsgNoFields"),
                          QStringLiteral("Tabela nie ma pola tekstowego \"numer\" i pól liczbowych \"x\" i \"y\"."));
        return false;
    }
    // An optional field of the wrong type is treated as absent and does not fail the table.
    if (!isNumber(f.h))
        f.h = -1;
    if (!isText(f.code))
        f.code = -1;
    return true;
}

} // namespace

QString ReadCGeoPoints(const QByteArray& bytes, const PointCallback& point)
{
    ParadoxTable table;
    QString problem;
    CGeoFields f;
    // The order matters: findFields needs a loaded table, and the step that fails gives its reason
    // in problem.
    if (!table.load(bytes, problem) || !findFields(table, f, problem))
        return problem;
    for (int r = 0; r < table.recordCount(); ++r) {
        const double x = table.number(r, f.x).value_or(MissingValue);
        const double y = table.number(r, f.y).value_or(MissingValue);
        const double h = f.h >= 0 ? table.number(r, f.h).value_or(MissingValue) : MissingValue;
        point(table.text(r, f.number), f.code >= 0 ? table.text(r, f.code) : QString(), x, y, h);
    }
    return QString();
}

CGeoUpdateResult UpdateCGeoNumbers(const QByteArray& bytes, QByteArray& updated,
                                   const PointNumberAt& numberAt)
{
    CGeoUpdateResult result;
    ParadoxTable table;
    CGeoFields f;
    if (!table.load(bytes, result.message) || !findFields(table, f, result.message))
        return result;
    // The records of a keyed table are kept in the order of their key: a changed key would
    // leave them out of order, and its index wrong.
    if (table.isKeyField(f.number)) {
        result.message = LangMsg(QStringLiteral("CGeoMsgKeyNumber"),
                                 QStringLiteral("Pole \"numer\" jest kluczem tabeli; numerów nie zmieniono."));
        return result;
    }
    // Set only after the checks, so a refusal leaves the caller's updated as it was.
    updated = bytes;
    result.records = table.recordCount();
    const int size = table.fields()[std::size_t(f.number)].size;
    for (int r = 0; r < table.recordCount(); ++r) {
        const std::optional<double> x = table.number(r, f.x);
        const std::optional<double> y = table.number(r, f.y);
        // A record with an empty coordinate is not looked up and counts as unmatched.
        const std::optional<QString> number = x && y ? numberAt(*x, *y) : std::nullopt;
        if (!number) {
            ++result.unmatched;
            continue;
        }
        const std::optional<QByteArray> field = table.alphaBytes(f.number, *number);
        if (!field) {
            ++result.refused;
            continue;
        }
        // The field must have exactly size bytes: fieldPosition answers for the table as loaded,
        // and another length would shift the records after it.
        updated.replace(table.fieldPosition(r, f.number), size, *field);
        ++result.matched;
    }
    // Refused numbers do not fail the update: 10 records may end as 7 matched, 2 unmatched and 1
    // refused.
    result.ok = true;
    return result;
}

CGeoUpdateResult UpdateCGeoTableFile(const QString& fileName, const PointNumberAt& numberAt)
{
    CGeoUpdateResult result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = LangMsg(QStringLiteral("CGeoMsgUnreadable"), QStringLiteral("Nie mogę odczytać pliku ")) +
                         fileName;
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QByteArray updated;
    result = UpdateCGeoNumbers(bytes, updated, numberAt);
    // A record that already holds its number counts as matched but changes no byte, so the file
    // may stay unwritten with ok true.
    if (result.ok && updated != bytes && !platform::writeFileAtomically(fileName, updated)) {
        result.ok = false;
        result.message = LangMsg(QStringLiteral("CGeoMsgNotWritten"),
                                 QStringLiteral("Nie udało się zapisać tabeli; pozostała bez zmian: ")) +
                         fileName;
    }
    return result;
}
