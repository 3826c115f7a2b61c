#include "exchange/gml/gmlnode.h"

#include "exchange/gml/gmlxmlwriter.h"

#include <QXmlStreamReader>

namespace {

// Far deeper than a schema nests: a hostile file cannot exhaust the stack.
constexpr int kNodeMaxDepth = 200;


QString qualified(QStringView namespaceUri, QStringView prefix, QStringView localName)
{
    const QString ours = GmlPrefixOf(namespaceUri, prefix);
    return ours.isEmpty() ? localName.toString() : ours + u':' + localName.toString();
}

std::unique_ptr<GmlNode> readNode(QXmlStreamReader& xml, int depth, qsizetype& items, qsizetype limit)
{
    if (depth > kNodeMaxDepth) {
        xml.raiseError(QStringLiteral("Zbyt głęboko zagnieżdżone elementy."));
        return nullptr;
    }
    items += 1 + xml.attributes().size();
    if (items > limit) {
        xml.raiseError(QStringLiteral("Obiekt ma więcej niż %1 elementów i atrybutów.").arg(limit));
        return nullptr;
    }
    auto node = std::make_unique<GmlNode>();
    node->localName = xml.name().toString();
    node->namespaceUri = xml.namespaceUri().toString();
    node->name = qualified(xml.namespaceUri(), xml.prefix(), xml.name());
    for (const QXmlStreamAttribute& a : xml.attributes())
        node->attributes.append({qualified(a.namespaceUri(), a.prefix(), a.name()), a.value().toString()});
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            std::unique_ptr<GmlNode> child = readNode(xml, depth + 1, items, limit);
            if (!child)
                return nullptr;
            node->children.push_back(std::move(child));
            break;
        }
        case QXmlStreamReader::Characters:
            // Whitespace between elements is no content.
            if (!xml.isWhitespace() || !text.isEmpty())
                text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            node->text = text.trimmed();
            return node;
        default:
            break;
        }
    }
    return nullptr;
}

} // namespace

QString GmlPrefixOf(QStringView namespaceUri, QStringView filePrefix)
{
    const QString known = GmlXmlWriter::KnownPrefix(namespaceUri);
    return known.isEmpty() ? filePrefix.toString() : known;
}

QString GmlNode::attribute(QStringView local) const
{
    for (const auto& [qname, value] : attributes) {
        const qsizetype colon = qname.indexOf(u':');
        if (QStringView(qname).mid(colon + 1) == local)
            return value;
    }
    return QString();
}

bool GmlNode::hasAttribute(QStringView local) const
{
    for (const auto& a : attributes) {
        if (QStringView(a.first).mid(a.first.indexOf(u':') + 1) == local)
            return true;
    }
    return false;
}

const GmlNode* GmlNode::child(QStringView local) const
{
    for (const auto& c : children) {
        if (c->localName == local)
            return c.get();
    }
    return nullptr;
}

bool GmlNode::isGml() const
{
    return name.startsWith(QLatin1String("gml:"));
}

std::unique_ptr<GmlNode> ReadGmlNode(QXmlStreamReader& xml, qsizetype itemLimit)
{
    qsizetype items = 0;
    return readNode(xml, 0, items, itemLimit);
}
