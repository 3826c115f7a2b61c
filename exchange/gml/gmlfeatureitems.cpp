/*
 * Turns a tree of read nodes into one parameter string, all of it appended to a single growing
 * text. appendItem writes a node's separator and head and appendValue its value; the two call each
 * other to descend through children. A repeat is found by comparing a head with the last one of
 * its level, so a caller of AppendGmlItem must pass the same items and lastHead from one sibling
 * to the next, both empty at the start.
 */
#include "exchange/gml/gmlfeatureitems.h"

#include "common/xmltext.h"
#include "exchange/gml/gmlnode.h"
#include "exchange/shared/gmloptions.h"

namespace {

constexpr qsizetype kLongestItemText = 4000;

// Appends text as a parameter value, as XmlTextToParamValue turns it, without a copy of it:
// every feature's items are built in the one text.
void appendValueText(QString& out, QStringView text)
{
    // An offset is kept, not a pointer, because the append may move the text.
    const qsizetype from = out.size();
    out += text;
    QChar* c = out.data() + from;
    QChar* const end = out.data() + out.size();
    for (; c != end; ++c) {
        // ";" would end the item and "|" would start a repeat, so "a;b|c" is written as "a,b,c".
        if (*c == u';' || *c == u'|')
            *c = u',';
    }
}

// "name(attributes)" of an element: what a repeat must share.
void appendHead(QString& out, const GmlNode& node)
{
    out += node.name;
    if (node.attributes.isEmpty())
        return;
    out += u'(';
    bool first = true;
    for (const auto& [name, value] : node.attributes) {
        if (!first)
            out += u' ';
        first = false;
        const QChar quote = value.contains(u'\'') ? u'"' : u'\'';
        out += name;
        out += u'=';
        out += quote;
        appendValueText(out, value);
        out += quote;
    }
    out += u')';
}

bool isLink(const GmlNode& node)
{
    return node.hasAttribute(u"href") && (IsLinkAttribute(node.localName) || IsOwnedLinkAttribute(node.localName));
}

void collectTexts(const GmlNode& node, QStringList& texts)
{
    if (node.children.empty()) {
        texts << node.text;
        return;
    }
    for (const auto& c : node.children)
        collectTexts(*c, texts);
}

void appendItem(QString& items, qsizetype groupStart, QString& lastHead, const GmlNode& node);

void appendValue(QString& out, const GmlNode& node)
{
    if (isLink(node)) {
        const QString href = node.attribute(u"href");
        appendValueText(out, href.startsWith(u'#') ? QStringView(href).sliced(1) : QStringView(href));
        return;
    }
    if (node.localName == u"idMaterialu" && !node.children.empty()) {
        QStringList parts;
        collectTexts(node, parts);
        appendValueText(out, parts.join(u'.'));
        return;
    }
    if (!node.children.empty()) {
        out += u'(';
        // Children a=1, a=2 and b=3 become "(a=1|2;b=3)"; groupStart lies after the bracket, so
        // the first gets no separator.
        const qsizetype groupStart = out.size();
        QString last;
        for (const auto& c : node.children)
            appendItem(out, groupStart, last, *c);
        out += u')';
        return;
    }
    if (node.text.size() <= kLongestItemText)
        appendValueText(out, node.text);
}

// The item of node after the items that begin at groupStart in items.
void appendItem(QString& items, qsizetype groupStart, QString& lastHead, const GmlNode& node)
{
    const qsizetype start = items.size();
    const bool first = start == groupStart;
    if (!first)
        items += u';';
    const qsizetype headStart = items.size();
    // A link's attributes are left out of its head, so links of one name join even when their href
    // differs: "x=A|B".
    const bool plainHead = isLink(node) || node.attributes.isEmpty();
    if (plainHead)
        items += node.name;
    else
        appendHead(items, node);
    // The view points into items, so it must be read before the text changes again.
    const QStringView head = QStringView(items).sliced(headStart);
    if (!first && head == lastHead) {
        // Takes back both the ";" and the head, leaving only the value to add after "|".
        items.truncate(start);
        items += u'|';
    } else {
        // A name is shared rather than copied.
        lastHead = plainHead ? node.name : head.toString();
        items += u'=';
    }
    appendValue(items, node);
}

} // namespace

QString GmlNodeItem(const GmlNode& node)
{
    QString item;
    QString last;
    appendItem(item, 0, last, node);
    return item;
}

void AppendGmlItem(QString& items, QString& lastHead, const GmlNode& node)
{
    appendItem(items, 0, lastHead, node);
}
