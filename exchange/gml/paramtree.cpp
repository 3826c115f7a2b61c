/*
 * Turns a nested parameter string into XML elements. WriteParamTree splits the text at ";" into
 * name=value items and each value at "|" into repeated elements; writeItem and writeItems call
 * each other for values in parentheses, passing the depth on. Only separators outside parentheses
 * split. A value that may hold structural characters goes through ProtectParamValue before it
 * enters such a string, and UnprotectParamValue restores it only after the splitting, when it is
 * handed to the writer.
 */
#include "exchange/gml/paramtree.h"

#include "exchange/gml/gmlxmlwriter.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/idmaterialu.h"

#include <QList>

#include <algorithm>

namespace {

// Far deeper than any schema nests; a hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Private-use stand-ins of the characters that structure a parameter string.
constexpr char16_t kProtectedBase = 0xE000;
constexpr char16_t kStructural[] = {u';', u'|', u'(', u')', u'='};

bool isStructural(QChar c)
{
    for (const char16_t s : kStructural) {
        if (c == s)
            return true;
    }
    return false;
}

// The pieces of s between the separators that lie outside parentheses.
QList<QStringView> splitTopLevel(QStringView s, QChar separator)
{
    QList<QStringView> pieces;
    // Depth does not go below 0, so a stray ")" does not hide later separators: "a);b" still gives
    // "a)" and "b". The pieces are views, valid only while the text behind s lives.
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = std::max(0, depth - 1);
        else if (c == separator && depth == 0) {
            pieces.append(s.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest is added even if empty, so an empty value is still one piece and "name=" reaches
    // the writer once.
    pieces.append(s.mid(start));
    return pieces;
}

qsizetype findTopLevel(QStringView s, QChar c)
{
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'(')
            ++depth;
        else if (s[i] == u')')
            depth = std::max(0, depth - 1);
        else if (s[i] == c && depth == 0)
            return i;
    }
    return -1;
}

void writeItems(GmlXmlWriter& xml, QStringView params, const QString& defaultNs, int btVersion,
                int depth);

void writeItem(GmlXmlWriter& xml, QStringView item, const QString& defaultNs, int btVersion,
               int depth)
{
    // An "=" inside the attribute parentheses is skipped: in gml:Curve(gml:id="a")=(...) the name
    // part is gml:Curve(gml:id="a"). An item without a top-level "=", such as "$geom", writes
    // nothing.
    const qsizetype eq = findTopLevel(item, u'=');
    if (eq < 0)
        return;
    const QStringView given = item.left(eq).trimmed();
    const QStringView value = item.mid(eq + 1);
    if (given.isEmpty())
        return;
    const qsizetype colon = given.indexOf(u':');
    const qsizetype paren = given.indexOf(u'(');
    QString name;
    // A colon behind the first parenthesis belongs to an attribute: in pos(gml:id="a") the
    // parenthesis is at 3 and the colon at 7, so pos still gets the default namespace.
    if (!defaultNs.isEmpty() && (colon < 0 || (paren >= 0 && paren < colon))) {
        name.reserve(defaultNs.size() + 1 + given.size());
        name += defaultNs;
        name += u':';
    }
    name += given;
    QString attributeText;
    if (const qsizetype open = name.indexOf(u'('); open >= 0) {
        const qsizetype end = name.endsWith(u')') ? name.size() - 1 : name.size();
        attributeText = name.mid(open + 1, end - open - 1).trimmed();
        name.truncate(open);
    }
    const QStringView localName = QStringView(name).mid(name.indexOf(u':') + 1);
    // Borrows the buffer of name, so name must not change while local is in use.
    const QString local = QString::fromRawData(localName.data(), localName.size());
    const GmlXmlWriter::Attributes parsed = ParseXmlAttributes(attributeText);
    const bool link = IsLinkAttribute(local);
    const bool owned = IsOwnedLinkAttribute(local);
    const bool material = btVersion >= 2 && name.indexOf(QLatin1String(":idMaterialu")) > 0;

    for (const QStringView piece : splitTopLevel(value, u'|')) {
        QString v = piece.toString();
        if (material)
            v = FormatIdMaterialu(v);
        GmlXmlWriter::Attributes attributes = parsed;
        // A link replaces the attributes given in parentheses, and clearing v leaves the element
        // without text.
        if (!v.isEmpty() && link) {
            if (btVersion == 1)
                v.prepend(u'#');
            attributes = {{QStringLiteral("xlink:href"), UnprotectParamValue(v)},
                          {QStringLiteral("xlink:type"), QStringLiteral("simple")},
                          {QStringLiteral("owns"), owned ? QStringLiteral("true") : QStringLiteral("false")}};
            v.clear();
        }
        // A protected "(" is a different character here, so such a value is written as text. At
        // depth 64 a nested value is also written as text instead of being descended into.
        if (v.startsWith(u'(') && depth < kMaxDepth) {
            if (!xml.startElement(name, attributes)) {
                xml.endElement(); // the refusal is kept; nothing of the element is written
                return;
            }
            const qsizetype end = v.endsWith(u')') ? v.size() - 1 : v.size();
            // For "(a=1)" end is 4 and mid(1, 3) gives "a=1"; without a closing parenthesis
            // everything after the first character is taken.
            writeItems(xml, QStringView(v).mid(1, end - 1), defaultNs, btVersion, depth + 1);
            xml.endElement();
        } else if (!xml.textElement(name, UnprotectParamValue(v), attributes)) {
            return;
        }
    }
}

void writeItems(GmlXmlWriter& xml, QStringView params, const QString& defaultNs, int btVersion,
                int depth)
{
    for (const QStringView item : splitTopLevel(params, u';'))
        writeItem(xml, item, defaultNs, btVersion, depth);
}

// Where the item "$geom" begins, and where the item after it does; -1 when there is none.
std::pair<qsizetype, qsizetype> geometryItem(const QString& attrs)
{
    const QLatin1String mark("$geom");
    int depth = 0;
    for (qsizetype i = 0; i < attrs.size(); ++i) {
        const QChar c = attrs[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = std::max(0, depth - 1);
        // The mark counts only at the start of an item outside parentheses; the tests after it
        // pass over longer names such as "$geometry".
        if (depth != 0 || (i > 0 && attrs[i - 1] != u';') || !QStringView(attrs).mid(i).startsWith(mark))
            continue;
        const qsizetype end = i + mark.size();
        if (end == attrs.size())
            return {i, end};
        // In "a=1;$geom;b=2" this gives {4, 10}, so the part before is "a=1;" and the part after
        // "b=2".
        if (attrs[end] == u';')
            return {i, end + 1};
    }
    return {-1, -1};
}

} // namespace

void WriteParamTree(GmlXmlWriter& xml, const QString& params, const QString& defaultNs,
                    int btVersion)
{
    writeItems(xml, params, defaultNs, btVersion, 0);
}

QString ParamsBeforeGeometry(const QString& attrs)
{
    const auto [start, next] = geometryItem(attrs);
    return start < 0 ? attrs : attrs.left(start);
}

QString ParamsAfterGeometry(const QString& attrs)
{
    const auto [start, next] = geometryItem(attrs);
    // Without "$geom" all items count as before the geometry, so writing both parts still writes
    // each item once.
    return start < 0 ? QString() : attrs.mid(next);
}

QString ProtectParamValue(const QString& value)
{
    QString out = value;
    for (QChar& c : out) {
        // The character moves up by 0xE000: ";" (0x3B) becomes 0xE03B, which the splitting
        // functions here do not recognise.
        if (isStructural(c))
            c = QChar(char16_t(kProtectedBase + c.unicode()));
    }
    return out;
}

QString UnprotectParamValue(const QString& value)
{
    const bool protectedChars = std::any_of(value.begin(), value.end(), [](QChar c) {
        return c.unicode() >= kProtectedBase && c.unicode() < kProtectedBase + 0x80;
    });
    if (!protectedChars)
        return value;
    QString out = value;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Only characters that ProtectParamValue produces are shifted back; other private-use
        // characters in the range stay.
        if (u >= kProtectedBase && u < kProtectedBase + 0x80 && isStructural(QChar(char16_t(u - kProtectedBase))))
            c = QChar(char16_t(u - kProtectedBase));
    }
    return out;
}

QList<QPair<QString, QString>> ParseXmlAttributes(const QString& text)
{
    QList<QPair<QString, QString>> attributes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < n && text[i] != u'=' && !text[i].isSpace())
            ++i;
        const QString name = text.mid(nameStart, i - nameStart);
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n || text[i] != u'=') {
            // No value: skip to the next blank.
            while (i < n && !text[i].isSpace())
                ++i;
            continue;
        }
        ++i;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && (text[i] == u'\'' || text[i] == u'"')) {
            const QChar quote = text[i++];
            const qsizetype close = text.indexOf(quote, i);
            // An unclosed quote ends the parsing; pairs read before it are kept.
            if (close < 0)
                break;
            value = text.mid(i, close - i);
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (i < n && !text[i].isSpace())
                ++i;
            value = text.mid(start, i - start);
        }
        // A pair whose name IsQName refuses is dropped and parsing goes on behind its value.
        // Values are already restored here, so callers need not do it again.
        if (GmlXmlWriter::IsQName(name))
            attributes.append({name, UnprotectParamValue(value)});
    }
    return attributes;
}
