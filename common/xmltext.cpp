/*
 * Escapes and unescapes XML text and turns an XML fragment into a parameter string without
 * building a tree. The conversion first cleans the fragment, then indexes its closing tags, then
 * reads one element after another and writes it out at once. Names and contents are views into the
 * cleaned text, so that text must stay unchanged and alive until the conversion ends. Open levels
 * are kept in a vector in place of recursion, so deep nesting does not use up the call stack.
 */
#include "common/xmltext.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Line breaks go; outside tags tabs go, and so does a run of blanks that only separates tags.
QString cleanFragment(const QString& xml)
{
    // Tabs and line breaks have to go first: the second pass looks for runs of blanks only, and a
    // tab between them would split an indentation.
    QString out;
    out.reserve(xml.size());
    bool inTag = false;
    for (const QChar c : xml) {
        if (c == u'\r' || c == u'\n')
            continue;
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (c == u'\t' && !inTag)
            continue;
        out += c;
    }
    QString result;
    result.reserve(out.size());
    inTag = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        // Only blanks at the start or right after ">" are looked at, and they go only when "<" or
        // the end follows: "<a>  <b>" becomes "<a><b>", while "<a>  x" keeps both blanks.
        if (!inTag && c == u' ' && (result.isEmpty() || result.back() == u'>')) {
            qsizetype end = i;
            while (end < out.size() && out[end] == u' ')
                ++end;
            if (end == out.size() || out[end] == u'<') {
                i = end - 1;
                continue;
            }
        }
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        result += c;
    }
    return result;
}

QString withoutNamespaceDeclarations(QString attributes)
{
    // Each declaration goes together with the blank after it, so xmlns:x="u" a="1" leaves a="1".
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = attributes.indexOf(QLatin1String("xmlns:"), from);
        if (at < 0)
            break;
        if (at > 0 && !isBlankOrTab(attributes[at - 1])) {
            from = at + 1;
            continue;
        }
        qsizetype end = attributes.indexOf(u' ', at);
        end = end < 0 ? attributes.size() : end + 1;
        attributes.remove(at, end - at);
        from = at;
    }
    return attributes.trimmed();
}

struct Element
{
    QStringView name;
    QString attributes;
    QStringView content;
    QStringView rest;
};

// Where each closing tag "</name>" of a text stands, so that finding the first one of a name
// after a place costs no scan of the text: one pass builds it, and deep or unclosed nesting
// stays linear. Names are told apart by a polynomial hash over prefix sums, checked on use.
class ClosingTags
{
public:
    // The text is not copied, so it has to outlive the index. m_prefix[i] is the hash of the first
    // i characters and m_powers[i] the base to the power i, both modulo kModulus; together they
    // give the hash of any stretch without reading it again.
    explicit ClosingTags(QStringView text)
        : m_text(text)
        , m_prefix(std::size_t(text.size()) + 1, 0)
        , m_powers(std::size_t(text.size()) + 1, 1)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            m_prefix[i + 1] = add(mul(m_prefix[i], kBase), text[i].unicode() + 1);
            m_powers[i + 1] = mul(m_powers[i], kBase);
        }
        qsizetype nextClose = -1; // the first ">" at or after the place
        std::vector<qsizetype> closeAt(std::size_t(text.size()) + 1, -1);
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (text[i] == u'>')
                nextClose = i;
            closeAt[i] = nextClose;
        }
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'<' || text[i + 1] != u'/')
                continue;
            const qsizetype end = closeAt[i + 2 <= text.size() ? i + 2 : text.size()];
            if (end < 0)
                continue;
            // Places are added from left to right, so each list is sorted, as the binary search in
            // find() needs.
            m_byName[key(i + 2, end - i - 2)].push_back(i);
        }
    }

    // The first "</name>" standing wholly inside [from, to); -1 when none.
    qsizetype find(QStringView name, qsizetype from, qsizetype to) const
    {
        std::uint64_t h = 0;
        for (const QChar c : name)
            h = add(mul(h, kBase), c.unicode() + 1);
        const auto found = m_byName.find(Key{std::uint64_t(name.size()), h});
        if (found == m_byName.end())
            return -1;
        const std::vector<qsizetype>& places = found->second;
        for (auto it = std::lower_bound(places.begin(), places.end(), from); it != places.end();
             ++it) {
            // The 3 counts "</" and ">": "</ab>" at 10 ends before 15, so it fits when `to` is at
            // least 15. Later places lie further right and cannot fit either.
            if (*it + name.size() + 3 > to)
                return -1;
            // Different names may share a key, so the characters decide.
            if (m_text.mid(*it + 2, name.size()) == name)
                return *it;
        }
        return -1;
    }

private:
    static constexpr std::uint64_t kModulus = (std::uint64_t(1) << 61) - 1;
    static constexpr std::uint64_t kBase = 1'000'003;

    struct Key
    {
        std::uint64_t length;
        std::uint64_t hash;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& k) const { return std::size_t(k.hash ^ (k.length << 32)); }
    };

    static std::uint64_t mul(std::uint64_t a, std::uint64_t b)
    {
        // The 128-bit product is folded: 2^61 leaves the remainder 1, so the high part is simply
        // added to the low one. For factors below the modulus the sum stays under twice the
        // modulus, and one subtraction is enough.
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        const std::uint64_t low = std::uint64_t(product & kModulus);
        const std::uint64_t high = std::uint64_t(product >> 61);
        const std::uint64_t sum = low + high;
        return sum >= kModulus ? sum - kModulus : sum;
    }
    static std::uint64_t add(std::uint64_t a, std::uint64_t b)
    {
        const std::uint64_t sum = a + b;
        return sum >= kModulus ? sum - kModulus : sum;
    }
    Key key(qsizetype start, qsizetype length) const
    {
        // Takes what stands before the stretch out of the prefix hash, after shifting it by the
        // stretch's length. kModulus - before stands for minus `before` and keeps the unsigned
        // values from wrapping.
        const std::uint64_t whole = m_prefix[std::size_t(start + length)];
        const std::uint64_t before = mul(m_prefix[std::size_t(start)], m_powers[std::size_t(length)]);
        return {std::uint64_t(length), add(whole, kModulus - before)};
    }

    QStringView m_text;
    std::vector<std::uint64_t> m_prefix;
    std::vector<std::uint64_t> m_powers;
    std::unordered_map<Key, std::vector<qsizetype>, KeyHash> m_byName;
};

// The first element of a fragment, its first character taken as "<". `text` lies inside the
// text the closing tags were found in.
Element readElement(QStringView text, QStringView whole, const ClosingTags& closing)
{
    Element e;
    qsizetype i = 1;
    const qsizetype nameStart = std::min(i, text.size());
    while (i < text.size() && text[i] != u' ' && text[i] != u'>' && !text.mid(i).startsWith(u"/>"))
        ++i;
    e.name = text.mid(nameStart, i - nameStart);
    if (i < text.size() && text[i] == u' ') {
        const qsizetype attrStart = ++i;
        while (i < text.size() && text[i] != u'>' && !text.mid(i).startsWith(u"/>"))
            ++i;
        e.attributes = withoutNamespaceDeclarations(text.mid(attrStart, i - attrStart).toString());
    }
    if (text.mid(i).startsWith(u"/>")) {
        e.rest = text.mid(i + 2);
        return e;
    }
    const QStringView remainder = text.mid(std::min(i + 1, text.size()));
    // Turns the position into an index of `whole`, in which the places are counted; both views
    // must share one buffer.
    const qsizetype offset = remainder.data() - whole.data();
    // The search ends with the enclosing content: in "<a><b></a></b>" the content of a is "<b>",
    // and b finds no closing tag there, so it takes what is left of that content, here nothing.
    const qsizetype close = closing.find(e.name, offset, offset + remainder.size());
    if (close < 0) {
        e.content = remainder;
        return e;
    }
    e.content = remainder.left(close - offset);
    e.rest = remainder.mid(close - offset + e.name.size() + 3);
    return e;
}

QString textValue(QStringView content)
{
    // Unescaping comes first: replacing ";" before it would turn "&amp;" into "&amp,", and a ";"
    // written as "&#59;" would slip through as a separator.
    return XmlTextToParamValue(XmlUnescape(content.toString()));
}

// A numeric reference's code point; 0 when the digits are no valid character.
char32_t referenceCodePoint(QStringView digits)
{
    bool ok = false;
    const bool hex = digits.startsWith(u'x') || digits.startsWith(u'X');
    const uint code = hex ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return char32_t(code);
}

} // namespace

QString XmlTextToParamValue(const QString& text)
{
    QString value = text;
    value.replace(u';', u',');
    value.replace(u'|', u',');
    return value;
}

const char* XmlReferenceFor(char16_t c, bool inAttribute)
{
    switch (c) {
    case u'"': return "&quot;";
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'\t': return inAttribute ? "&#9;" : nullptr;
    case u'\n': return inAttribute ? "&#10;" : nullptr;
    case u'\r': return inAttribute ? "&#13;" : nullptr;
    default: return nullptr;
    }
}

QString XmlEscape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (const char* reference = XmlReferenceFor(c.unicode(), false))
            out += QLatin1String(reference);
        else
            out += c;
    }
    return out;
}

QString XmlUnescape(const QString& s)
{
    static const struct
    {
        QLatin1String entity;
        QChar character;
    } kNamed[] = {
        {QLatin1String("&amp;"), u'&'},
        {QLatin1String("&quot;"), u'"'},
        {QLatin1String("&nbsp;"), u' '},
    };
    QString out;
    out.reserve(s.size());
    const QStringView view(s);
    // Decoded characters go straight to the output and are not read again, so "&amp;lt;" gives
    // "&lt;" and not "<".
    for (qsizetype i = 0; i < s.size();) {
        if (s[i] != u'&') {
            out += s[i++];
            continue;
        }
        const QStringView at = view.mid(i);
        bool decoded = false;
        for (const auto& named : kNamed) {
            if (at.startsWith(named.entity)) {
                out += named.character;
                i += named.entity.size();
                decoded = true;
                break;
            }
        }
        if (decoded)
            continue;
        const qsizetype semicolon = s.indexOf(u';', i);
        if (semicolon > 0 && (at.startsWith(u"&lt") || at.startsWith(u"&gt"))) {
            out += at[1] == u'l' ? u'<' : u'>';
            i = semicolon + 1;
            continue;
        }
        if (semicolon > 0 && at.startsWith(u"&#")) {
            // For "&#65;" at 0 the semicolon is at 4, so the two characters "65" are passed on. A
            // result of 0 falls through, and the "&" is copied like any other character.
            if (const char32_t code = referenceCodePoint(view.mid(i + 2, semicolon - i - 2))) {
                out += QString::fromUcs4(&code, 1);
                i = semicolon + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

QString XmlToParamStr(const QString& xml)
{
    const QString text = cleanFragment(xml);
    if (text.isEmpty())
        return QString();
    QString out;
    const QStringView whole(text);
    const ClosingTags closing(whole);
    // The siblings still to convert at each open level of children.
    std::vector<QStringView> pending;
    QStringView current(text);
    for (;;) {
        const Element e = readElement(current, whole, closing);
        out += e.name.toString();
        if (!e.attributes.isEmpty())
            out += u'(' + e.attributes + u')';
        out += u'=';
        // Only a "<" as the first character means children; a content that begins with text is
        // written as one value, inner tags included.
        if (e.content.startsWith(u'<')) {
            out += u'(';
            pending.push_back(e.rest);
            current = e.content;
            continue;
        }
        out += textValue(e.content);
        QStringView rest = e.rest;
        // An empty rest ends a level: its parenthesis is closed and the parent's siblings are
        // taken up. Several levels can end at once, as after c in <a><b><c/></b></a>, which gives
        // a=(b=(c=)).
        while (rest.isEmpty() && !pending.empty()) {
            out += u')';
            rest = pending.back();
            pending.pop_back();
        }
        if (rest.isEmpty())
            return out;
        out += u';';
        current = rest;
    }
}
