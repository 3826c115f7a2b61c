/*
 * Turns an ini-style code list into three levels of definition rows. One pass over the sections
 * collects the distinct group names; a second writes each section's object row, followed at once
 * by its element rows. A group's position in the collected list is its category id, which is how
 * an object finds its parent. Each element string is split into kind, description and parameters,
 * and the kind decides which columns the parameters fill. The table stays untouched until the file
 * has proved readable and holds at least one object.
 */
#include "definitions/kodydddimport.h"

#include "common/language.h"
#include "common/numbers.h"
#include "common/tokenizer.h"
#include "definitions/definitiontable.h"
#include "definitions/importrows.h"
#include "platform/profilefile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The parameters of an element: values, and for a symbol its name.
struct ElementParams
{
    QString symbolName;
    QStringList values;
};

ElementParams splitParams(const QString& kind, const QString& params)
{
    // Group 0 is not used: a symbol has its name in group 1 and its values in group 2, the other
    // kinds have their values in group 1. A missing group reads as an empty string through
    // value().
    const QStringList groups = Tokenize(params, TokBlankIsText, 29);
    ElementParams result;
    if (kind == QLatin1String("SYMBOL")) {
        result.symbolName = groups.value(1);
        result.values = Tokenize(groups.value(2), 0, 1000);
    } else {
        result.values = Tokenize(groups.value(1), 0, 1000);
    }
    return result;
}

QString elementType(const QString& kind)
{
    if (kind == QLatin1String("OB_ZAM"))
        return QStringLiteral("Shape");
    if (kind == QLatin1String("OB_OTW"))
        return QStringLiteral("Line");
    if (kind == QLatin1String("TEKST"))
        return QStringLiteral("Text");
    if (kind == QLatin1String("SPLINE"))
        return QStringLiteral("Spline");
    if (kind == QLatin1String("SYMBOL"))
        return QStringLiteral("Symbol");
    // An unknown kind still gets its row from writeElement, only with an empty type.
    return QString();
}

// Rows of the code list's objects and elements.
class KodyWriter : public ImportRows
{
public:
    using ImportRows::ImportRows;
    void writeElement(const QString& section, const QString& code, const QString& element);
};

void KodyWriter::writeElement(const QString& section, const QString& code, const QString& element)
{
    const QString separator = QStringLiteral(" | ");
    // Only the first two separators split the element; later ones stay in the parameters. For
    // "TEKST | Opis | x" first is 5 and second 12, so the description is the 4 characters from 8
    // and the parameters start at 15. Without a separator left(-1) returns the whole string as the
    // kind.
    const qsizetype first = element.indexOf(separator);
    const qsizetype second = first < 0 ? -1 : element.indexOf(separator, first + 3);
    const QString kind = element.left(first).trimmed().toUpper();
    const QString description =
        first < 0 ? QString() : element.mid(first + 3, second < 0 ? -1 : second - first - 3);
    const QString params = second < 0 ? QString() : element.mid(second + 3);
    const ElementParams parsed = splitParams(kind, params);
    const QStringList& values = parsed.values;

    const int row = next();
    QStringList weights;
    // Four entries even for a short list: a missing value reads as empty and weighs 0, so 18 and
    // 35 alone give "1;3;0;0".
    for (int i = 0; i < 4; ++i)
        weights.append(QString::number(WeightFromPenWidth(values.value(i))));
    set(row, "nr grubości linii", weights.join(u';'));
    if (kind == QLatin1String("SYMBOL")) {
        QString name = parsed.symbolName;
        name.remove(u' ');
        set(row, "nazwa symbolu", name);
    } else if (kind == QLatin1String("TEKST")) {
        QStringList heights;
        // Each height is divided by ten: 25 becomes 2.5 before it is formatted.
        for (int i = 0; i < 4; ++i)
            heights.append(FloatToStrDec(2, StrToFloatDot(values.value(i)) / 10.0L));
        set(row, "wys. tekstu", heights.join(u';'));
        QString attributes;
        if (values.value(4) == QLatin1String("1"))
            attributes += u'I';
        if (values.value(5) == QLatin1String("1"))
            attributes += u'U';
        set(row, "atrybuty tekstu", attributes);
        // The default text is the tenth value, so a shorter list leaves the cell empty.
        if (values.size() > 9)
            set(row, "domyślny tekst", values[9].trimmed());
    } else if (kind == QLatin1String("OB_OTW") || kind == QLatin1String("OB_ZAM") ||
               kind == QLatin1String("SPLINE")) {
        // The last value names the style: 3 gives "l3_5;l3_1;l3_2;l3_50". With no values value(-1)
        // is empty and the names start with "l_".
        const QString style = u'l' + values.value(values.size() - 1) + u'_';
        set(row, "styl linii",
            QStringList{style + u'5', style + u'1', style + u'2', style + QStringLiteral("50")}
                .join(u';'));
    }
    set(row, "typ", elementType(kind));
    set(row, "obiekt nadrzędny", section);
    set(row, "kod", code);
    set(row, "opis", description);
    // The code is the object's, so each element of such an object gets the command.
    if (code == QLatin1String("WSN") || code == QLatin1String("WSK"))
        set(row, "komenda użytkownika", QStringLiteral("$SKARPA"));
}

} // namespace

int WeightFromPenWidth(const QString& width)
{
    // Only whole numbers can match: toInt turns "0.25" or a word into 0, which ends in the
    // default.
    switch (width.trimmed().toInt()) {
    case 18: return 1;
    case 25: return 2;
    case 35: return 3;
    case 50: return 4;
    case 70: return 5;
    default: return 0;
    }
}

GridFileStatus ImportKodyDdd(DefinitionTable& table, const QString& fileName)
{
    if (!QFileInfo(fileName).isReadable())
        return GridFileStatus::failure(LangMsg(QStringLiteral("DefMsgReadFailed"),
                                               QStringLiteral("Nie można odczytać pliku %1."))
                                           .arg(fileName));
    const platform::ProfileFile ini(fileName);
    const QStringList sections = ini.readSections();
    // An empty file, a text or bytes of anything else read as an ini file with no object: such a
    // load is no code list, not an empty one.
    const auto isObject = [&ini](const QString& section) {
        for (const char* key : {"G", "K", "O", "1"})
            if (ini.valueExists(section, QLatin1String(key)))
                return true;
        return false;
    };
    // One object in the whole file is enough; sections without these keys are still written as
    // rows below.
    if (std::none_of(sections.begin(), sections.end(), isObject))
        return GridFileStatus::failure(
            LangMsg(QStringLiteral("DefMsgNoCodeList"),
                    QStringLiteral("Plik %1 nie jest listą kodów: nie ma w nim żadnego obiektu "
                                   "(sekcji z kluczem G, K, O lub 1)."))
                .arg(fileName));
    // Sections with the groups A, B, A give the list A, B: the third section gets parent 0. A
    // missing "G" counts as a group with an empty name, so indexOf below finds an entry for each
    // section.
    QStringList groups;
    for (const QString& section : sections) {
        const QString group = ini.readString(section, QStringLiteral("G"), QString());
        if (!groups.contains(group))
            groups.append(group);
    }

    KodyWriter writer(table);
    TOvGridModel::UpdateScope scope(&table.grid());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const int row = writer.next();
        writer.set(row, "id", QString::number(i));
        writer.set(row, "obiekt nadrzędny", DefaultAttrId);
        writer.set(row, "opis", groups[i]);
    }
    for (const QString& section : sections) {
        const QString code = ini.readString(section, QStringLiteral("K"), QString());
        const int row = writer.next();
        writer.set(row, "id", section);
        writer.set(row, "obiekt nadrzędny",
                   QString::number(
                       groups.indexOf(ini.readString(section, QStringLiteral("G"), QString()))));
        writer.set(row, "kod", code);
        writer.set(row, "opis", ini.readString(section, QStringLiteral("O"), QString()));
        // The element keys must run from 1 without a gap: with 1, 2 and 4 the loop stops at 3 and
        // does not read 4.
        for (int key = 1; ini.valueExists(section, QString::number(key)); ++key)
            writer.writeElement(section, code,
                                ini.readString(section, QString::number(key), QString()));
    }
    // Cuts off the rows next() added ahead and whatever an earlier, longer table left behind the
    // import.
    table.grid().setRowCount(writer.written());
    return {};
}
