/*
 * Turns calls for elements, attributes and text into indented XML in UTF-8. The public calls check
 * names and declare missing prefixes, then use the private write methods, which lay out the markup
 * and hand it to Output, whose buffer feeds the device. A start tag stays open until content,
 * another element or its end follows, so attributes and declarations have to come before that. Two
 * stacks run side by side: m_scopes has an entry for refused elements too, m_tags only for written
 * ones. complete() tells about the structure and hasError() about the device, so a caller needs
 * both answers.
 */
#include "exchange/gml/gmlxmlwriter.h"

#include "common/xmltext.h"
#include "exchange/shared/xmlnames.h"

#include <algorithm>
#include <string_view>

namespace {

// None keeps each character, so a lone surrogate ends up as a question mark, while Text and
// Attribute drop it. Those two differ only in the flag handed to XmlReferenceFor.
enum class Escaping { None, Text, Attribute };

// The ASCII characters an escaped text cannot copy as they are: what XmlReferenceFor may turn
// into a reference, and the line feed.
constexpr bool mayNeedEscaping(char16_t c)
{
    return c == u'"' || c == u'&' || c == u'<' || c == u'>' || c == u'\t' || c == u'\n' || c == u'\r';
}

// What XML 1.0 cannot carry: controls other than tab, line feed and carriage return, U+FFFE
// and U+FFFF (an unpaired surrogate is told where it stands).
constexpr bool notXmlChar(char16_t c)
{
    return (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || c >= 0xFFFE;
}

// UTF-8 of the text. Escaped text and attribute values leave out what XML cannot carry, and
// a carriage return goes as a reference, as it would otherwise be read as a line end.
void AppendUtf8(std::string& out, QStringView text, Escaping escaping)
{
    const bool escaped = escaping != Escaping::None;
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        // Runs of plain ASCII, the most of any file, go over at once.
        const char16_t* const run = p;
        // An escaped run also stops at controls below 0x20, so that the checks further down see
        // each of them.
        while (p < end && *p < 0x80 && (!escaped || (*p >= 0x20 && !mayNeedEscaping(*p))))
            ++p;
        if (p > run) {
            const std::size_t at = out.size();
            out.resize(at + std::size_t(p - run));
            // Each unit of the run is below 0x80, so a single char holds it unchanged and the
            // string can grow by the whole run beforehand.
            std::transform(run, p, out.begin() + std::ptrdiff_t(at), [](char16_t c) { return char(c); });
            if (p == end)
                break;
        }
        const char16_t c = *p++;
        if (escaped) {
            // The reference is asked for first: a line feed becomes CR LF only when
            // XmlReferenceFor gives none for it.
            if (const char* reference = XmlReferenceFor(c, escaping == Escaping::Attribute)) {
                out.append(reference);
                continue;
            }
            if (c == u'\n') {
                out.append("\r\n");
                continue;
            }
            if (c == u'\r') {
                out.append("&#13;");
                continue;
            }
            if (notXmlChar(c))
                continue;
            // The low half of a pair is consumed together with its high half below, so a low
            // surrogate met here stands alone and is dropped, as is a high one without its
            // partner.
            if (QChar::isSurrogate(c) && !(QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)))
                continue;
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            // Two bytes, for example U+017C: 0xC0 | 5 gives C5, and 0x80 | 0x3C gives BC.
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            // Takes the second unit as well, so the loop goes on after the pair: D83D DE00 is
            // U+1F600 and becomes F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            out.push_back(char(0xF0 | (u >> 18)));
            out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else if (QChar::isSurrogate(c)) {
            out.push_back('?'); // as Qt's encoder writes one alone
        } else {
            // Three bytes, for example U+20AC: E2 82 AC.
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

} // namespace

// The bytes of the file, UTF-8 with CR LF line ends, gathered in a buffer of their own and passed
// on to the device in large blocks.
class GmlXmlWriter::Output
{
public:
    explicit Output(QIODevice& target)
        : m_target(target)
    {
        // The buffer is below one block before an append, so a piece of up to a block more fits
        // without a reallocation.
        m_buffer.reserve(std::size_t(2 * kBlock));
    }
    // Writes to the device, which must therefore outlive the writer. The result is lost here: a
    // caller who wants it asks hasError() before the writer goes.
    ~Output() { passOn(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool passOn()
    {
        if (m_buffer.empty())
            return m_ok;
        // The write stands before m_ok in the condition, so it is tried even after an earlier
        // failure; m_ok, once false, stays false.
        m_ok = m_target.write(m_buffer.data(), qint64(m_buffer.size())) == qint64(m_buffer.size()) && m_ok;
        m_buffer.clear();
        return m_ok;
    }

    void bytes(std::string_view text)
    {
        m_buffer.append(text);
        if (m_buffer.size() >= std::size_t(kBlock))
            passOn();
    }
    void lineEnd() { bytes("\r\n"); }

    // Names, URIs and references: written as they are.
    void text(QStringView text) { encode(text, Escaping::None); }
    // Element text (a line feed ends a line) and attribute values (line ends as references),
    // without what XML cannot carry.
    void escaped(QStringView text, bool inAttribute)
    {
        encode(text, inAttribute ? Escaping::Attribute : Escaping::Text);
    }

private:
    void encode(QStringView text, Escaping escaping)
    {
        AppendUtf8(m_buffer, text, escaping);
        if (m_buffer.size() >= std::size_t(kBlock))
            passOn();
    }

    // 65536 bytes: the fill at which the buffer is passed on, not a limit on a single write, which
    // may be larger.
    static constexpr qint64 kBlock = 1 << 16;
    QIODevice& m_target;
    std::string m_buffer;
    bool m_ok = true;
};

namespace {

struct KnownNamespaceEntry
{
    const char* prefix;
    const char* uri;
};

// Searched from the top in both directions, by prefix and by URI, so an entry needs a prefix and a
// URI that no other entry has.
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
    // The result is a view into the name and lasts no longer than it: "gml:id" gives "gml", and
    // "id" gives an empty view, which declared() accepts.
    const qsizetype colon = qualifiedName.indexOf(u':');
    return colon < 0 ? QStringView() : qualifiedName.left(colon);
}

} // namespace

GmlXmlWriter::GmlXmlWriter(QIODevice& device)
    : m_output(std::make_unique<Output>(device))
{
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

// Not an exact inverse of KnownNamespace: the older GML URI gives "gml" here, while "gml" leads
// back to the 3.2 URI.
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
    finishStartTag(false);
    m_output->bytes(R"(<?xml version="1.0" encoding="UTF-8"?>)");
}

void GmlXmlWriter::endDocument()
{
    // Ends the written elements still open, but leaves m_scopes alone, so complete() stays false
    // when the caller forgot an endElement.
    while (!m_tags.empty())
        writeEndTag();
    m_output->lineEnd();
    m_output->passOn();
}

// Closes a start tag left open and tells whether text was the last thing written. Callers indent
// only when it was not, since added blanks would become part of that text. The argument is the
// answer for the next call.
bool GmlXmlWriter::finishStartTag(bool contents)
{
    const bool hadSomethingWritten = m_wroteSomething;
    m_wroteSomething = contents;
    if (!m_inStartTag)
        return hadSomethingWritten;
    m_output->bytes(">");
    m_inStartTag = false;
    // Declarations up to here belong to tags already closed; later ones wait for the next start
    // tag.
    m_lastDeclaration = m_declarations.size();
    return hadSomethingWritten;
}

void GmlXmlWriter::indent(std::size_t level)
{
    static constexpr std::string_view kBlanks = "\r\n                                ";
    // Level 3 takes five characters, CR LF and three blanks. Level 40 takes all 34, and the loop
    // adds the other eight blanks.
    m_output->bytes(kBlanks.substr(0, std::min(kBlanks.size(), level + 2)));
    for (std::size_t i = kBlanks.size() - 2; i < level; ++i)
        m_output->bytes(" ");
}

void GmlXmlWriter::writeStartTag(QStringView qualifiedName)
{
    if (!finishStartTag(false))
        indent(m_tags.size());
    // Names stand end to end, so the innermost is always the tail: with "gml:A" and "gml:B" open,
    // the second starts at 5, and cutting back to 5 removes it.
    const std::size_t nameStart = m_tagNames.size();
    AppendUtf8(m_tagNames, qualifiedName, Escaping::None);
    m_tags.push_back({nameStart, 0});
    m_output->bytes("<");
    m_output->bytes(std::string_view(m_tagNames).substr(nameStart));
    m_inStartTag = m_lastWasStartTag = true;
    // Declarations made between elements go on the next start tag.
    for (std::size_t i = m_lastDeclaration; i < m_declarations.size(); ++i)
        writeDeclaration(i);
    // The count from before this element's own declarations, to which writeEndTag cuts the list
    // back.
    m_tags.back().declarations = m_lastDeclaration;
}

void GmlXmlWriter::writeNamespace(const QString& uri, const QString& prefix)
{
    m_declarations.emplace_back(prefix.toUtf8().toStdString(), uri.toUtf8().toStdString());
    // Outside a start tag the declaration is only stored, and writeStartTag writes it later.
    if (m_inStartTag)
        writeDeclaration(m_declarations.size() - 1);
}

void GmlXmlWriter::writeDeclaration(std::size_t i)
{
    const auto& [prefix, uri] = m_declarations[i];
    m_output->bytes(" xmlns:");
    m_output->bytes(prefix);
    m_output->bytes("=\"");
    m_output->bytes(uri);
    m_output->bytes("\"");
}

void GmlXmlWriter::writeAttribute(QStringView qualifiedName, QStringView value)
{
    m_output->bytes(" ");
    m_output->text(qualifiedName);
    m_output->bytes("=\"");
    m_output->escaped(value, true);
    m_output->bytes("\"");
}

void GmlXmlWriter::writeEndTag()
{
    if (m_tags.empty())
        return;
    // A copy, because the entry is popped before its values are last used.
    const Tag tag = m_tags.back();
    if (m_inStartTag) {
        m_output->bytes("/>");
        m_lastWasStartTag = m_inStartTag = false;
    } else {
        // The end tag gets a line of its own only after a child element: <a>text</a> stays on one
        // line, while the </a> after a child <b/> starts a new one.
        if (!finishStartTag(false) && !m_lastWasStartTag)
            indent(m_tags.size() - 1);
        m_lastWasStartTag = false;
        m_output->bytes("</");
        m_output->bytes(std::string_view(m_tagNames).substr(tag.nameStart));
        m_output->bytes(">");
    }
    m_tags.pop_back();
    m_tagNames.resize(tag.nameStart);
    m_declarations.resize(tag.declarations);
    m_lastDeclaration = tag.declarations;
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
    // Any surrogate, even a paired one, leads to the slower copy below; other clean text is
    // returned as it is.
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return notXmlChar(c.unicode()) || c.isSurrogate(); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A pair is copied whole and its low half skipped, as the test below would drop each half
        // on its own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (notXmlChar(c.unicode()) || c.isSurrogate())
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
    // A name without a prefix needs no declaration, and "xml" is bound by the XML namespaces
    // standard itself.
    if (prefix.isEmpty() || prefix == u"xml")
        return true;
    return std::any_of(m_declared.begin(), m_declared.end(), [prefix](const QString& p) { return p == prefix; });
}

void GmlXmlWriter::declareNow(const QString& prefix)
{
    // A URI from setNamespace goes before the known one; a prefix with neither gets a URI made
    // from its own name, so different unknown prefixes stay apart.
    QString uri = m_namespaces.value(prefix);
    if (uri.isEmpty())
        uri = KnownNamespace(prefix);
    if (uri.isEmpty())
        uri = QStringLiteral("urn:ovra:specyfikacje:gmlas:nieznanaPrzestrzenNazw:") + prefix;
    writeNamespace(uri, prefix);
    m_declared.push_back(prefix);
    // Counted so that endElement can take the prefix out of scope again. The innermost scope must
    // be a written element: raising kRefusedScope would turn the marker into a count.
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
    // The prefix xmlns is reserved for declarations, so an element may not bear it even though the
    // name is well formed.
    if (!IsQName(qualifiedName) || qualifiedName.startsWith(QLatin1String("xmlns:"))) {
        if (m_refused.isEmpty())
            m_refused = qualifiedName;
        ++m_refusals;
        // The marker keeps starts and ends paired, so the matching endElement does not close the
        // element around it.
        m_scopes.push_back(kRefusedScope);
        return false;
    }
    writeStartTag(qualifiedName);
    m_scopes.push_back(0);
    const QStringView prefix = prefixOf(qualifiedName);
    if (!declared(prefix))
        declareNow(prefix.toString());
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const auto& [name, value] = attributes[i];
        // Namespace declarations come from declareNow alone; one passed as an attribute could
        // clash with them.
        if (!IsQName(name) || name.startsWith(QLatin1String("xmlns")))
            continue;
        bool repeated = false;
        // The first of equal names wins, since XML forbids repeating an attribute. Names are
        // compared as written, prefix included.
        for (qsizetype j = 0; j < i && !repeated; ++j)
            repeated = attributes[j].first == name;
        if (repeated)
            continue;
        const QStringView attributePrefix = prefixOf(name);
        // Written ahead of the attribute in the same start tag, after any attributes already
        // there.
        if (!declared(attributePrefix))
            declareNow(attributePrefix.toString());
        writeAttribute(name, value);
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
    writeAttribute(qualifiedName, value);
}

void GmlXmlWriter::endElement()
{
    if (m_scopes.empty()) {
        // Kept for good, so complete() stays false even if later calls balance.
        m_unbalanced = true;
        return;
    }
    const int scope = m_scopes.back();
    m_scopes.pop_back();
    if (scope == kRefusedScope)
        return; // its start was never written
    writeEndTag();
    // The element's prefixes are the last ones in the list: with five in force and two declared
    // here, three remain.
    m_declared.resize(m_declared.size() - std::size_t(scope));
}

void GmlXmlWriter::characters(const QString& text)
{
    // A text of nothing XML can carry leaves the element as it was.
    if (XmlSafe(text).isEmpty())
        return;
    // Marks text as the last thing written, which keeps the next tag on the same line.
    finishStartTag(true);
    m_output->escaped(text, false);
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
    // Passes on what is still buffered first, so the answer covers everything written so far.
    return !m_output->passOn();
}
