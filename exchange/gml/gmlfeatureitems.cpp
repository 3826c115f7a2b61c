#include "exchange/gml/gmlfeatureitems.h"

#include "common/xmltext.h"
#include "exchange/gml/gmlnode.h"
#include "exchange/shared/gmloptions.h"

namespace {

constexpr qsizetype kLongestItemText = 4000;

QString attributeText(const GmlNode& node)
{
    QString text;
    for (const auto& [name, value] : node.attributes) {
        if (!text.isEmpty())
            text += u' ';
        const QChar quote = value.contains(u'\'') ? u'"' : u'\'';
        text += name + u'=' + quote + XmlTextToParamValue(value) + quote;
    }
    return text;
}

// "name(attributes)" of an element: what a repeat must share.
QString headOf(const GmlNode& node)
{
    const QString attributes = attributeText(node);
    return attributes.isEmpty() ? node.name : node.name + u'(' + attributes + u')';
}

QString linkTarget(const GmlNode& node)
{
    QString href = node.attribute(u"href");
    if (href.startsWith(u'#'))
        href.remove(0, 1);
    return XmlTextToParamValue(href);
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

QString valueOf(const GmlNode& node)
{
    if (isLink(node))
        return linkTarget(node);
    if (node.localName == u"idMaterialu" && !node.children.empty()) {
        QStringList parts;
        collectTexts(node, parts);
        return XmlTextToParamValue(parts.join(u'.'));
    }
    if (!node.children.empty()) {
        QString items;
        QString last;
        for (const auto& c : node.children)
            AppendGmlItem(items, last, *c);
        return u'(' + items + u')';
    }
    return node.text.size() > kLongestItemText ? QString() : XmlTextToParamValue(node.text);
}

} // namespace

QString GmlNodeItem(const GmlNode& node)
{
    return (isLink(node) ? node.name : headOf(node)) + u'=' + valueOf(node);
}

void AppendGmlItem(QString& items, QString& lastHead, const GmlNode& node)
{
    const QString head = isLink(node) ? node.name : headOf(node);
    const QString value = valueOf(node);
    if (!items.isEmpty() && head == lastHead) {
        items += u'|' + value;
        return;
    }
    if (!items.isEmpty())
        items += u';';
    items += head + u'=' + value;
    lastHead = head;
}
