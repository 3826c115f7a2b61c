// The attribute window's rows saved and listed again: a template and an element's attribute
// string give the rows, the person types a value into some of them as the window takes it, and
// the save stores the rows into the element's string. Whatever the values, a row the person
// typed into, or left holding plain text, is listed again as it was left; what the window
// accepts is never refused at the save; and the element's other items stay as they were.
//
// Input: the template on the first line, the element's string on the second, then one line per
// row: the text typed into it, or "=" to leave it as shown.
#include "common/paramstring.h"
#include "exchange/attributes/attributelist.h"
#include "exchange/attributes/attributenames.h"
#include "exchange/attributes/attributestring.h"
#include "exchange/attributes/typedvalue.h"
#include "fuzz/support/fuzzinput.h"

#include <QHash>
#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

// The texts of linked elements cannot be read: a link shows, and is stored, as its own text.
std::optional<QString> noLinkedText(const QString&)
{
    return std::nullopt;
}

// The items of a string whose parentheses pair, outside them.
QStringList topLevelItems(const QString& s)
{
    return ParamsToStringList(s, QStringLiteral(";"), true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::check;
    const QStringList lines = fuzzing::textOf(data, size).split(u'\n');
    const QString spec = lines.value(0);
    const QString original = lines.value(1);
    const bool geometry = HasAttributeItem(original, QStringLiteral("$geom"));

    const QHash<QString, QString> specDefaults = SpecDefaults(spec);
    QList<EditedAttribute> rows;
    for (const AttributeRow& row : BuildAttributeList(spec, original, QString(), noLinkedText))
        rows.append({row, specDefaults.value(row.name)});

    // The person's typing, taken as the window's editors take it; a refused value leaves the cell.
    QSet<int> typed;
    for (int i = 0; i < rows.size() && 2 + i < lines.size(); ++i) {
        AttributeRow& row = rows[i].row;
        const QString& line = lines[2 + i];
        if (line == u"=" || row.locked || HasPersonEditor(row.name) ||
            row.raw.startsWith(QLatin1String("$texthandle")))
            continue;
        if (const std::optional<QString> clean = CleanTypedValue(line, row.multiValue)) {
            row.shown = *clean;
            typed.insert(i);
        }
    }

    // What the window took from the typing can always be stored; a save is refused only for a
    // value it kept from the template or the element.
    for (const int i : std::as_const(typed))
        check(UnstorableRow({rows[i]}) < 0);
    if (UnstorableRow(rows) >= 0)
        return 0;
    const QString stored =
        MergeEditedValues(original, AttributeStringFromRows(rows, original), rows);

    // A string whose parentheses do not pair is already damaged: its items are split where a
    // running count of them is 0, which a sub part written or an item taken out can move, so
    // that "$geom" may come to stand (or cease to) as an item of its own and the rows are made
    // otherwise: there is no listing to compare.
    const bool paired = ParenthesesPair(original);
    if (!paired && HasAttributeItem(stored, QStringLiteral("$geom")) != geometry)
        return 0;

    // Listed again, each row (the first of its name) shows as it was left.
    const QList<AttributeRow> back = BuildAttributeList(spec, stored, QString(), noLinkedText);
    QHash<QString, const AttributeRow*> backByName;
    for (const AttributeRow& row : back) {
        if (!backByName.contains(row.name))
            backByName.insert(row.name, &row);
    }
    QSet<QString> names;
    for (int i = 0; i < rows.size(); ++i) {
        const AttributeRow& left = rows[i].row;
        const bool first = !names.contains(left.name);
        names.insert(left.name);
        // A stored value that is one of the program's forms is shown as what it stands for.
        const bool plain = left.shown == left.raw;
        if (left.locked || !first || !(typed.contains(i) || plain))
            continue;
        // An element from GML lists its own items: in a damaged string the row may not be
        // listed again.
        const AttributeRow* again = backByName.value(left.name);
        check(again != nullptr || (geometry && !paired));
        check(!again || again->shown == left.shown);
    }

    // The element's items that no row stands for stay as they were.
    if (paired) {
        const QStringList kept = topLevelItems(stored);
        for (const QString& item : topLevelItems(original)) {
            QString sub;
            QString value;
            if (!item.isEmpty() && !names.contains(SplitParamItem(item, sub, value)))
                check(kept.contains(item));
        }
    }
    return 0;
}
