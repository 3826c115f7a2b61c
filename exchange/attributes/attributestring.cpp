#include "exchange/attributes/attributestring.h"

#include "common/paramstring.h"
#include "definitions/dictionaries.h"
#include "exchange/attributes/attributenames.h"

#include <QSet>

#include <algorithm>
#include <vector>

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

// The value reads back whole from "name=" and the value: its parentheses pair and no ";" stands
// outside them.
bool holdsAsOneValue(const QString& value)
{
    return ParenthesesPair(value) && PosTopLevel(kStringSeparator, value) < 0;
}

QString itemText(const QString& name, const QString& sub, const QString& value)
{
    return (sub.isEmpty() ? name : name + u'(' + sub + u')') + u'=' + value;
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
    QSet<QString>
        names; // a name the template gives twice is stored by its first row, the one read back
    for (const EditedAttribute& edited : rows) {
        if (edited.row.locked || edited.row.name.isEmpty() || names.contains(edited.row.name))
            continue;
        names.insert(edited.row.name);
        const QString value = rowValue(edited);
        if (value != u"$del")
            append(text, edited.row.name + u'=' + value);
    }
    for (const QString& key : {QStringLiteral("->"), QStringLiteral("KOD")}) {
        bool found = false;
        const QString value = GetParam(original, key, &found);
        if (found)
            append(text, key + u'=' + value);
    }
    return text;
}

qsizetype UnstorableRow(const QList<EditedAttribute>& rows)
{
    QSet<QString> names; // the rows stored, as above
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const EditedAttribute& edited = rows[i];
        if (edited.row.locked || edited.row.name.isEmpty() || names.contains(edited.row.name))
            continue;
        names.insert(edited.row.name);
        const QString value = rowValue(edited);
        if (value != u"$del" && !holdsAsOneValue(value))
            return i;
    }
    return -1;
}

QString MergeEditedValues(const QString& original, const QString& edited, const QList<EditedAttribute>& rows)
{
    const bool geometry = HasAttributeItem(original, QStringLiteral("$geom"));
    // Each list is read once, and the merged one written in one pass: a template of thousands
    // of items must not cost a reading of the whole string per row.
    const TopLevelItems editedItems(edited, kStringSeparator);
    const TopLevelItems originalItems(original, kStringSeparator);

    struct Change
    {
        qsizetype start;
        qsizetype end;
        QString item; // removed when empty
    };
    struct Written
    {
        QString name;
        QString sub;
        QString value;
    };
    std::vector<Change> changes;
    QList<Written> written;
    QStringList added;
    QStringList first;
    QStringList removed;
    QSet<QString> seen;
    for (const EditedAttribute& e : rows) {
        const QString& name = e.row.name;
        if (e.row.locked || name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        const TopLevelItems::Item now = editedItems.find(name);
        const TopLevelItems::Item before = originalItems.find(name);
        if (!now.found && (!before.found || rowValue(e) != u"$del"))
            continue;
        if (!now.found && !geometry) {
            // Left out of the edited string: removed.
            changes.push_back({before.start, before.end, QString()});
            removed << name;
            continue;
        }
        // GML's own items stay: one the person emptied is stored empty, one that held nothing
        // is left as it was.
        if (!now.found && e.row.raw.isEmpty())
            continue;
        Written w{name, QString(), now.value};
        if (geometry && IsNilReason(w.value)) {
            w.sub = QStringLiteral("xsi:nil=\"true\" nilReason=\"") + w.value + u'"';
            w.value.clear();
        }
        const QString item = itemText(name, w.sub, w.value);
        if (before.found)
            changes.push_back({before.start, before.end, item});
        else if (originalItems.named(name))
            first << item; // behind an item of its name that reads as none, it would not be read
        else
            added << item;
        written.append(std::move(w));
    }

    // The items found lie apart, so each is rewritten in its place as the list is copied.
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.start < b.start; });
    const TopLevelItems::Item kod = originalItems.find(QStringLiteral("KOD"));
    const QStringView from(original);
    QString merged;
    merged.reserve(original.size() + edited.size());
    qsizetype kodAt = -1;
    qsizetype at = 0;
    const auto copyTo = [&](qsizetype end) {
        if (kod.found && kod.start >= at && kod.start < end)
            kodAt = merged.size() + (kod.start - at);
        merged += from.mid(at, end - at);
        at = end;
    };
    for (const Change& c : changes) {
        if (c.start < at)
            continue;
        copyTo(c.start);
        at = c.end;
        if (!c.item.isEmpty()) {
            merged += c.item;
            continue;
        }
        // A removed item goes with the separators after it, the last one with those before it.
        while (from.mid(at).startsWith(kStringSeparator))
            at += kStringSeparator.size();
        if (at >= from.size()) {
            while (merged.endsWith(kStringSeparator))
                merged.chop(kStringSeparator.size());
        }
    }
    copyTo(from.size());

    // New items go before the code, or to the end.
    if (!added.isEmpty()) {
        if (kodAt >= 0) {
            merged.insert(kodAt, added.join(u';') + u';');
        } else {
            if (!merged.isEmpty() && !merged.endsWith(u';'))
                merged += u';';
            merged += added.join(u';');
        }
    }
    if (!first.isEmpty())
        merged = first.join(u';') + (merged.isEmpty() ? QString() : kStringSeparator + merged);

    // Where the original holds an item of a name twice, or a parenthesis that pairs with none,
    // another item may be read in place of the one written: that item goes, and an item read
    // nowhere is put first, where it is read; a removed attribute goes with every item of its
    // name. Only such strings cost more than one more reading.
    const TopLevelItems back(merged, kStringSeparator);
    bool changedSince = false; // the index no longer tells what the merged string holds
    const auto lookUp = [&](const QString& name) {
        if (!changedSince)
            return back.find(name);
        TopLevelItems::Item item;
        item.value = GetParamEx(merged, name, kStringSeparator, false, &item.found, &item.sub);
        return item;
    };
    std::vector<bool> putFirst(std::size_t(written.size()), false);
    for (bool again = true; again;) {
        again = false;
        for (qsizetype i = 0; i < written.size(); ++i) {
            const Written& w = written[i];
            const TopLevelItems::Item item = lookUp(w.name);
            if (item.found && item.value == w.value && item.sub == w.sub)
                continue;
            if (item.found) {
                DeleteParamTopLevel(merged, w.name, kStringSeparator);
            } else if (!putFirst[std::size_t(i)]) {
                putFirst[std::size_t(i)] = true;
                merged = itemText(w.name, w.sub, w.value) +
                         (merged.isEmpty() ? QString() : kStringSeparator + merged);
            } else {
                continue;
            }
            changedSince = again = true;
        }
        for (const QString& name : std::as_const(removed)) {
            while (lookUp(name).found) {
                DeleteParamTopLevel(merged, name, kStringSeparator);
                changedSince = again = true;
            }
        }
    }
    return merged;
}
