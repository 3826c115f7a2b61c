#include "common/paramstring.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kSemicolon = QStringLiteral(";");

struct ItemMatch
{
    bool found = false;
    qsizetype keyStart = 0;   // where the item begins in the list
    qsizetype valueStart = 0; // first character after "="
    qsizetype valueEnd = 0;   // one past the value; valueStart when it does not balance
    qsizetype itemEnd = 0;    // one past what the item holds: an unbalanced value runs to the
                              // next separator
    QString sub;
};

bool startsAt(const QString& text, qsizetype at, const QString& part)
{
    return QStringView(text).mid(at).startsWith(part);
}

// An empty separator separates nothing.
bool separatorAt(const QString& text, qsizetype at, const QString& separator)
{
    return !separator.isEmpty() && startsAt(text, at, separator);
}

enum class Boundary { SeparatorOrStart, Parenthesis };

bool itemStartsAt(const QString& list, qsizetype at, const QString& separator, Boundary boundary)
{
    if (boundary == Boundary::Parenthesis)
        return at > 0 && list[at - 1] == u'(';
    return at == 0 || (at >= separator.size() && startsAt(list, at - separator.size(), separator));
}

// The groups that close: a "(" that never closes opens no group and a ")" that closes none
// ends none, as the item holding either ends at the next separator. Kept as the outermost
// groups' spans, so that a long list costs no table of its length.
class ClosedGroups
{
public:
    explicit ClosedGroups(const QString& list)
    {
        std::vector<qsizetype> open;
        std::vector<std::pair<qsizetype, qsizetype>> groups;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i] == u'(') {
                open.push_back(i);
            } else if (list[i] == u')' && !open.empty()) {
                groups.emplace_back(open.back(), i);
                open.pop_back();
            }
        }
        // Groups nest or lie apart: those not inside an earlier-opened one are the outermost.
        std::sort(groups.begin(), groups.end());
        for (const auto& group : groups) {
            if (m_outermost.empty() || group.first > m_outermost.back().second)
                m_outermost.push_back(group);
        }
    }
    // The place lies inside a group (from its "(" to its ")").
    bool inside(qsizetype at) const
    {
        auto after = std::upper_bound(
            m_outermost.begin(), m_outermost.end(), at,
            [](qsizetype place, const auto& group) { return place < group.first; });
        return after != m_outermost.begin() && at <= std::prev(after)->second;
    }

private:
    std::vector<std::pair<qsizetype, qsizetype>> m_outermost;
};

// End of the value starting at `start`: before the separator at depth 0 or before the ")" that
// closes the enclosing group; the list's end when neither comes. -1 when it does not balance.
qsizetype valueEnd(const QString& list, qsizetype start, const QString& separator)
{
    int depth = 0;
    for (qsizetype i = start; i < list.size(); ++i) {
        if (list[i] == u'(')
            ++depth;
        else if (list[i] == u')')
            --depth;
        if (depth < 0)
            return i;
        if (depth == 0 && separatorAt(list, i, separator))
            return i;
    }
    return depth == 0 ? list.size() : -1;
}

void readValue(const QString& list, qsizetype start, const QString& separator, ItemMatch& match)
{
    const qsizetype end = valueEnd(list, start, separator);
    match.found = true;
    match.valueStart = start;
    match.valueEnd = end < 0 ? start : end;
    match.itemEnd = end;
    if (end < 0) {
        const qsizetype next = separator.isEmpty() ? -1 : list.indexOf(separator, start);
        match.itemEnd = next < 0 ? list.size() : next;
    }
}

// Where the item of `key` begins: its first "key=" behind a separator or the list's start (with
// `anyDepth` also inside parentheses, else only outside them), failing that its first
// "key=" just after a "(" (with `anyDepth`), then the same two for "key(". -1 when none. One
// pass over the list: every place the key stands is sorted into the first of these it meets.
qsizetype findKey(const QString& list, QStringView key, const QString& separator, bool anyDepth,
                  bool& withSub)
{
    enum { Plain, PlainInGroup, Sub, SubInGroup, Kinds };
    qsizetype first[Kinds] = {-1, -1, -1, -1};
    std::optional<ClosedGroups> groups; // made at the first candidate that needs it
    const qsizetype n = list.size();
    for (qsizetype at = list.indexOf(key); at >= 0; at = list.indexOf(key, at + 1)) {
        const qsizetype after = at + key.size();
        if (after >= n)
            break;
        int kind = list[after] == u'=' ? Plain : list[after] == u'(' ? Sub : -1;
        if (kind < 0)
            continue;
        bool starts = itemStartsAt(list, at, separator, Boundary::SeparatorOrStart);
        if (starts && !anyDepth) {
            if (!groups)
                groups.emplace(list);
            starts = !groups->inside(at);
        }
        if (!starts) {
            if (!anyDepth || !itemStartsAt(list, at, separator, Boundary::Parenthesis))
                continue;
            ++kind;
        }
        if (first[kind] < 0)
            first[kind] = at;
        if (kind == Plain)
            break;
    }
    for (const int kind : {Plain, PlainInGroup, Sub, SubInGroup}) {
        if (first[kind] >= 0) {
            withSub = kind >= Sub;
            return first[kind];
        }
    }
    return -1;
}

// The item whose key of `keySize` characters stands at `at`, followed by "=" or, `withSub`,
// by "(" sub ")=". Not found when the sub part holds a separator or no "=" follows it.
ItemMatch itemAt(const QString& list, qsizetype at, qsizetype keySize, bool withSub,
                 const QString& separator)
{
    ItemMatch match;
    if (!withSub) {
        match.keyStart = at;
        readValue(list, at + keySize + 1, separator, match);
        return match;
    }
    const qsizetype subStart = at + keySize + 1;
    int depth = 1;
    qsizetype i = subStart;
    for (; i < list.size(); ++i) {
        if (separatorAt(list, i, separator))
            return match;
        if (list[i] == u'(')
            ++depth;
        else if (list[i] == u')' && --depth == 0)
            break;
    }
    if (i + 1 >= list.size() || list[i + 1] != u'=')
        return match;
    match.keyStart = at;
    match.sub = list.mid(subStart, i - subStart);
    readValue(list, i + 2, separator, match);
    return match;
}

ItemMatch locateItem(const QString& list, const QString& key, const QString& separator,
                     bool anyDepth)
{
    if (key.isEmpty())
        return {};
    bool withSub = false;
    const qsizetype at = findKey(list, key, separator, anyDepth, withSub);
    if (at < 0)
        return {};
    return itemAt(list, at, key.size(), withSub, separator);
}

QString itemText(const QString& key, const QString& sub, const QString& value)
{
    return sub.isEmpty() ? key + u'=' + value : key + u'(' + sub + QStringLiteral(")=") + value;
}

} // namespace

QString GetParam(const QString& list, const QString& key, bool* found)
{
    return GetParamEx(list, key, kSemicolon, true, found);
}

QString GetParamEx(const QString& list, const QString& key, const QString& separator, bool anyDepth,
                   bool* found, QString* sub)
{
    const ItemMatch match = locateItem(list, key, separator, anyDepth);
    if (found)
        *found = match.found;
    if (sub)
        *sub = match.sub;
    return match.found ? list.mid(match.valueStart, match.valueEnd - match.valueStart) : QString();
}

void SetParam(QString& list, const QString& key, const QString& value)
{
    SetParamEx(list, key, QString(), value, kSemicolon);
}

namespace {

bool deleteParamItem(QString& list, const QString& key, const QString& separator, bool anyDepth);

void setParamItem(QString& list, const QString& key, const QString& sub, const QString& value,
             const QString& separator, bool anyDepth)
{
    const QString item = itemText(key, sub, value);
    const ItemMatch match = locateItem(list, key, separator, anyDepth);
    if (!match.found) {
        list += separator + item;
        return;
    }
    QString edited = list;
    edited.replace(match.keyStart, match.itemEnd - match.keyStart, item);
    // An old value that does not balance may hold a "(" whose ")" lies beyond it: replaced,
    // that ")" pairs with another "(" and the item falls inside a group, or its value no longer
    // balances; removed, the same may bring another item of the key outside groups. Outside
    // groups the old item then goes and the new one comes first, where nothing encloses it.
    if (!anyDepth && !separator.isEmpty()) {
        const ItemMatch moved = locateItem(edited, key, separator, false);
        if (!moved.found || moved.keyStart != match.keyStart ||
            QStringView(edited).mid(moved.valueStart, moved.valueEnd - moved.valueStart) != value) {
            deleteParamItem(list, key, separator, false);
            list = list.isEmpty() ? item : item + separator + list;
            return;
        }
    }
    list = std::move(edited);
}

} // namespace

void SetParamEx(QString& list, const QString& key, const QString& sub, const QString& value,
                const QString& separator)
{
    setParamItem(list, key, sub, value, separator, true);
}

void SetParamTopLevel(QString& list, const QString& key, const QString& sub, const QString& value,
                      const QString& separator)
{
    setParamItem(list, key, sub, value, separator, false);
}

bool DeleteParam(QString& list, const QString& key)
{
    return DeleteParamEx(list, key, kSemicolon);
}

namespace {

bool deleteParamItem(QString& list, const QString& key, const QString& separator, bool anyDepth)
{
    const ItemMatch match = locateItem(list, key, separator, anyDepth);
    if (!match.found)
        return false;
    const qsizetype at = match.keyStart;
    list.remove(at, match.itemEnd - at);
    if (!separator.isEmpty()) {
        // The separators on both sides of the gap become one, none at the start of the list;
        // separators inside other items' values stay as they are.
        const qsizetype width = separator.size();
        qsizetype first = at;
        while (first >= width && startsAt(list, first - width, separator))
            first -= width;
        qsizetype last = at;
        while (startsAt(list, last, separator))
            last += width;
        if (last > first)
            list.replace(first, last - first, first == 0 ? QString() : separator);
        if (list.startsWith(separator))
            list.remove(0, width);
    }
    return true;
}

} // namespace

bool DeleteParamEx(QString& list, const QString& key, const QString& separator)
{
    return deleteParamItem(list, key, separator, true);
}

bool DeleteParamTopLevel(QString& list, const QString& key, const QString& separator)
{
    return deleteParamItem(list, key, separator, false);
}

QString SplitParamItem(const QString& item, QString& sub, QString& value)
{
    return SplitParamItemEx(item, kSemicolon, sub, value);
}

QString SplitParamItemEx(const QString& item, const QString& separator, QString& sub,
                         QString& value)
{
    QString name;
    sub.clear();
    value.clear();
    int depth = 0;
    qsizetype i = 0;
    for (; i < item.size(); ++i) {
        const QChar c = item[i];
        if (c == u'=' && depth == 0)
            break;
        if (c == u'(') {
            if (++depth > 1)
                sub += c; // inner parentheses belong to the sub part
        } else if (c == u')') {
            if (--depth > 0)
                sub += c;
        } else if (depth == 0) {
            name += c;
        } else {
            sub += c;
        }
    }
    depth = 0;
    for (++i; i < item.size(); ++i) {
        const QChar c = item[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && separatorAt(item, i, separator))
            break;
        value += c;
    }
    return name;
}

bool ParenthesesPair(const QString& s)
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

qsizetype PosTopLevel(const QString& sub, const QString& s)
{
    if (sub.isEmpty())
        return -1;
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'(')
            ++depth;
        else if (s[i] == u')')
            --depth;
        if (depth == 0 && startsAt(s, i, sub))
            return i;
    }
    return -1;
}

bool SplitAt(const QString& s, const QString& separator, QString& left, QString& right)
{
    const qsizetype at = separator.isEmpty() ? -1 : s.indexOf(separator);
    if (at < 0)
        return false;
    left = s.left(at);
    right = s.mid(at + separator.size());
    return true;
}

bool SplitAtTopLevel(const QString& s, const QString& separator, QString& left, QString& right)
{
    const qsizetype at = PosTopLevel(separator, s);
    if (at < 0)
        return false;
    left = s.left(at);
    right = s.mid(at + separator.size());
    return true;
}

QStringList ParamsToStringList(const QString& s, const QString& separator, bool topLevelOnly)
{
    QStringList items;
    if (separator.isEmpty()) {
        if (!s.isEmpty())
            items << s;
        return items;
    }
    if (topLevelOnly) {
        int depth = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == u'(')
                ++depth;
            else if (s[i] == u')')
                --depth;
            if (depth == 0 && startsAt(s, i, separator)) {
                items << s.mid(start, i - start);
                start = i + separator.size();
                i = start - 1;
            }
        }
        items << s.mid(start);
    } else {
        items = s.split(separator);
    }
    if (items.last().isEmpty())
        items.removeLast();
    return items;
}

TopLevelItems::TopLevelItems(const QString& list, const QString& separator)
    : m_list(list)
    , m_separator(separator)
{
    if (separator.isEmpty())
        return;
    const ClosedGroups groups(list);
    const qsizetype n = list.size();
    qsizetype start = 0;
    while (start <= n) {
        // The name runs to the "=" or "(" after it; an item start without either names nothing.
        qsizetype end = start;
        const QChar first = separator.front();
        for (; end < n; ++end) {
            const QChar c = list[end];
            if (c == u'=' || c == u'(' || (c == first && separatorAt(list, end, separator)))
                break;
        }
        if (end < n && end > start && !groups.inside(start) && !separatorAt(list, end, separator)) {
            QHash<QString, qsizetype>& first = list[end] == u'=' ? m_plain : m_withSub;
            const QString name = list.mid(start, end - start);
            if (!first.contains(name))
                first.insert(name, start);
        }
        const qsizetype next = list.indexOf(separator, end);
        if (next < 0)
            break;
        start = next + separator.size();
    }
}

TopLevelItems::Item TopLevelItems::find(const QString& key) const
{
    ItemMatch match;
    if (key.isEmpty() || m_separator.isEmpty() || key.contains(u'=') || key.contains(u'(') ||
        key.contains(m_separator)) {
        // No item's name holds these: the look-up reads the list as GetParamEx does.
        match = locateItem(m_list, key, m_separator, false);
    } else if (const auto plain = m_plain.constFind(key); plain != m_plain.cend()) {
        match = itemAt(m_list, *plain, key.size(), false, m_separator);
    } else if (const auto withSub = m_withSub.constFind(key); withSub != m_withSub.cend()) {
        match = itemAt(m_list, *withSub, key.size(), true, m_separator);
    }
    Item item;
    item.found = match.found;
    if (match.found) {
        item.start = match.keyStart;
        item.end = match.itemEnd;
        item.value = m_list.mid(match.valueStart, match.valueEnd - match.valueStart);
        item.sub = match.sub;
    }
    return item;
}
