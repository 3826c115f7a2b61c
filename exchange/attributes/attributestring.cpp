#include "exchange/attributes/attributestring.h"

#include "common/paramstring.h"
#include "definitions/dictionaries.h"
#include "exchange/attributes/attributenames.h"

namespace {

const QString kStringSeparator = QStringLiteral(";");

// A value as the dictionary of its attribute stores it: a code as it is, anything else marked
// as other than the list's codes, an empty one as "missing" when the list opens with it, else
// as other, "bd".
QString dictionaryValue(const QString& name, const QString& value)
{
    const QString codeList = DictCodeList(name);
    if (codeList.isEmpty() || value.startsWith(u'$'))
        return value;
    const QStringList codes = codeList.split(u',');
    if (codes.contains(value))
        return value;
    if (!value.isEmpty())
        return QStringLiteral("other: ") + value;
    return codes.first() == u"missing" ? QStringLiteral("missing") : QStringLiteral("other: bd");
}

QString rowValue(const EditedAttribute& edited)
{
    const AttributeRow& row = edited.row;
    QString value = row.shown == GroupPlaceholder ? row.raw : row.shown;
    if (edited.specDefault == u"$del" && (value.isEmpty() || value == u"other: "))
        return QStringLiteral("$del");
    if (row.raw.startsWith(QLatin1String("$texthandle")))
        return row.raw;
    return dictionaryValue(row.name, value);
}

void append(QString& text, const QString& item)
{
    if (!text.isEmpty())
        text += u';';
    text += item;
}

} // namespace

QString AttributeStringFromRows(const QList<EditedAttribute>& rows, const QString& original)
{
    QString text;
    for (const EditedAttribute& edited : rows) {
        if (edited.row.locked || edited.row.name.isEmpty())
            continue;
        const QString value = rowValue(edited);
        if (value != u"$del")
            append(text, edited.row.name + u'=' + value);
    }
    for (const QString key : {QStringLiteral("->"), QStringLiteral("KOD")}) {
        bool found = false;
        const QString value = GetParam(original, key, &found);
        if (found)
            append(text, key + u'=' + value);
    }
    return text;
}

QString MergeEditedValues(const QString& original, const QString& edited, const QList<EditedAttribute>& rows)
{
    const bool geometry = HasAttributeItem(original, QStringLiteral("$geom"));
    QString merged = original;
    QStringList added;
    for (const EditedAttribute& e : rows) {
        if (e.row.locked || e.row.name.isEmpty())
            continue;
        const QString& name = e.row.name;
        bool found = false;
        QString value = GetParamEx(edited, name, kStringSeparator, false, &found);
        bool present = false;
        GetParamEx(merged, name, kStringSeparator, false, &present);
        if (!found) {
            // Left out of the edited string: removed, but only outside GML's own items.
            if (!geometry && present && rowValue(e) == u"$del")
                DeleteParamTopLevel(merged, name, kStringSeparator);
            continue;
        }
        QString sub;
        if (geometry && IsNilReason(value)) {
            sub = QStringLiteral("xsi:nil=\"true\" nilReason=\"") + value + u'"';
            value.clear();
        }
        if (present)
            SetParamTopLevel(merged, name, sub, value, kStringSeparator);
        else
            added << (sub.isEmpty() ? name : name + u'(' + sub + u')') + u'=' + value;
    }
    if (added.isEmpty())
        return merged;
    const qsizetype kod = PosTopLevel(QStringLiteral("KOD="), merged);
    const bool kodIsItem = kod == 0 || (kod > 0 && merged[kod - 1] == u';');
    if (kodIsItem) {
        merged.insert(kod, added.join(u';') + u';');
    } else {
        if (!merged.isEmpty() && !merged.endsWith(u';'))
            merged += u';';
        merged += added.join(u';');
    }
    return merged;
}
