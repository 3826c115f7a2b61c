#include "common/xmltext.h"

#include <vector>

namespace {

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Line breaks go; outside tags tabs go, and so does a run of blanks that only separates tags.
QString cleanFragment(const QString& xml)
{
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

// The first element of a fragment, its first character taken as "<".
Element readElement(QStringView text)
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
    const QString closing = QStringLiteral("</") + e.name.toString() + u'>';
    const qsizetype close = remainder.indexOf(closing);
    if (close < 0) {
        e.content = remainder;
        return e;
    }
    e.content = remainder.left(close);
    e.rest = remainder.mid(close + closing.size());
    return e;
}

QString textValue(QStringView content)
{
    QString value = XmlUnescape(content.toString());
    value.replace(u';', u',');
    value.replace(u'|', u',');
    return value;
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

QString XmlEscape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("&quot;"); break;
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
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
    // The siblings still to convert at each open level of children.
    std::vector<QStringView> pending;
    QStringView current(text);
    for (;;) {
        const Element e = readElement(current);
        out += e.name.toString();
        if (!e.attributes.isEmpty())
            out += u'(' + e.attributes + u')';
        out += u'=';
        if (e.content.startsWith(u'<')) {
            out += u'(';
            pending.push_back(e.rest);
            current = e.content;
            continue;
        }
        out += textValue(e.content);
        QStringView rest = e.rest;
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
