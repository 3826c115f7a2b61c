#include "exchange/gml/gmlnode.h"

#include "exchange/gml/gmlxmlwriter.h"

#include <QXmlStreamReader>

#include <deque>
#include <unordered_map>

namespace {

// Far deeper than a schema nests: a hostile file cannot exhaust the stack.
constexpr int kNodeMaxDepth = 200;


QString qualified(QStringView namespaceUri, QStringView prefix, QStringView localName)
{
    const QString ours = GmlPrefixOf(namespaceUri, prefix);
    return ours.isEmpty() ? localName.toString() : ours + u':' + localName.toString();
}

// The names of a file's elements and attributes, made once and shared by every node that
// bears them: a file of a million features names a few dozen things.
class NameTable
{
public:
    struct Names
    {
        QString namespaceUri;
        QString prefix; // the file's
        QString localName;
        QString name; // qualified with our prefix
    };

    const Names& of(QStringView namespaceUri, QStringView prefix, QStringView localName)
    {
        const std::size_t key = qHash(localName, qHash(prefix, qHash(namespaceUri)));
        const auto [first, last] = m_byKey.equal_range(key);
        for (auto it = first; it != last; ++it) {
            const Names& n = m_names[it->second];
            if (n.localName == localName && n.prefix == prefix && n.namespaceUri == namespaceUri)
                return n;
        }
        Names made{namespaceUri.toString(), prefix.toString(), localName.toString(),
                   qualified(namespaceUri, prefix, localName)};
        // A file that names ever new things keeps no more than this of them.
        if (m_names.size() >= kMost) {
            m_spare = std::move(made);
            return m_spare;
        }
        m_byKey.emplace(key, m_names.size());
        m_names.push_back(std::move(made));
        return m_names.back();
    }

private:
    static constexpr std::size_t kMost = 4096;
    std::deque<Names> m_names;
    std::unordered_multimap<std::size_t, std::size_t> m_byKey;
    Names m_spare;
};

NameTable& names()
{
    // The reader runs on one thread at a time, but nothing forbids two.
    thread_local NameTable table;
    return table;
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
    NameTable& table = names();
    const NameTable::Names& named = table.of(xml.namespaceUri(), xml.prefix(), xml.name());
    node->localName = named.localName;
    node->namespaceUri = named.namespaceUri;
    node->name = named.name;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!attributes.isEmpty()) {
        node->attributes.reserve(attributes.size());
        for (const QXmlStreamAttribute& a : attributes)
            node->attributes.append({table.of(a.namespaceUri(), a.prefix(), a.name()).name, a.value().toString()});
    }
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
            node->text = std::move(text).trimmed();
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
