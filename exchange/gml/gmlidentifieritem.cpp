#include "exchange/gml/gmlidentifieritem.h"

#include <string_view>

namespace {

constexpr QStringView kKey(u"gml:identifier");
constexpr QStringView kWord(u"identifier");

bool isPlainPrefix(QStringView nsId)
{
    for (const QChar c : nsId) {
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    }
    return true;
}

// A value that no look-up of the passes can find anything in, and no test of theirs can see: no
// item, group, separator or quote, none of the words of the height points' tests.
bool isInert(QStringView text)
{
    constexpr QStringView kHeight(u"Gory");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'=' || c == u'(' || c == u')' || c == u';' || c == u'|' || c == u'\'' || c == u'"')
            return false;
        if (c == u'G' && text.sliced(i).startsWith(kHeight))
            return false;
    }
    return true;
}

// Where word stands in text from `from` on, -1 where nowhere: a plain scan, as the texts of a
// feature are short and a general search costs more to set up than to run.
qsizetype find(QStringView text, QStringView word, qsizetype from = 0)
{
    const std::u16string_view t(text.utf16(), std::size_t(text.size()));
    const std::size_t at = t.find(std::u16string_view(word.utf16(), std::size_t(word.size())), std::size_t(from));
    return at == std::u16string_view::npos ? -1 : qsizetype(at);
}

} // namespace

GmlIdentifierItem::GmlIdentifierItem(const std::vector<GmlRule>& rules)
{
    for (const GmlRule& rule : rules) {
        if (rule.Childs.contains(kWord) || rule.Childs.contains(QLatin1String("codeSpace")) ||
            !isPlainPrefix(rule.NsId)) {
            m_rulesAllow = false;
            return;
        }
        if (rule.NsId.isEmpty())
            continue;
        const QString prefix = rule.NsId + u':';
        if (kKey.contains(prefix)) {
            m_rulesAllow = false;
            return;
        }
        if (!m_prefixes.contains(prefix))
            m_prefixes.append(prefix);
    }
}

bool GmlIdentifierItem::CanLeaveOut(QStringView items, qsizetype start, qsizetype end) const
{
    if (!m_rulesAllow || start < 0 || end >= items.size() || items[end] != u';')
        return false;
    QStringView item = items.sliced(start, end - start);
    if (!item.startsWith(kKey))
        return false;
    item = item.sliced(kKey.size());
    if (item.startsWith(QStringView(u"(codeSpace='"))) {
        const qsizetype close = find(item, u"')=");
        if (close < 0 || !isInert(item.sliced(12, close - 12)))
            return false;
        item = item.sliced(close + 3);
    } else if (item.startsWith(u'=')) {
        item = item.sliced(1);
    } else {
        return false;
    }
    if (!isInert(item))
        return false;
    // The deletion takes the first identifier of the string: this must be the only one, and
    // stay so when a rule's prefix is taken off.
    if (find(items, kWord) != start + 4 || find(items, kWord, start + 5) >= 0)
        return false;
    // A word made by taking a prefix off has a letter of it on either side of what went.
    const auto inWord = [&](qsizetype at) { return at >= 0 && at < items.size() && kWord.contains(items[at]); };
    for (const QString& prefix : m_prefixes) {
        for (qsizetype at = find(items, prefix); at >= 0;) {
            qsizetype after = at + prefix.size();
            while (items.sliced(after).startsWith(prefix))
                after += prefix.size();
            if (inWord(at - 1) && inWord(after)) {
                QString taken = items.toString();
                taken.remove(prefix);
                if (taken.count(kWord) != 1)
                    return false;
                break;
            }
            at = find(items, prefix, after);
        }
    }
    return true;
}
