/*
 * Checks material identifiers and writes them as nested attribute groups. Both public functions
 * rely on identifierParts, which gives four parts or nothing, and both let a text beginning with
 * "(" pass as already written out.
 */
#include "exchange/shared/idmaterialu.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isWholeNumber(const QString& s)
{
    // The range test takes the ASCII digits alone: a sign, a blank or a digit of another script
    // makes the text no number.
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The four parts of a valid identifier; empty when it is none.
QStringList identifierParts(const QString& item)
{
    const QStringList parts = item.split(u'.');
    if (parts.size() != 4)
        return {};
    const QString& kind = parts[0];
    if (kind != u"C" && kind != u"W" && kind != u"P")
        return {};
    if (parts[1].isEmpty() || !isWholeNumber(parts[2]) || !isWholeNumber(parts[3]))
        return {};
    // The length is tested before the conversion, so a longer run of digits, even "02020", becomes
    // 0 and fails the range below.
    const int year = parts[2].size() <= 4 ? parts[2].toInt() : 0;
    if (year < 1901 || year > 2998)
        return {};
    return parts;
}

} // namespace

bool IsIdMaterialuItem(const QString& item)
{
    return item.startsWith(u'(') || !identifierParts(item).isEmpty();
}

QString FormatIdMaterialu(const QString& text)
{
    if (text.startsWith(u'('))
        return text;
    QStringList groups;
    // An empty text splits into one empty item, which is dropped, so the result is empty too.
    for (const QString& item : text.split(u'|')) {
        const QStringList p = identifierParts(item);
        if (p.isEmpty())
            continue;
        groups.append(QStringLiteral("(bt:BT_IdMaterialu=(bt:pierwszyCzlon=") + p[0] +
                      QStringLiteral(";bt:drugiCzlon=") + p[1] + QStringLiteral(";bt:trzeciCzlon=") + p[2] +
                      QStringLiteral(";bt:czwartyCzlon=") + p[3] + QStringLiteral("))"));
    }
    return groups.join(u'|');
}
