/*
 * Copies a database of categories and objects into the definition table, three levels deep. Each
 * category gets a row, then its records are walked in order: a change of the object number starts
 * a new object row, and the record itself becomes an element row below it. The object id, made of
 * the category id and the number, ties the elements to their object. Numbers are compared only
 * with the one before, so records of one object have to follow one another. A last pass rewords
 * the descriptions below the categories.
 */
#include "definitions/mdbimport.h"

#include "common/language.h"
#include "common/numbers.h"
#include "definitions/definitiontable.h"
#include "definitions/importrows.h"
#include "definitions/tablesource.h"

#include <cmath>
#include <optional>

namespace {

// Field positions of the object table.
namespace ObjectField {
// The positions count from 0 and rest on the column order of the table, not on column names.
constexpr int Number = 1;
constexpr int Description = 2;
constexpr int Level = 6;
constexpr int LineStyle = 7;
constexpr int Weight = 8;
constexpr int Colour = 9;
constexpr int Keyin = 10;
constexpr int TextHeight = 13;
constexpr int TextWidth = 14;
constexpr int Justification = 20;
constexpr int CellName = 22;
} // namespace ObjectField

// Rows of the database's categories, objects and elements; the table has at least 1500 rows.
class MdbWriter : public ImportRows
{
public:
    explicit MdbWriter(DefinitionTable& table)
        : ImportRows(table)
    {
        // Only ever grows the grid: a table that is already longer keeps its size.
        if (table.grid().rowCount() < 1500)
            table.grid().setRowCount(1500);
    }
    void writeElement(const QString& parent, const QStringList& record);
};

void MdbWriter::writeElement(const QString& parent, const QStringList& record)
{
    const int row = next();
    const QString code = record.value(ObjectField::Number);
    set(row, "obiekt nadrzędny", parent);
    set(row, "opis", record.value(ObjectField::Description));
    set(row, "kod", code);
    // A key-in stored below replaces this command, as it goes to the same cell later.
    if (code == QLatin1String("818") || code == QLatin1String("820"))
        set(row, "komenda użytkownika", QStringLiteral("$SKARPA"));
    const QString keyin = record.value(ObjectField::Keyin).trimmed();
    const QString lower = keyin.toLower();
    // These plain placement key-ins are not stored as a command but still decide the type below.
    // The comparison is exact: "place text" without the semicolon is stored.
    if (!keyin.isEmpty() && lower != QLatin1String("place text;") &&
        lower != QLatin1String("place cell") && lower != QLatin1String("place lstring"))
        set(row, "komenda użytkownika", keyin);
    QString type = QStringLiteral("Line");
    // Text is tested first, so a key-in with both words becomes a Text.
    if (lower.contains(QLatin1String("text")))
        type = QStringLiteral("Text");
    else if (lower.contains(QLatin1String("cell")))
        type = QStringLiteral("Symbol");
    set(row, "typ", type);
    set(row, "warstwa", record.value(ObjectField::Level));
    set(row, "kolor", record.value(ObjectField::Colour));
    set(row, "nr grubości linii", record.value(ObjectField::Weight));
    const QString style = record.value(ObjectField::LineStyle);
    // For 99 the cell stays empty, since next() has cleared the row.
    if (style != QLatin1String("99"))
        set(row, "styl linii", style);
    set(row, "nazwa symbolu", record.value(ObjectField::CellName));
    set(row, "wys. tekstu", record.value(ObjectField::TextHeight));
    set(row, "wyrównanie tekstu", record.value(ObjectField::Justification));
    const double height = StrToFloatTolerant(record.value(ObjectField::TextHeight));
    // Keeps a zero height from becoming the divisor; the ratio cell then stays empty.
    if (height > 0) {
        const double width = StrToFloatTolerant(record.value(ObjectField::TextWidth));
        set(row, "wys./szer. tekstu", FloatToStrComma(-1, width / height));
    }
}

} // namespace

QString WordsFromCapitals(const QString& text)
{
    QString words;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == 0) {
            words += c;
            continue;
        }
        // Each capital counts by itself, so a run of them is pulled apart: "ABC" gives "A b c".
        if (c.isUpper())
            words += u' ';
        words += c == u'_' ? QChar(u'-') : c.toLower();
    }
    return words;
}

GridFileStatus ImportMdbDefinitions(DefinitionTable& table, DefinitionTableSource& source)
{
    if (!source.open())
        return GridFileStatus::failure(
            LangMsg(QStringLiteral("DefMsgMdbTable"), QStringLiteral("Nie można odczytać tabeli")));
    // Created only after open() has succeeded, because the constructor may already resize the grid
    // and a failed import must leave the table as it was.
    MdbWriter writer(table);
    TOvGridModel::UpdateScope scope(&table.grid());
    for (const QStringList& category : source.categoryRecords()) {
        const QString id = category.value(0);
        const int row = writer.next();
        writer.set(row, "id", id);
        writer.set(row, "obiekt nadrzędny", DefaultAttrId);
        writer.set(row, "opis", category.value(1).trimmed());
        writer.set(row, "plik", category.value(2).trimmed());
        // Unset for each category, so its first record starts an object row even if it has the
        // number that ended the category before.
        std::optional<long> previous;
        QString objectId;
        for (const QStringList& object : source.objectRecords(id)) {
            const long number = std::lround(StrToFloatTolerant(object.value(ObjectField::Number)));
            // In category 3 the numbers 12, 12, 15 give the objects "3_12" and "3_15" and three
            // elements, two of them under "3_12".
            if (number != previous) {
                previous = number;
                objectId = id + u'_' + QString::number(number);
                const int objectRow = writer.next();
                writer.set(objectRow, "id", objectId);
                writer.set(objectRow, "obiekt nadrzędny", id);
                writer.set(objectRow, "opis", object.value(ObjectField::Description));
            }
            writer.writeElement(objectId, object);
        }
    }
    for (int row = DefinitionRows::First; row < writer.written(); ++row) {
        // Category rows are known by their parent DefaultAttrId and keep their text.
        if (table.rowParent(row) != DefaultAttrId)
            table.SetCell(QStringLiteral("opis"), row,
                          WordsFromCapitals(table.RawCell(QStringLiteral("opis"), row)));
    }
    return {};
}
