#include "exchange/gml/gmlnode.h"

#include "exchange/gml/gmlxmlreader.h"
#include "exchange/gml/gmlxmlwriter.h"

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
        // The members of a file name their elements in the same order: the name that followed
        // the last one before is most often the one asked for, and needs no hash of the
        // namespace.
        const auto bears = [&](const Names& n) {
            return n.localName == localName && n.prefix == prefix && n.namespaceUri == namespaceUri;
        };
        if (m_last < m_next.size()) {
            const std::size_t guess = m_next[m_last];
            if (guess < m_names.size() && bears(m_names[guess]))
                return m_names[m_last = guess];
        }
        const std::size_t key = qHash(localName, qHash(prefix, qHash(namespaceUri)));
        const auto [first, last] = m_byKey.equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (bears(m_names[it->second]))
                return m_names[follow(it->second)];
        }
        Names made{namespaceUri.toString(), prefix.toString(), localName.toString(),
                   qualified(namespaceUri, prefix, localName)};
        // A file that names ever new things keeps no more than this of them.
        if (m_names.size() >= kMost) {
            m_spare = std::move(made);
            m_last = kNone;
            return m_spare;
        }
        m_byKey.emplace(key, m_names.size());
        m_names.push_back(std::move(made));
        m_next.push_back(kNone);
        return m_names[follow(m_names.size() - 1)];
    }

private:
    static constexpr std::size_t kMost = 4096;
    static constexpr std::size_t kNone = std::size_t(-1);

    // The name at i follows the last one asked for.
    std::size_t follow(std::size_t i)
    {
        if (m_last < m_next.size())
            m_next[m_last] = i;
        return m_last = i;
    }

    std::deque<Names> m_names;
    std::vector<std::size_t> m_next; // of each name, the one that followed it last
    std::size_t m_last = kNone;
    std::unordered_multimap<std::size_t, std::size_t> m_byKey;
    Names m_spare;
};

NameTable& names()
{
    // The reader runs on one thread at a time, but nothing forbids two.
    thread_local NameTable table;
    return table;
}

// The text of an element trimmed where it stands, keeping its room.
void trimInPlace(QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.size() == text.size())
        return;
    const qsizetype lead = trimmed.isEmpty() ? 0 : trimmed.data() - text.constData();
    const qsizetype size = trimmed.size();
    if (lead > 0)
        text.remove(0, lead);
    text.truncate(size);
}

// The names and attributes of the element at which the reader stands.
void nameNode(GmlNode& node, const GmlXmlReader& xml)
{
    NameTable& table = names();
    const NameTable::Names& named = table.of(xml.namespaceUri(), xml.prefix(), xml.name());
    node.localName = named.localName;
    node.namespaceUri = named.namespaceUri;
    node.name = named.name;
    const std::vector<GmlXmlAttribute>& attributes = xml.attributes();
    if (!attributes.empty()) {
        node.attributes.reserve(qsizetype(attributes.size()));
        for (const GmlXmlAttribute& a : attributes)
            node.attributes.append({table.of(a.namespaceUri(), a.prefix(), a.name()).name, a.value().toString()});
    }
}

std::unique_ptr<GmlNode> readNode(GmlXmlReader& xml, int depth, qsizetype& items, qsizetype limit,
                                  GmlNodePool* pool)
{
    if (depth > kNodeMaxDepth) {
        xml.raiseError(QStringLiteral("Zbyt głęboko zagnieżdżone elementy."));
        return nullptr;
    }
    items += 1 + qsizetype(xml.attributes().size());
    if (items > limit) {
        xml.raiseError(QStringLiteral("Obiekt ma więcej niż %1 elementów i atrybutów.").arg(limit));
        return nullptr;
    }
    std::unique_ptr<GmlNode> node = pool ? pool->Take() : std::make_unique<GmlNode>();
    nameNode(*node, xml);
    QString& text = node->text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            std::unique_ptr<GmlNode> child = readNode(xml, depth + 1, items, limit, pool);
            if (!child) {
                if (pool)
                    pool->Recycle(std::move(node));
                return nullptr;
            }
            node->children.push_back(std::move(child));
            break;
        }
        case QXmlStreamReader::Characters:
            // Whitespace between elements is no content.
            if (!xml.isWhitespace() || !text.isEmpty())
                text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            trimInPlace(text);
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

std::unique_ptr<GmlNode> ReadGmlNode(GmlXmlReader& xml, qsizetype itemLimit, GmlNodePool* pool)
{
    qsizetype items = 0;
    return readNode(xml, 0, items, itemLimit, pool);
}

std::unique_ptr<GmlNode> ReadGmlStartTag(const GmlXmlReader& xml)
{
    auto node = std::make_unique<GmlNode>();
    nameNode(*node, xml);
    return node;
}

namespace {

// What the pool keeps: far more nodes than a feature has, and no room of a text or a list
// larger than a feature's usually is.
constexpr std::size_t kPooledNodes = 4096;
constexpr qsizetype kPooledText = 4096;
constexpr std::size_t kPooledChildren = 256;

} // namespace

std::unique_ptr<GmlNode> GmlNodePool::Take()
{
    if (m_free.empty())
        return std::make_unique<GmlNode>();
    std::unique_ptr<GmlNode> node = std::move(m_free.back());
    m_free.pop_back();
    return node;
}

void GmlNodePool::Recycle(std::unique_ptr<GmlNode> tree)
{
    std::vector<std::unique_ptr<GmlNode>> pending;
    if (tree)
        pending.push_back(std::move(tree));
    while (!pending.empty()) {
        std::unique_ptr<GmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children)
            pending.push_back(std::move(child));
        if (m_free.size() >= kPooledNodes)
            continue; // freed here
        node->children.clear();
        if (node->children.capacity() > kPooledChildren)
            node->children.shrink_to_fit();
        node->attributes.clear();
        if (node->text.capacity() > kPooledText)
            node->text = QString();
        else
            node->text.resize(0);
        m_free.push_back(std::move(node));
    }
}
