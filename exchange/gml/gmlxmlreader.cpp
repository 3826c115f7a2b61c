#include "exchange/gml/gmlxmlreader.h"

#include "common/language.h"
#include "exchange/shared/xmlnames.h"

#include <QIODevice>
#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr QStringView kXmlNamespace = u"http://www.w3.org/XML/1998/namespace";
constexpr QStringView kXmlnsNamespace = u"http://www.w3.org/2000/xmlns/";
// Up to this many attributes of a tag are compared with each other for a repeat, more by a hash.
constexpr std::size_t kAttributesComparedInTurn = 16;
// Compared with every tag's names: their lengths known without a look.
constexpr QStringView kXml = u"xml";
constexpr QStringView kXmlns = u"xmlns";
constexpr const char* kUndecodable = "Encountered incorrectly encoded content.";
// The most a file's first bytes hold before its declaration has ended.
constexpr qsizetype kDeclarationBytes = 4096;

#if defined(__SSE2__)
// Of eight characters, those a text or a value stops at: below a blank, beyond U+FFFD, '<', '&',
// surrogates and `also` (a value's quote, or the ']' that may begin "]]>" in text). Two bits a character,
// as _mm_movemask_epi8 gives them.
uint stopsAmong(__m128i chars, char16_t also)
{
    // Signed compares of the characters moved by 0x8000 compare them unsigned.
    const __m128i moved = _mm_xor_si128(chars, _mm_set1_epi16(short(0x8000)));
    __m128i special = _mm_or_si128(_mm_cmplt_epi16(moved, _mm_set1_epi16(short(0x20 ^ 0x8000))),
                                   _mm_cmpgt_epi16(moved, _mm_set1_epi16(short(0xFFFD ^ 0x8000))));
    special = _mm_or_si128(special, _mm_cmpeq_epi16(chars, _mm_set1_epi16(u'<')));
    special = _mm_or_si128(special, _mm_cmpeq_epi16(chars, _mm_set1_epi16(u'&')));
    special = _mm_or_si128(special, _mm_cmpeq_epi16(chars, _mm_set1_epi16(short(also))));
    // Surrogates, which must come in pairs.
    special = _mm_or_si128(special, _mm_and_si128(_mm_cmpgt_epi16(moved, _mm_set1_epi16(short((0xD800 - 1) ^ 0x8000))),
                                                  _mm_cmplt_epi16(moved, _mm_set1_epi16(short((0xDFFF + 1) ^ 0x8000)))));
    return uint(_mm_movemask_epi8(special));
}
#endif

// How many LFs: every character of a file passes here once, eight at a time where it can.
qint64 countLineEnds(const char16_t* from, const char16_t* to)
{
    qint64 lines = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    while (to - from >= 8) {
        // Each lane counts its LFs down from 0, at most 4096 blocks before they are summed.
        __m128i counts = _mm_setzero_si128();
        for (int block = 0; block < 4096 && to - from >= 8; ++block, from += 8) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            counts = _mm_add_epi16(counts, _mm_cmpeq_epi16(chars, lf));
        }
        alignas(16) qint16 lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
        for (const qint16 lane : lanes)
            lines -= lane;
    }
#endif
    return lines + std::count(from, to, u'\n');
}

// Names compared where they are short: no call for each.
bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

// The first CR from `from`, `to` without one.
const char16_t* findCr(const char16_t* from, const char16_t* to)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    for (; to - from >= 8; from += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const uint found = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, cr)));
        if (found)
            return from + qCountTrailingZeroBits(found) / 2;
    }
#endif
    return std::find(from, to, u'\r');
}

QStringView view(const char16_t* from, const char16_t* to)
{
    return QStringView(from, to - from);
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// A character XML lets a document hold (line ends are LF by now), but for the surrogates, which
// it holds only in pairs (surrogateRun).
bool isPlainXmlChar(char16_t c)
{
    return c == u'\t' || c == u'\n' || (c >= 0x20 && c <= 0xFFFD);
}

bool isSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Of the surrogate at p (before end): 2 when a pair starts there, 0 when it stands alone (XML
// holds no such character, Qt's reader takes it as one all the same), -1 when its pair may
// start the text still to come.
int surrogateRun(const char16_t* p, const char16_t* end)
{
    if (*p >= 0xDC00)
        return 0;
    if (p + 1 == end)
        return -1;
    return p[1] >= 0xDC00 && p[1] <= 0xDFFF ? 2 : 0;
}

// What starts and continues an attribute's name as Qt's reader takes it: far more than XML's
// names (control characters among them, but no NUL), found by reading every character there.
bool isAttributeStart(char16_t c)
{
    if (c < 0x80)
        return c == u'$' || (c >= u'@' && c <= u'Z') || c == u'\\' || (c >= u'^' && c <= u'{') || c >= u'}';
    return c < 0xFFFE;
}

constexpr bool isAttributeCharSlow(char16_t c)
{
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) || c == u'$' || c == u'-' || c == u'.' ||
           (c >= u'0' && c <= u'9') || (c >= u'@' && c <= u'Z') || c == u'\\' || (c >= u'_' && c <= u'{') ||
           c >= u'}';
}

// The same by a table for ASCII: the names of every tag pass here, character by character.
constexpr auto kAttributeChars = [] {
    std::array<bool, 128> table{};
    for (char16_t c = 0; c < 128; ++c)
        table[c] = isAttributeCharSlow(c);
    return table;
}();

bool isAttributeChar(char16_t c)
{
    return c >= 0x80 || kAttributeChars[c];
}

// A character of a name by XML's fifth edition, as libxml2 (xmllint) reads the names of
// attributes and instructions; Qt's reader takes more there (elements' names it reads as the
// older editions have them, by IsXmlQName).
bool isNameStart5(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar5(char32_t c)
{
    return isNameStart5(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// A name without a colon by XML's fifth edition; characters beyond the BMP as pairs.
bool isNcName5(const char16_t* s, qsizetype size)
{
    if (size <= 0)
        return false;
    for (qsizetype i = 0; i < size;) {
        char32_t c = s[i];
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(s[i + 1])) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            units = 2;
        }
        if (!(i == 0 ? isNameStart5(c) : isNameChar5(c)))
            return false;
        i += units;
    }
    return true;
}

// Where a name that Qt's reader scans as an attribute's ends, from its first character at `from`
// (before `to`); null when no such name starts there.
const char16_t* attributeNameEnd(const char16_t* from, const char16_t* to)
{
    if (!isAttributeStart(*from))
        return nullptr;
    const char16_t* q = from + 1;
    while (q < to && isAttributeChar(*q))
        ++q;
    return q;
}

// An element's name: an XML QName, ASCII told here without a look at the tables.
bool isElementName(const char16_t* s, qsizetype size, qsizetype& colon)
{
    colon = -1;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = s[i];
        if (c >= 0x80) {
            const QStringView name(s, size);
            colon = name.indexOf(QChar(u':'));
            return IsXmlQName(name);
        }
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        if (c == u':') {
            if (colon >= 0 || i == 0)
                return false;
            colon = i;
        } else if (i == 0 || i == colon + 1) {
            if (!letter)
                return false;
        } else if (!letter && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'.') {
            return false;
        }
    }
    return size > 0 && colon != size - 1;
}

bool equalAscii(const char16_t* p, const char* ascii)
{
    for (; *ascii; ++p, ++ascii) {
        if (*p != char16_t(uchar(*ascii)))
            return false;
    }
    return true;
}

void appendCodePoint(QString& out, char32_t c)
{
    if (c < 0x10000) {
        out += QChar(char16_t(c));
    } else {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    }
}

// The encodings a declaration may name where the first bytes do not tell one: those xmllint
// decodes as Qt's reader does, by the names Qt gives them. Of the Windows code pages, the bytes they leave
// undefined, which Qt's decoder passes on as controls and xmllint refuses; Qt's decoders of
// other encodings put U+FFFD in place of what they cannot decode, with no error.
struct DeclarableEncoding
{
    QByteArrayView name;
    QByteArrayView undefined;
};
// US-ASCII leaves every byte past 0x7F undefined.
constexpr auto kPastAscii = [] {
    std::array<char, 128> bytes{};
    for (int i = 0; i < 128; ++i)
        bytes[i] = static_cast<char>(0x80 + i);
    return bytes;
}();
constexpr DeclarableEncoding kDeclarable[] = {
    {"UTF-8", ""},
    {"US-ASCII", QByteArrayView(kPastAscii.data(), kPastAscii.size())},
    {"ISO-8859-1", ""},
    {"ISO-8859-2", ""},
    {"windows-1250", "\x81\x83\x88\x90\x98"},
    {"windows-1252", "\x81\x8D\x8F\x90\x9D"},
};

const DeclarableEncoding* declarable(QByteArrayView name)
{
    for (const DeclarableEncoding& e : kDeclarable) {
        if (name.compare(e.name, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

// Whether a decoder holds the first bytes of a character still, to be ended by more.
struct HeldBytes : QStringDecoder
{
    static bool any(const QStringDecoder& decoder) { return (decoder.*(&HeldBytes::state)).remainingChars > 0; }
};

// The encoding a declaration at the start of the bytes names, empty without one.
QByteArray declaredEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // "<?xml" and a blank: "<?xmlfoo" is an instruction, and its bytes name no encoding.
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !QByteArrayView(" \t\r\n").contains(bytes[5]))
        return {};
    const qsizetype close = bytes.indexOf("?>");
    const QByteArrayView declaration = bytes.first(close < 0 ? bytes.size() : close);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    qsizetype i = at + 8;
    const auto blanks = [&] {
        while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t' ||
                                          declaration[i] == '\n' || declaration[i] == '\r'))
            ++i;
    };
    blanks();
    if (i >= declaration.size() || declaration[i] != '=')
        return {};
    ++i;
    blanks();
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const char quote = declaration[i++];
    const qsizetype end = declaration.indexOf(quote, i);
    return end < 0 ? QByteArray() : declaration.sliced(i, end - i).toByteArray();
}

} // namespace

GmlXmlReader::GmlXmlReader(QIODevice& device, qsizetype chunkSize)
    : m_device(device)
    , m_chunkSize(std::max<qsizetype>(1, chunkSize))
{
}

GmlXmlReader::~GmlXmlReader() = default;

void GmlXmlReader::raiseError(const QString& message)
{
    if (hasError())
        return;
    m_error = QXmlStreamReader::CustomError;
    m_errorString = message;
    m_errorPos = m_pos;
    m_token = QXmlStreamReader::Invalid;
}

qint64 GmlXmlReader::lineNumber() const
{
    const qsizetype at = std::min(m_errorPos >= 0 ? m_errorPos : m_pos, m_end);
    const char16_t* const first = m_buffer.data() + m_lineMark;
    return 1 + m_lines + countLineEnds(first, first + std::max<qsizetype>(0, at - m_lineMark));
}

GmlXmlReader::TokenType GmlXmlReader::readNext()
{
    if (hasError())
        return m_token = QXmlStreamReader::Invalid;
    if (m_token == QXmlStreamReader::EndDocument)
        return m_token;
    if (m_popPending) {
        popElement();
        m_popPending = false;
    }
    m_attributes.clear();
    m_text = QStringView();
    m_whitespace = false;
    m_cdata = false;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        endInnermost();
        return m_token = QXmlStreamReader::EndElement;
    }
    for (;;) {
        const Step s = step();
        if (s == Step::Token)
            return m_token;
        if (s == Step::Failed)
            return m_token = QXmlStreamReader::Invalid;
        if (m_eof) {
            failPremature();
            return m_token;
        }
        if (!fill()) {
            if (hasError())
                return m_token = QXmlStreamReader::Invalid;
            m_eof = true;
        }
    }
}

GmlXmlReader::Step GmlXmlReader::step()
{
    if (!m_decoderChosen)
        return Step::More; // the first bytes tell the encoding
    const char16_t* p = m_buffer.data() + m_pos;
    if (!m_started) {
        // A byte order mark is gone with the decoding; a second one is text before the root.
        if (end() - p < 6 && !m_eof)
            return Step::More;
        if (p == end())
            return failPremature();
        if (end() - p >= 6 && equalAscii(p, "<?xml") && (isBlank(p[5]) || p[5] == u'?'))
            return xmlDeclaration(p);
        m_started = true;
        return token(QXmlStreamReader::StartDocument, p);
    }
    switch (m_where) {
    case Where::Prolog: return prolog(p);
    case Where::Content: return content(p);
    case Where::Epilog: return epilog(p);
    case Where::Done: break;
    }
    return token(QXmlStreamReader::EndDocument, p);
}

GmlXmlReader::Step GmlXmlReader::token(TokenType type, const char16_t* after)
{
    m_token = type;
    m_pos = offset(after);
    return Step::Token;
}

GmlXmlReader::Step GmlXmlReader::fail(const char16_t* at, const char* message)
{
    m_error = QXmlStreamReader::NotWellFormedError;
    m_errorString = QString::fromLatin1(message);
    m_errorPos = at ? offset(at) : m_pos;
    m_token = QXmlStreamReader::Invalid;
    return Step::Failed;
}

GmlXmlReader::Step GmlXmlReader::failPremature()
{
    m_error = QXmlStreamReader::PrematureEndOfDocumentError;
    m_errorString = QStringLiteral("Premature end of document.");
    m_errorPos = m_end;
    m_token = QXmlStreamReader::Invalid;
    return Step::Failed;
}

GmlXmlReader::Step GmlXmlReader::more()
{
    return m_eof ? failPremature() : Step::More;
}

// Before the root: blanks, comments and instructions (a DOCTYPE is refused).
GmlXmlReader::Step GmlXmlReader::prolog(const char16_t* p)
{
    p = afterBlanks(p);
    m_pos = offset(p);
    if (p == end())
        return more();
    if (*p != u'<')
        return fail(p + 1, "Start tag expected.");
    return markup(p, false);
}

GmlXmlReader::Step GmlXmlReader::epilog(const char16_t* p)
{
    p = afterBlanks(p);
    m_pos = offset(p);
    if (p == end()) {
        if (!m_eof)
            return Step::More;
        // A character of UTF-8 begun in the last bytes and never ended, which Qt's reader lets
        // pass (xmllint too passes over the odd last byte of UTF-16).
        if (qstrcmp(m_decoder.name(), "UTF-8") == 0 && HeldBytes::any(m_decoder))
            return fail(p, kUndecodable);
        m_where = Where::Done;
        return token(QXmlStreamReader::EndDocument, p);
    }
    if (*p != u'<')
        return fail(p + 1, "Extra content at end of document.");
    if (end() - p < 2)
        return more();
    if (p[1] != u'?' && p[1] != u'!')
        return fail(p + 2, "Extra content at end of document.");
    return markup(p, false);
}

GmlXmlReader::Step GmlXmlReader::content(const char16_t* p)
{
    if (p == end())
        return more();
    if (*p != u'<')
        return characters(p);
    return markup(p, true);
}

GmlXmlReader::Step GmlXmlReader::markup(const char16_t* p, bool inRoot)
{
    if (end() - p < 2)
        return more();
    const char16_t c = p[1];
    if (c == u'/') {
        if (!inRoot)
            return fail(p + 2, "Start tag expected.");
        return endTag(p + 2);
    }
    if (c == u'?')
        return processingInstruction(p + 2);
    if (c == u'!') {
        if (end() - p < 4)
            return more();
        if (p[2] == u'-') {
            if (p[3] != u'-')
                return fail(p + 4, "Expected '-'.");
            return comment(p + 4);
        }
        const char* const keyword = inRoot ? "[CDATA[" : "DOCTYPE";
        const qsizetype length = qsizetype(std::strlen(keyword));
        for (qsizetype i = 0; i < length; ++i) {
            if (p + 2 + i == end())
                return more();
            if (p[2 + i] != char16_t(keyword[i]))
                return fail(p + 3 + i, "Expected '-', '[CDATA[', or 'DOCTYPE'.");
        }
        if (inRoot)
            return cdata(p + 2 + length);
        if (m_where == Where::Epilog)
            return fail(p + 3, "Extra content at end of document.");
        return doctype(p);
    }
    if (m_where == Where::Epilog)
        return fail(p + 2, "Extra content at end of document.");
    return startTag(p + 1);
}

GmlXmlReader::Step GmlXmlReader::xmlDeclaration(const char16_t* p)
{
    const char16_t* q = p + 5;
    const auto blanks = [&] {
        const char16_t* from = q;
        q = afterBlanks(q);
        return q > from;
    };
    // One pseudo-attribute: its value, or a null view when the declaration breaks off or errs.
    bool broken = false;
    bool truncated = false;
    const auto pseudo = [&](const char* name) -> QStringView {
        const qsizetype length = qsizetype(std::strlen(name));
        if (end() - q < length) {
            truncated = true;
            return {};
        }
        if (!equalAscii(q, name)) {
            broken = true;
            return {};
        }
        q += length;
        blanks();
        if (q == end()) {
            truncated = true;
            return {};
        }
        if (*q != u'=') {
            broken = true;
            return {};
        }
        ++q;
        blanks();
        if (q == end()) {
            truncated = true;
            return {};
        }
        if (*q != u'"' && *q != u'\'') {
            broken = true;
            return {};
        }
        const char16_t quote = *q++;
        const char16_t* from = q;
        while (q < end() && *q != quote && *q != u'<')
            ++q;
        if (q == end()) {
            truncated = true;
            return {};
        }
        if (*q != quote) {
            broken = true;
            return {};
        }
        return view(from, q++);
    };
    const auto stop = [&](const char16_t* at) { return truncated ? more() : fail(at, "Invalid XML declaration."); };
    if (!blanks())
        return q == end() ? more() : fail(q, "Invalid XML declaration.");
    const QStringView version = pseudo("version");
    if (version.isNull())
        return stop(q);
    if (version != u"1.0")
        return fail(q, "Unsupported XML version.");
    bool spaced = blanks();
    if (end() - q < 2)
        return more();
    if (spaced && *q == u'e') {
        const QStringView encoding = pseudo("encoding");
        if (encoding.isNull())
            return stop(q);
        const auto valid = [](QStringView name) {
            const auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
            if (name.isEmpty() || !letter(name[0].unicode()))
                return false;
            return std::all_of(name.begin(), name.end(), [&](QChar ch) {
                const char16_t c = ch.unicode();
                return letter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
            });
        };
        if (!valid(encoding))
            return fail(q, "Invalid XML declaration.");
        if (!QStringDecoder(encoding.toLatin1().constData()).isValid())
            return fail(q, "Encoding is unsupported.");
        if (!agreesWithDetected(encoding))
            return fail(q, "Start tag expected.");
        spaced = blanks();
        if (end() - q < 2)
            return more();
    }
    if (spaced && *q == u's') {
        const QStringView standalone = pseudo("standalone");
        if (standalone.isNull())
            return stop(q);
        if (standalone != u"yes" && standalone != u"no")
            return fail(q, "Standalone accepts only yes or no.");
        blanks();
        if (end() - q < 2)
            return more();
    }
    if (q[0] != u'?' || q[1] != u'>')
        return fail(q + 1, "Invalid XML declaration.");
    m_started = true;
    return token(QXmlStreamReader::StartDocument, q + 2);
}

GmlXmlReader::Step GmlXmlReader::startTag(const char16_t* p)
{
    const char16_t* q = p;
    while (q < end() && !isBlank(*q) && *q != u'/' && *q != u'>')
        ++q;
    if (q == end())
        return more();
    const char16_t* const nameEnd = q;
    qsizetype colon = -1;
    if (!isElementName(p, nameEnd - p, colon))
        return fail(q, "Invalid XML name.");
    m_raws.clear();
    m_valuesUsed = 0;
    bool empty = false;
    for (;;) {
        const char16_t* const before = q;
        q = afterBlanks(q);
        if (q == end())
            return more();
        if (*q == u'>') {
            ++q;
            break;
        }
        if (*q == u'/') {
            if (q + 1 == end())
                return more();
            if (q[1] != u'>')
                return fail(q + 2, "Expected '>'.");
            q += 2;
            empty = true;
            break;
        }
        if (q == before)
            return fail(q + 1, "Expected '>' or '/'.");
        // name (":" local)?, then = and the value
        RawAttribute a{q, 0, -1, nullptr, 0, -1};
        const char16_t* const attributeEnd = attributeNameEnd(q, end());
        if (!attributeEnd)
            return fail(q + 1, "Expected attribute name.");
        q = attributeEnd;
        if (q < end() && *q == u':') {
            a.colon = q - a.name;
            ++q;
            const char16_t* local = q;
            while (q < end() && isAttributeChar(*q))
                ++q;
            if (q == local && q < end())
                return fail(q + 1, "Expected '='.");
        }
        if (q == end())
            return more();
        a.size = q - a.name;
        // Qt's reader takes far more as a name than XML does: what XML does not is refused.
        if (a.colon < 0 ? !isNcName5(a.name, a.size)
                        : !isNcName5(a.name, a.colon) || !isNcName5(a.name + a.colon + 1, a.size - a.colon - 1))
            return fail(q, "Invalid XML name.");
        q = afterBlanks(q);
        if (q == end())
            return more();
        if (*q != u'=')
            return fail(q + 1, "Expected '='.");
        ++q;
        q = afterBlanks(q);
        if (q == end())
            return more();
        if (*q != u'"' && *q != u'\'')
            return fail(q + 1, "Expected ''' or '\"'.");
        const Step value = attributeValue(q, a);
        if (value != Step::Token)
            return value;
        m_raws.push_back(a);
    }
    // The whole tag is in the buffer: names and values are views into it from here.
    const qsizetype size = nameEnd - p;
    const std::size_t declarationsBefore = m_declarations.size();
    if (!bindNamespaces(q))
        return Step::Failed;
    const QStringView qualified(p, size);
    const QStringView prefix = colon < 0 ? QStringView() : qualified.first(colon);
    QStringView uri;
    bool bound = false;
    if (sameText(prefix, kXml)) {
        uri = kXmlNamespace;
        bound = true;
    }
    for (auto it = m_declarations.rbegin(); !bound && it != m_declarations.rend(); ++it) {
        if (sameText(it->prefix, prefix)) {
            uri = it->uri;
            bound = true;
        }
    }
    if (!bound && !prefix.isEmpty()) {
        m_declarations.resize(declarationsBefore);
        return fail(q, "Namespace prefix not declared.");
    }
    m_open.push_back({m_openNames.size(), size, colon, declarationsBefore, uri});
    m_openNames.insert(m_openNames.end(), p, p + size);
    m_qualifiedName = qualified;
    m_prefix = prefix;
    m_name = colon < 0 ? qualified : qualified.sliced(colon + 1);
    m_namespaceUri = uri;
    m_where = Where::Content;
    m_pendingEnd = empty;
    return token(QXmlStreamReader::StartElement, q);
}

GmlXmlReader::Step GmlXmlReader::attributeValue(const char16_t*& p, RawAttribute& attribute)
{
    const char16_t quote = *p;
    const char16_t* q = p + 1;
    const char16_t* segment = q;
    attribute.value = q;
    QString* scratch = nullptr;
    const auto useScratch = [&] {
        if (scratch)
            return;
        if (m_valuesUsed == int(m_values.size()))
            m_values.emplace_back();
        attribute.scratch = m_valuesUsed++;
        scratch = &m_values[attribute.scratch];
        scratch->resize(0);
    };
    for (;;) {
        if (q == end())
            return more();
#if defined(__SSE2__)
        // Eight at a time up to the first character that needs a look, as in characters().
        if (end() - q >= 8) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const uint stops = stopsAmong(chars, quote);
            if (!stops) {
                q += 8;
                continue;
            }
            q += qCountTrailingZeroBits(stops) / 2;
        }
#endif
        const char16_t c = *q;
        if (c == quote)
            break;
        if (c == u'<')
            return fail(q + 1, "Unexpected '<'.");
        if (c == u'&') {
            useScratch();
            scratch->append(QStringView(segment, q - segment));
            ++q;
            const Step s = reference(q, *scratch);
            if (s == Step::Unknown)
                return fail(q + 1, "Entity not declared.");
            if (s != Step::Token)
                return s;
            segment = q;
            continue;
        }
        if (c == u'\t' || c == u'\n') {
            useScratch();
            scratch->append(QStringView(segment, q - segment));
            scratch->append(u' ');
            segment = ++q;
            continue;
        }
        if (isSurrogate(c)) {
            const int run = surrogateRun(q, end());
            if (run < 0)
                return more();
            if (run == 0)
                return fail(q + 1, "Invalid XML character.");
            q += run;
            continue;
        }
        if (!isPlainXmlChar(c))
            return fail(q + 1, "Invalid XML character.");
        ++q;
    }
    if (scratch)
        scratch->append(QStringView(segment, q - segment));
    else
        attribute.valueSize = q - attribute.value;
    p = q + 1;
    return Step::Token;
}

GmlXmlReader::Step GmlXmlReader::reference(const char16_t*& p, QString& out)
{
    const char16_t* q = p;
    if (q == end())
        return more();
    if (*q == u'#') {
        ++q;
        if (q == end())
            return more();
        const bool hex = *q == u'x';
        if (hex)
            ++q;
        // Letters and digits up to ";", read as Qt's reader reads them: by QString's number
        // conversion, which takes a "0x" before hexadecimal digits too.
        const char16_t* digits = q;
        for (;; ++q) {
            if (q == end())
                return more();
            const char16_t c = *q;
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
                break;
        }
        if (*q != u';')
            return fail(q + 1, "Expected ';'.");
        // QString's conversion takes a "0x" before hexadecimal digits, and so Qt's reader; XML
        // takes digits alone.
        const bool onlyDigits = std::all_of(digits, q, [hex](char16_t c) {
            return (c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        });
        bool ok = false;
        const char32_t value = view(digits, q).toUInt(&ok, hex ? 16 : 10);
        ok = ok && onlyDigits;
        const bool valid = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                           (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
        if (!ok || !valid)
            return fail(q + 1, "Invalid character reference.");
        appendCodePoint(out, value);
        p = q + 1;
        return Step::Token;
    }
    const char16_t* name = q;
    while (q < end() && *q != u';' && !isBlank(*q) && *q != u'<' && *q != u'&' && *q != u'"' && *q != u'\'')
        ++q;
    if (q == end())
        return more();
    if (*q != u';' || q == name)
        return fail(q + 1, "Expected ';'.");
    const QStringView entity(name, q - name);
    char16_t c = 0;
    if (entity == u"lt")
        c = u'<';
    else if (entity == u"gt")
        c = u'>';
    else if (entity == u"amp")
        c = u'&';
    else if (entity == u"quot")
        c = u'"';
    else if (entity == u"apos")
        c = u'\'';
    else if (IsXmlQName(entity))
        return Step::Unknown;
    else
        return fail(q + 1, "Expected a name.");
    out += QChar(c);
    p = q + 1;
    return Step::Token;
}

// The element's declarations into scope, its attributes' names into m_attributes; false (and
// the reading failed) when one is illegal or names a prefix not declared, or an attribute
// repeats.
bool GmlXmlReader::bindNamespaces(const char16_t* at)
{
    std::size_t plain = 0;
    const std::size_t before = m_declarations.size();
    const auto refuse = [&](const char* message) {
        m_declarations.resize(before);
        fail(at, message);
        return false;
    };
    for (const RawAttribute& a : m_raws) {
        const QStringView qualified(a.name, a.size);
        const QStringView value = a.scratch < 0 ? QStringView(a.value, a.valueSize) : QStringView(m_values[a.scratch]);
        if (a.colon < 0 && sameText(qualified, kXmlns)) {
            if (value == kXmlnsNamespace || value == kXmlNamespace)
                return refuse("Illegal namespace declaration.");
            m_declarations.push_back({QString(), value.toString()});
            continue;
        }
        if (a.colon == 5 && sameText(qualified.first(5), kXmlns)) {
            const QStringView declared = qualified.sliced(6);
            if (value.isEmpty() || declared == kXmlns || value == kXmlnsNamespace ||
                ((declared == kXml) != (value == kXmlNamespace)))
                return refuse("Illegal namespace declaration.");
            m_declarations.push_back({declared.toString(), value.toString()});
            continue;
        }
        ++plain;
    }
    // One prefix declared twice by a tag is an attribute repeated, which Qt's reader lets pass.
    if (m_declarations.size() - before > 1) {
        m_declared.clear();
        for (std::size_t i = before; i < m_declarations.size(); ++i)
            m_declared.push_back(m_declarations[i].prefix);
        std::sort(m_declared.begin(), m_declared.end());
        if (std::adjacent_find(m_declared.begin(), m_declared.end()) != m_declared.end())
            return refuse("Attribute redefined.");
    }
    m_attributes.resize(plain);
    // A repeat is looked for among the few attributes of a tag one by one, among many by a
    // hash of the names: a tag of a million attributes costs a million looks, not its square.
    const bool hashed = plain > kAttributesComparedInTurn;
    std::size_t mask = 0;
    if (hashed) {
        std::size_t size = 16;
        while (size < 2 * plain)
            size *= 2;
        m_attributeSlots.assign(size, 0);
        mask = size - 1;
    }
    std::size_t n = 0;
    for (const RawAttribute& a : m_raws) {
        const QStringView qualified(a.name, a.size);
        if ((a.colon < 0 && sameText(qualified, kXmlns)) || (a.colon == 5 && sameText(qualified.first(5), kXmlns)))
            continue;
        GmlXmlAttribute& out = m_attributes[n++];
        out.m_qualifiedName = qualified;
        out.m_value = a.scratch < 0 ? QStringView(a.value, a.valueSize) : QStringView(m_values[a.scratch]);
        out.m_namespaceUri = QStringView();
        if (a.colon < 0) {
            out.m_prefix = QStringView();
            out.m_name = qualified;
        } else {
            out.m_prefix = qualified.first(a.colon);
            out.m_name = qualified.sliced(a.colon + 1);
            bool bound = false;
            if (sameText(out.m_prefix, kXml)) {
                out.m_namespaceUri = kXmlNamespace;
                bound = true;
            }
            for (auto it = m_declarations.rbegin(); !bound && it != m_declarations.rend(); ++it) {
                if (sameText(it->prefix, out.m_prefix)) {
                    out.m_namespaceUri = it->uri;
                    bound = true;
                }
            }
            if (!bound)
                return refuse("Namespace prefix not declared.");
        }
        const auto same = [&](const GmlXmlAttribute& other) {
            return sameText(other.m_name, out.m_name) && sameText(other.m_namespaceUri, out.m_namespaceUri);
        };
        if (!hashed) {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                if (same(m_attributes[i]))
                    return refuse("Attribute redefined.");
            }
            continue;
        }
        // A slot holds the upper half of the name's hash above an attribute's place + 1 (a tag
        // held in memory has far fewer than 2^32 of them), 0 is free: only a slot of the same
        // half sends a look to the attribute itself.
        const std::uint64_t hash = qHash(out.m_name, qHash(out.m_namespaceUri));
        const std::uint64_t mark = hash & ~std::uint64_t(0xFFFF'FFFF);
        std::size_t slot = std::size_t(hash) & mask;
        for (; m_attributeSlots[slot] != 0; slot = (slot + 1) & mask) {
            const std::uint64_t held = m_attributeSlots[slot];
            if ((held ^ mark) >> 32 == 0 && same(m_attributes[std::uint32_t(held) - 1]))
                return refuse("Attribute redefined.");
        }
        m_attributeSlots[slot] = mark | std::uint64_t(n);
    }
    return true;
}

const char16_t* GmlXmlReader::afterBlanks(const char16_t* p) const
{
    while (p < end() && isBlank(*p))
        ++p;
    return p;
}

void GmlXmlReader::endInnermost()
{
    const Open& open = m_open.back();
    const QStringView qualified(m_openNames.data() + open.nameStart, open.size);
    m_qualifiedName = qualified;
    m_prefix = open.prefixSize < 0 ? QStringView() : qualified.first(open.prefixSize);
    m_name = open.prefixSize < 0 ? qualified : qualified.sliced(open.prefixSize + 1);
    m_namespaceUri = open.namespaceUri;
    m_popPending = true;
    if (m_open.size() == 1)
        m_where = Where::Epilog;
}

void GmlXmlReader::popElement()
{
    const Open& open = m_open.back();
    m_declarations.resize(open.declarations);
    m_openNames.resize(open.nameStart);
    m_open.pop_back();
}

GmlXmlReader::Step GmlXmlReader::endTag(const char16_t* p)
{
    const char16_t* q = p;
    while (q < end() && !isBlank(*q) && *q != u'>')
        ++q;
    const char16_t* const nameEnd = q;
    q = afterBlanks(q);
    if (q == end())
        return more();
    if (*q != u'>')
        return fail(q + 1, "Expected '>'.");
    ++q;
    const Open& open = m_open.back();
    if (!sameText(QStringView(m_openNames.data() + open.nameStart, open.size), view(p, nameEnd)))
        return fail(q, "Opening and ending tag mismatch.");
    endInnermost();
    return token(QXmlStreamReader::EndElement, q);
}

// Text up to the next markup, as one token however many references it holds.
GmlXmlReader::Step GmlXmlReader::characters(const char16_t* p)
{
    const char16_t* q = p;
    const char16_t* segment = p;
    bool scratch = false;
    bool blank = true;
    // The text up to `at` as a token; the error at `at` comes with the next one, as Qt's reader
    // gives the text before a character it refuses.
    const auto textUpTo = [&](const char16_t* at) {
        if (scratch) {
            m_textScratch.append(QStringView(segment, at - segment));
            m_text = m_textScratch;
        } else {
            m_text = view(p, at);
        }
        m_whitespace = blank;
        return token(QXmlStreamReader::Characters, at);
    };
    const auto refuse = [&](const char16_t* at, const char* message) {
        return at == p ? fail(at + 1, message) : textUpTo(at);
    };
    for (;;) {
        // The run of plain text, the bulk of a file.
        while (q < end()) {
#if defined(__SSE2__)
            // Eight at a time up to the first character that needs a look.
            if (end() - q >= 8) {
                const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
                const uint stops = stopsAmong(chars, u']');
                const uint first = stops ? qCountTrailingZeroBits(stops) : 16; // in bytes
                if (blank) {
                    const uint spaces = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, _mm_set1_epi16(u' '))));
                    blank = (((1u << first) - 1) & ~spaces) == 0;
                }
                q += first / 2;
                if (!stops)
                    continue;
            }
#endif
            const char16_t c = *q;
            if (c >= 0x20 && c <= 0xFFFD) {
                if (c == u'<' || c == u'&' || c == u']' || isSurrogate(c))
                    break;
                blank = blank && c == u' ';
                ++q;
            } else if (c == u'\n' || c == u'\t') {
                ++q;
            } else {
                break;
            }
        }
        if (q == end())
            return more();
        const char16_t c = *q;
        if (c == u'<')
            break;
        if (c == u'&') {
            if (!scratch) {
                m_textScratch.resize(0);
                scratch = true;
            }
            const char16_t* const amp = q;
            m_textScratch.append(QStringView(segment, amp - segment));
            segment = amp;
            ++q;
            const Step s = reference(q, m_textScratch);
            if (s == Step::Unknown)
                return refuse(amp, "Entity not declared.");
            if (s != Step::Token)
                return s;
            blank = false;
            segment = q;
            continue;
        }
        if (isSurrogate(c)) {
            const int run = surrogateRun(q, end());
            if (run < 0)
                return more();
            if (run == 0)
                return refuse(q, "Invalid XML character.");
            blank = false;
            q += run;
            continue;
        }
        if (c == u']') {
            if (end() - q < 3 && !m_eof)
                return Step::More;
            if (end() - q >= 3 && q[1] == u']' && q[2] == u'>')
                return fail(q + 3, "Sequence ']]>' not allowed in content.");
            blank = false;
            ++q;
            continue;
        }
        return refuse(q, "Invalid XML character.");
    }
    return textUpTo(q);
}

GmlXmlReader::Step GmlXmlReader::cdata(const char16_t* p)
{
    const char16_t* q = p;
    for (;;) {
        if (end() - q < 3)
            return more();
        const char16_t c = *q;
        if (c == u']' && q[1] == u']' && q[2] == u'>')
            break;
        const int run = isSurrogate(c) ? surrogateRun(q, end()) : isPlainXmlChar(c);
        if (run == 0)
            return fail(q + 1, "Invalid XML character.");
        q += run;
    }
    m_text = view(p, q);
    m_cdata = true;
    return token(QXmlStreamReader::Characters, q + 3);
}

GmlXmlReader::Step GmlXmlReader::comment(const char16_t* p)
{
    const char16_t* q = p;
    for (;;) {
        if (end() - q < 2)
            return more();
        const char16_t c = *q;
        if (c == u'-' && q[1] == u'-') {
            if (end() - q < 3)
                return more();
            if (q[2] != u'>')
                return fail(q + 3, "Expected '>'.");
            break;
        }
        const int run = isSurrogate(c) ? surrogateRun(q, end()) : isPlainXmlChar(c);
        if (run == 0)
            return fail(q + 1, "Invalid XML character.");
        q += run;
    }
    m_text = view(p, q);
    return token(QXmlStreamReader::Comment, q + 3);
}

GmlXmlReader::Step GmlXmlReader::processingInstruction(const char16_t* p)
{
    // The target as Qt's reader scans a name (as an attribute's); one that data follows must be
    // an XML name as well.
    if (p == end())
        return more();
    const char16_t* q = attributeNameEnd(p, end());
    if (!q)
        return fail(p + 1, "Invalid processing instruction name.");
    if (q == end())
        return more();
    const QStringView target = view(p, q);
    const bool data = isBlank(*q);
    if (!data && *q != u'?')
        return fail(q + 1, "Expected ' ' or '?'.");
    if ((data && !IsXmlNcName(target)) || !isNcName5(p, q - p) || target.compare(u"xml", Qt::CaseInsensitive) == 0)
        return fail(q + 1, "Invalid processing instruction name.");
    const char16_t* const targetEnd = q;
    q = afterBlanks(q);
    for (;;) {
        if (end() - q < 2)
            return more();
        const char16_t c = *q;
        if (c == u'?' && q[1] == u'>')
            break;
        if (q == targetEnd)
            return fail(q + 1, "Expected '?>'.");
        const int run = isSurrogate(c) ? surrogateRun(q, end()) : isPlainXmlChar(c);
        if (run == 0)
            return fail(q + 1, "Invalid XML character.");
        q += run;
    }
    return token(QXmlStreamReader::ProcessingInstruction, q + 2);
}

// GML files and the answers of web services carry no DTD: one is refused, not read by rules of
// our own, which could see another document in it than XML does.
GmlXmlReader::Step GmlXmlReader::doctype(const char16_t* p)
{
    m_pos = offset(p);
    raiseError(LangMsg(QStringLiteral("GmlReadMsgDoctype"),
                       QStringLiteral("plik zawiera deklarację DOCTYPE, której program nie czyta")));
    return Step::Failed;
}

bool GmlXmlReader::chooseDecoder()
{
    m_decoderChosen = true;
    const QByteArrayView first(m_raw);
    const std::optional<QStringConverter::Encoding> detected = QStringConverter::encodingForData(first, u'<');
    const QByteArray declared = declaredEncoding(first);
    if (first.startsWith("\xEF\xBB\xBF") || (detected && *detected != QStringConverter::Utf8)) {
        // The bytes tell it; the declaration must agree (xmlDeclaration).
        m_detected = detected;
        m_decoder = QStringDecoder(*detected);
    } else if (!declared.isEmpty()) {
        m_decoder = QStringDecoder(declared.constData());
        // By the name Qt gives it: "cp1250" and "latin2" are as good as theirs, to xmllint too.
        const DeclarableEncoding* encoding = m_decoder.isValid() ? declarable(m_decoder.name()) : nullptr;
        if (!encoding) {
            fail(nullptr, "Encoding is unsupported.");
            return false;
        }
        m_undefinedBytes = encoding->undefined;
    } else {
        m_decoder = QStringDecoder(QStringConverter::Utf8);
    }
    const bool decoded = appendDecoded(first);
    m_raw.clear();
    if (!decoded)
        fail(nullptr, kUndecodable);
    return decoded;
}

// Whether a declared encoding reads as the one the first bytes told: Qt's reader decodes what
// follows the declaration by the name it gives.
bool GmlXmlReader::agreesWithDetected(QStringView declared) const
{
    if (!m_detected)
        return true;
    const std::optional<QStringConverter::Encoding> named = QStringConverter::encodingForName(declared.toLatin1().constData());
    if (!named)
        return false;
    using E = QStringConverter::Encoding;
    const E bytes = *m_detected;
    return *named == bytes || (*named == E::Utf16 && (bytes == E::Utf16LE || bytes == E::Utf16BE)) ||
           (*named == E::Utf32 && (bytes == E::Utf32LE || bytes == E::Utf32BE));
}

bool GmlXmlReader::appendDecoded(QByteArrayView bytes)
{
    if (!m_undefinedBytes.isEmpty() &&
        std::find_first_of(bytes.begin(), bytes.end(), m_undefinedBytes.begin(), m_undefinedBytes.end()) != bytes.end())
        return false;
    const qsizetype room = m_decoder.requiredSpace(bytes.size());
    if (qsizetype(m_buffer.size()) < m_end + room)
        m_buffer.resize(std::max<std::size_t>(m_end + room, m_buffer.size() + m_buffer.size() / 2));
    char16_t* const from = m_buffer.data() + m_end;
    char16_t* to = reinterpret_cast<char16_t*>(m_decoder.appendToBuffer(reinterpret_cast<QChar*>(from), bytes));
    if (m_decoder.hasError())
        return false;
    // Line ends as XML reads them: CR LF and a lone CR become LF, also across chunks. The text
    // between CRs moves as a run.
    if (from == to)
        return true;
    const char16_t* r = from;
    if (m_lastWasCr && *r == u'\n')
        ++r;
    m_lastWasCr = false;
    char16_t* w = from;
    for (;;) {
        const char16_t* const run = findCr(r, to);
        if (w != r)
            std::copy(r, run, w);
        w += run - r;
        if (run == to)
            break;
        *w++ = u'\n';
        r = run + 1;
        if (r == to) {
            m_lastWasCr = true;
            break;
        }
        if (*r == u'\n')
            ++r;
    }
    m_end = w - m_buffer.data();
    return true;
}

bool GmlXmlReader::fill()
{
    if (hasError())
        return false;
    // What is read already goes; the token begun stays at the front.
    if (m_pos > 0) {
        m_lines += countLineEnds(m_buffer.data() + m_lineMark, m_buffer.data() + m_pos);
        std::copy(m_buffer.begin() + m_pos, m_buffer.begin() + m_end, m_buffer.begin());
        m_end -= m_pos;
        m_pos = 0;
        m_lineMark = 0;
    }
    if (!m_decoderChosen) {
        // The first bytes name the encoding: all of a declaration is read before a choice.
        for (;;) {
            const qsizetype had = m_raw.size();
            m_raw.resize(had + m_chunkSize);
            const qint64 n = m_device.read(m_raw.data() + had, m_chunkSize);
            m_raw.resize(had + std::max<qint64>(0, n));
            if (n <= 0)
                break;
            QByteArrayView first(m_raw);
            if (first.startsWith("\xEF\xBB\xBF"))
                first = first.sliced(3);
            if (first.size() >= 5 && (!first.startsWith("<?xml") || first.contains("?>") ||
                                      m_raw.size() >= kDeclarationBytes))
                break;
        }
        if (m_raw.isEmpty()) {
            m_decoderChosen = true;
            return false;
        }
        return chooseDecoder();
    }
    if (m_undecodable) {
        fail(nullptr, kUndecodable);
        return false;
    }
    // A token longer than a chunk doubles what is read for it, so that reading it again from
    // its start costs no more than its length once more.
    const qsizetype wanted = std::max(m_chunkSize, m_end - m_pos);
    const qsizetype before = m_end;
    qsizetype got = 0;
    while (got < wanted) {
        m_raw.resize(m_chunkSize);
        const qint64 n = m_device.read(m_raw.data(), m_chunkSize);
        if (n <= 0)
            break;
        got += n;
        if (!appendDecoded(QByteArrayView(m_raw.constData(), n))) {
            // As Qt's reader: the chunk that cannot be decoded is not read at all, the tokens
            // before it are.
            m_undecodable = true;
            break;
        }
    }
    if (m_undecodable && m_end == before) {
        fail(nullptr, kUndecodable);
        return false;
    }
    // Bytes read may be part of a character still: nothing to read yet, but no end.
    return got > 0;
}
