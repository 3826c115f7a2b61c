/*
 * Ties a symbol's attribute values to the texts that show them, by work on strings alone.
 * LinkAttributeText finds the key, has AttributeValueMatches compare the two values and rewrites
 * the symbol's item; the other functions read a tag or build a link and leave their arguments as
 * they were.
 */
#include "model/attributelinks.h"

#include "common/numbers.h"
#include "common/paramstring.h"
#include "model/cadmodel.h"

bool AttributeValueMatches(const QString& value, const QString& text)
{
    const double number = StrToFloatTolerant(value);
    if (number > 0 && number == StrToFloatTolerant(text))
        return true;
    return value == text;
}

bool LinkAttributeText(PackedText& symbolXData, const CmTextEntity& attribute,
                       const QString& textHandle)
{
    const QString key = GetParam(attribute.XDataString, QStringLiteral("AL"));
    if (key.isEmpty())
        return false;
    PackedTextEditor symbolAttrs(symbolXData);
    bool found = false;
    const QString value = GetParam(*symbolAttrs, key, &found);
    if (!found || !AttributeValueMatches(value, attribute.Text))
        return false;
    // The symbol's own spelling is kept: value 12,50 and handle 1A give $texthandle[1A,"12,50"].
    SetParam(*symbolAttrs, key,
             QStringLiteral("$texthandle[") + textHandle + QStringLiteral(",\"") + value +
                 QStringLiteral("\"]"));
    return true;
}

QString AttributeTag(const CmTextEntity& attribute)
{
    bool found = false;
    const QString tag = GetParam(attribute.XDataString, QStringLiteral("AT"), &found);
    // A string with "=" holds items, so without "AT" it must not pass as a bare tag.
    if (found || attribute.XDataString.contains(u'='))
        return tag;
    return attribute.XDataString.trimmed();
}

QString AttributeTextCopy(const QString& text)
{
    // The link ends at a bracket even inside quotes: its copy of the text has none.
    QString t = text;
    t.replace(u'"', u'\'');
    t.replace(u';', u',');
    for (const QChar open : {u'(', u'['})
        t.replace(open, u'<');
    for (const QChar close : {u')', u']'})
        t.replace(close, u'>');
    return t;
}

QString TextHandleLink(const QString& handle, const QString& text)
{
    const QString t = AttributeTextCopy(text);
    // The comma is looked for in the copy, where ";" has already become ",": "a;b" is quoted too.
    return QStringLiteral("$texthandle[") + handle + u',' + (t.contains(u',') ? u'"' + t + u'"' : t) + u']';
}
