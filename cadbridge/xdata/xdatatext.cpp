#include "cadbridge/xdata/xdatatext.h"

#include "cadbridge/xdata/linkattributes.h"
#include "common/paramstring.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

QString vkXDataAppName = QStringLiteral("OVRA");

namespace {

// Where the format puts a marker.
enum class Place {
    XmlAttribute, // an attribute of markup inside a value: not within a longer attribute name
    ValueStart,   // right after an item's "="
    ItemName,     // the start of an item: the start of the text, after ";" or after "("
};

struct Marker
{
    QString text;
    QString ends;       // the characters before which the handle ends
    bool runsToTextEnd; // without one of them the handle runs to the end of the text
    Place place;
};

std::vector<Marker> markerTable()
{
    // An item's value ends at the separator or at the ")" that closes its group.
    const QString itemEnds = QStringLiteral(";)");
    std::vector<Marker> markers = {
        {QStringLiteral("href=\"#"), QStringLiteral("\""), false, Place::XmlAttribute},
        {QStringLiteral("$texthandle["), QStringLiteral(","), false, Place::ValueStart},
        {QStringLiteral("->="), itemEnds, true, Place::ItemName},
        {QStringLiteral("LINK="), itemEnds, true, Place::ItemName},
        {QStringLiteral("TEXT="), itemEnds, true, Place::ItemName},
    };
    for (const QString& name :
         ParamsToStringList(GmlLinkAttrNames + GmlOwnedLinkAttrNames, QStringLiteral(";"), false))
        if (!name.isEmpty())
            markers.push_back({name + u'=', itemEnds, true, Place::ItemName});
    return markers;
}

const std::vector<Marker>& markers()
{
    static const std::vector<Marker> table = markerTable();
    return table;
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

bool standsAt(const Marker& marker, const QString& text, qsizetype at)
{
    const QChar before = at > 0 ? text[at - 1] : QChar();
    switch (marker.place) {
    case Place::XmlAttribute: return at == 0 || !isNameCharacter(before);
    case Place::ValueStart: return at > 0 && before == u'=';
    case Place::ItemName: return at == 0 || before == u';' || before == u'(';
    }
    return false;
}

// The handles found so far, by where they start; they never overlap.
using Spans = std::map<qsizetype, qsizetype>; // start -> past the last character

bool overlaps(const Spans& spans, qsizetype start, qsizetype end)
{
    auto next = spans.lower_bound(end);
    if (next == spans.begin())
        return false;
    --next; // the last span starting before `end`: it ends last of those
    return next->second > start;
}

// Where a handle ends: the first of the marker's end characters at or after a place, or the
// end of the text. The places of one marker only go forward, so every end character is looked
// for once per stretch of text.
class HandleEnds
{
public:
    HandleEnds(const QString& text, const QString& ends)
        : m_text(text)
        , m_ends(ends)
        , m_found(std::size_t(ends.size()), kUnknown)
    {
    }

    qsizetype from(qsizetype at)
    {
        qsizetype first = m_text.size();
        for (qsizetype i = 0; i < m_ends.size(); ++i) {
            qsizetype& found = m_found[std::size_t(i)];
            if (found != kNone && found < at)
                found = m_text.indexOf(m_ends[i], at);
            if (found != kNone)
                first = std::min(first, found);
        }
        return first;
    }

private:
    static constexpr qsizetype kNone = -1;
    static constexpr qsizetype kUnknown = -2;
    const QString& m_text;
    const QString& m_ends;
    std::vector<qsizetype> m_found;
};

// The handles of the text, marker by marker in table order; a marker inside a handle found
// before, or one whose handle would reach into it, stays text.
Spans handleSpans(const QString& text)
{
    Spans spans;
    for (const Marker& marker : markers()) {
        HandleEnds ends(text, marker.ends);
        qsizetype from = 0;
        for (qsizetype at; (at = text.indexOf(marker.text, from)) >= 0;) {
            const qsizetype after = at + marker.text.size();
            from = at + 1;
            if (!standsAt(marker, text, at) || overlaps(spans, at, after))
                continue;
            const qsizetype end = ends.from(after);
            if (end == text.size() && !marker.runsToTextEnd)
                continue;
            if (end == after || overlaps(spans, after, end))
                continue;
            spans.emplace(after, end);
            from = end;
        }
    }
    return spans;
}

struct Item
{
    int code;
    QString value;
};

void appendText(std::vector<Item>& items, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!items.empty() && items.back().code == kXDataTextCode)
        items.back().value += text;
    else
        items.push_back({kXDataTextCode, text});
}

// A link to several elements ("2F|30") gives one handle item each, the "|" as text between
// them; "|" at either end joins the neighbouring text.
void appendHandles(std::vector<Item>& items, const QString& handles)
{
    qsizetype at = 0;
    while (at < handles.size()) {
        qsizetype bar = handles.indexOf(u'|', at);
        if (bar < 0)
            bar = handles.size();
        if (bar > at)
            items.push_back({kXDataHandleCode, handles.mid(at, bar - at)});
        qsizetype next = bar;
        while (next < handles.size() && handles[next] == u'|')
            ++next;
        appendText(items, handles.mid(bar, next - bar));
        at = next;
    }
}

// Pieces of at most the piece length; a pair of surrogates stays together.
void appendPieces(QStringList& codes, QStringList& values, const QString& text)
{
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype length = std::min<qsizetype>(kXDataPieceLength, text.size() - at);
        if (at + length < text.size() && text[at + length - 1].isHighSurrogate())
            --length;
        codes << QString::number(kXDataTextCode);
        values << text.mid(at, length);
        at += length;
    }
}

} // namespace

void vkParseXDataText(const QString& text, QStringList& codes, QStringList& values)
{
    codes.clear();
    values.clear();
    std::vector<Item> items;
    qsizetype at = 0;
    for (const auto& [start, end] : handleSpans(text)) {
        appendText(items, text.mid(at, start - at));
        appendHandles(items, text.mid(start, end - start));
        at = end;
    }
    appendText(items, text.mid(at));
    for (const Item& item : items) {
        if (item.code == kXDataTextCode) {
            appendPieces(codes, values, item.value);
        } else {
            codes << QString::number(item.code);
            values << item.value;
        }
    }
}

bool vkReplaceXDataHandles(QString& text, const QStringList& oldHandles,
                           const QStringList& newHandles)
{
    QStringList codes;
    QStringList values;
    vkParseXDataText(text, codes, values);
    // The first usable pair of each old handle; a transfer maps many handles at once.
    QHash<QString, qsizetype> pairOf;
    const qsizetype pairs = std::min(oldHandles.size(), newHandles.size());
    for (qsizetype j = 0; j < pairs; ++j)
        if (!oldHandles[j].isEmpty() && !newHandles[j].isEmpty() && !pairOf.contains(oldHandles[j]))
            pairOf.insert(oldHandles[j], j);
    const QString handleCode = QString::number(kXDataHandleCode);
    bool replaced = false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (codes[i] != handleCode)
            continue;
        const auto found = pairOf.constFind(values[i]);
        if (found != pairOf.constEnd()) {
            values[i] = newHandles[*found];
            replaced = true;
        }
    }
    if (replaced)
        text = values.join(QString());
    return replaced;
}
