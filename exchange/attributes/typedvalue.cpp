#include "exchange/attributes/typedvalue.h"

#include "common/language.h"

#include <QStringList>

namespace {

bool parenthesesBalance(const QString& s)
{
    int depth = 0;
    for (const QChar c : s) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

std::optional<QString> oneLine(const QString& typed)
{
    QString s = typed;
    s.remove(u'\r');
    s.remove(u'\n');
    s.replace(u';', u',');
    if (!parenthesesBalance(s))
        return std::nullopt;
    return s;
}

QString keptAsText(const QString& item)
{
    return item.startsWith(u'$') || item.startsWith(u'(') ? u' ' + item : item;
}

} // namespace

std::optional<QString> CleanTypedValue(const QString& typed, bool list)
{
    std::optional<QString> s = oneLine(typed);
    if (!s)
        return s;
    if (!list)
        return keptAsText(*s);
    QStringList items = s->split(u'|');
    for (QString& item : items)
        item = keptAsText(item);
    return items.join(u'|');
}

std::optional<QString> CleanLinkedText(const QString& typed)
{
    return oneLine(typed);
}

QString UnbalancedParenthesesMessage()
{
    return LangMsg(QStringLiteral("AtrMsgParentheses"),
                   QStringLiteral("Nawiasy w wartości atrybutu muszą się zamykać. Wartość nie została zmieniona."));
}
