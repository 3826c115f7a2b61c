#include "exchange/gml/gmlxmlwriter.h"

#include "exchange/shared/xmlnames.h"

#include <QSet>

#include <algorithm>

#include <cstring>

// Every LF the stream writer puts out becomes CR LF; the bytes are UTF-8, so an LF byte is never
// part of another character. The stream writer hands over its text in small pieces: they are
// gathered in a buffer of their own, copied in place without the machinery of an array, and
// passed on in large blocks.
class GmlXmlWriter::Output : public QIODevice
{
public:
    explicit Output(QIODevice& target)
        : m_target(target)
        , m_buffer(std::make_unique<char[]>(std::size_t(kCapacity)))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~Output() override { passOn(); }

    bool passOn()
    {
        if (m_size == 0)
            return m_ok;
        m_ok = m_target.write(m_buffer.get(), m_size) == m_size && m_ok;
        m_size = 0;
        return m_ok;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const char* end = data + size;
        for (const char* p = data; p < end;) {
            // A piece always fits after the block has gone: it is cut to a block's size.
            if (m_size >= kBlock && !passOn())
                return -1;
            const char* stop = std::min(end, p + kBlock);
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(stop - p)));
            const char* upTo = lf ? lf : stop;
            std::memcpy(m_buffer.get() + m_size, p, std::size_t(upTo - p));
            m_size += upTo - p;
            if (lf) {
                m_buffer[std::size_t(m_size++)] = '\r';
                m_buffer[std::size_t(m_size++)] = '\n';
                p = lf + 1;
            } else {
                p = stop;
            }
        }
        return m_ok ? size : -1;
    }

private:
    static constexpr qint64 kBlock = 1 << 16;
    static constexpr qint64 kCapacity = 2 * kBlock + 2;
    QIODevice& m_target;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_size = 0;
    bool m_ok = true;
};

namespace {

struct KnownNamespaceEntry
{
    const char* prefix;
    const char* uri;
};

constexpr KnownNamespaceEntry kKnown[] = {
    {"gml", "http://www.opengis.net/gml/3.2"},
    {"gco", "http://www.isotc211.org/2005/gco"},
    {"gmd", "http://www.isotc211.org/2005/gmd"},
    {"gsr", "http://www.isotc211.org/2005/gsr"},
    {"gss", "http://www.isotc211.org/2005/gss"},
    {"gts", "http://www.isotc211.org/2005/gts"},
    {"xlink", "http://www.w3.org/1999/xlink"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"bt", "urn:gugik:specyfikacje:gmlas:modelPodstawowy:1.0"},
    {"pkp", "urn:pkp:specyfikacje:gmlas:bazaObiektowKolejowych:1.0"},
    {"usr", "urn:ovra:specyfikacje:gmlas:bazaObiektowUzytkownika:1.0"},
    {"bdz", "urn:gugik:specyfikacje:gmlas:bazaDanychObiektowTopograficznych500:1.0"},
    {"ges", "urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0"},
    {"egb", "urn:gugik:specyfikacje:gmlas:ewidencjaGruntowBudynkow:1.0"},
    {"prg", "urn:gugik:specyfikacje:gmlas:panstwowyRejestrGranic:1.0"},
    {"os", "urn:gugik:specyfikacje:gmlas:osnowaGeodezyjna:1.0"},
};

QStringView prefixOf(QStringView qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(u':');
    return colon < 0 ? QStringView() : qualifiedName.left(colon);
}

} // namespace

GmlXmlWriter::GmlXmlWriter(QIODevice& device)
    : m_output(std::make_unique<Output>(device))
    , m_xml(m_output.get())
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(1);
}

GmlXmlWriter::~GmlXmlWriter() = default;

QString GmlXmlWriter::KnownNamespace(const QString& prefix)
{
    for (const KnownNamespaceEntry& k : kKnown) {
        if (prefix == QLatin1String(k.prefix))
            return QString::fromLatin1(k.uri);
    }
    return QString();
}

QString GmlXmlWriter::KnownPrefix(QStringView uri)
{
    // GML 2 and 3.1 files name GML's older namespace.
    if (uri == QLatin1String("http://www.opengis.net/gml"))
        return QStringLiteral("gml");
    for (const auto& k : kKnown) {
        if (uri == QLatin1String(k.uri))
            return QString::fromLatin1(k.prefix);
    }
    return QString();
}

void GmlXmlWriter::setNamespace(const QString& prefix, const QString& uri)
{
    m_namespaces.insert(prefix, uri);
}

void GmlXmlWriter::startDocument()
{
    m_xml.writeStartDocument();
}

void GmlXmlWriter::endDocument()
{
    m_xml.writeEndDocument();
    m_output->passOn();
}

bool GmlXmlWriter::IsNcName(QStringView name)
{
    return IsXmlNcName(name);
}

bool GmlXmlWriter::IsQName(QStringView name)
{
    return IsXmlQName(name);
}

QString GmlXmlWriter::XmlSafe(const QString& text)
{
    bool clean = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || c.isSurrogate() || u >= 0xFFFE) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || c.isSurrogate() || u >= 0xFFFE)
            continue;
        out += c;
    }
    return out;
}

bool GmlXmlWriter::complete() const
{
    return m_refusals == 0 && !m_unbalanced && m_scopes.empty();
}

bool GmlXmlWriter::declared(QStringView prefix) const
{
    if (prefix.isEmpty() || prefix == u"xml")
        return true;
    return std::any_of(m_declared.rbegin(), m_declared.rend(), [prefix](const QString& p) { return p == prefix; });
}

void GmlXmlWriter::declareNow(const QString& prefix)
{
    QString uri = m_namespaces.value(prefix);
    if (uri.isEmpty())
        uri = KnownNamespace(prefix);
    if (uri.isEmpty())
        uri = QStringLiteral("urn:ovra:specyfikacje:gmlas:nieznanaPrzestrzenNazw:") + prefix;
    m_xml.writeNamespace(uri, prefix);
    m_declared.push_back(prefix);
    ++m_scopes.back();
}

void GmlXmlWriter::declare(const QString& prefix)
{
    if (!m_scopes.empty() && m_scopes.back() != kRefusedScope && !declared(prefix) && IsNcName(prefix) &&
        prefix != u"xmlns")
        declareNow(prefix);
}

bool GmlXmlWriter::startElement(const QString& qualifiedName, const Attributes& attributes)
{
    if (!IsQName(qualifiedName) || qualifiedName.startsWith(QLatin1String("xmlns:"))) {
        if (m_refused.isEmpty())
            m_refused = qualifiedName;
        ++m_refusals;
        m_scopes.push_back(kRefusedScope);
        return false;
    }
    m_xml.writeStartElement(qualifiedName);
    m_scopes.push_back(0);
    const QStringView prefix = prefixOf(qualifiedName);
    if (!declared(prefix))
        declareNow(prefix.toString());
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const auto& [name, value] = attributes[i];
        if (!IsQName(name) || name.startsWith(QLatin1String("xmlns")))
            continue;
        bool repeated = false;
        for (qsizetype j = 0; j < i && !repeated; ++j)
            repeated = attributes[j].first == name;
        if (repeated)
            continue;
        const QStringView attributePrefix = prefixOf(name);
        if (!declared(attributePrefix))
            declareNow(attributePrefix.toString());
        m_xml.writeAttribute(name, XmlSafe(value));
    }
    return true;
}

void GmlXmlWriter::attribute(const QString& qualifiedName, const QString& value)
{
    if (!IsQName(qualifiedName) || m_scopes.empty() || m_scopes.back() == kRefusedScope)
        return;
    const QStringView prefix = prefixOf(qualifiedName);
    if (!declared(prefix))
        declareNow(prefix.toString());
    m_xml.writeAttribute(qualifiedName, XmlSafe(value));
}

void GmlXmlWriter::endElement()
{
    if (m_scopes.empty()) {
        m_unbalanced = true;
        return;
    }
    const int scope = m_scopes.back();
    m_scopes.pop_back();
    if (scope == kRefusedScope)
        return; // its start was never written
    m_xml.writeEndElement();
    m_declared.resize(m_declared.size() - std::size_t(scope));
}

void GmlXmlWriter::characters(const QString& text)
{
    const QString safe = XmlSafe(text);
    // A carriage return would be read as a line end: it goes as a reference.
    qsizetype from = 0;
    for (qsizetype cr = safe.indexOf(u'\r'); cr >= 0; cr = safe.indexOf(u'\r', from)) {
        if (cr > from)
            m_xml.writeCharacters(safe.mid(from, cr - from));
        m_xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    if (from < safe.size())
        m_xml.writeCharacters(from == 0 ? safe : safe.mid(from));
}

bool GmlXmlWriter::textElement(const QString& qualifiedName, const QString& text,
                               const Attributes& attributes)
{
    if (!startElement(qualifiedName, attributes)) {
        endElement(); // the refusal is kept; nothing of the element is written
        return false;
    }
    if (!text.isEmpty())
        characters(text);
    endElement();
    return true;
}

bool GmlXmlWriter::hasError() const
{
    return m_xml.hasError() || !m_output->passOn();
}
