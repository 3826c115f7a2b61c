#include "exchange/attributes/typedvalue.h"

#include "common/functioncall.h"
#include "common/language.h"
#include "common/paramstring.h"
#include "exchange/shared/datemacros.h"

#include <QStringList>

namespace {

QString oneLine(const QString& typed)
{
    QString s = typed;
    s.remove(u'\r');
    s.remove(u'\n');
    s.replace(u';', u',');
    return s;
}

std::optional<QString> balanced(const QString& s)
{
    if (!ParenthesesPair(s))
        return std::nullopt;
    return s;
}

// The window shows a stored value with its date macros expanded and without "other: " (the
// mark of a value outside a dictionary's codes): a typed value is made what it will show as,
// so that it reads back as the cell showed it.
QString asShown(QString s)
{
    for (;;) {
        const QString before = s;
        ExpandDateMacros(s);
        s.remove(QLatin1String("other: "));
        if (s == before)
            return s;
    }
}

// A group, or a value read as one of the program's "$" forms (its name before the first
// bracket, quotes dropped, begins with "$"), stays text behind a blank.
QString keptAsText(const QString& item)
{
    const bool form = item.contains(u'$') && ParseFunctionCall(item, 20).name.startsWith(u'$');
    return form || item.startsWith(u'(') ? u' ' + item : item;
}

} // namespace

std::optional<QString> CleanTypedValue(const QString& typed, bool list)
{
    std::optional<QString> s = balanced(asShown(oneLine(typed)));
    if (!s)
        return s;
    if (!list)
        return keptAsText(*s);
    QStringList items = s->split(u'|');
    for (QString& item : items)
        item = keptAsText(item);
    return keptAsText(items.join(u'|'));
}

std::optional<QString> CleanLinkedText(const QString& typed)
{
    return balanced(oneLine(typed));
}

QString UnbalancedParenthesesMessage()
{
    return LangMsg(QStringLiteral("AtrMsgParentheses"),
                   QStringLiteral("Nawiasy w wartości atrybutu muszą się zamykać. Wartość nie została zmieniona."));
}
