#include "cadbridge/commands/escaping.h"

#include "platform/codepage.h"

namespace {

bool holdsAny(const QString& text, QStringView characters)
{
    for (const QChar c : text)
        if (characters.contains(c))
            return true;
    return false;
}

} // namespace

QString vkLispString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case 27: out += QLatin1String("\\e"); break;
        default:
            if (c.unicode() < 32)
                out += u'\\' + QStringLiteral("%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString vkBasicString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"')
            out += QLatin1String("\"\"");
        else if (c.unicode() < 32)
            out += QStringLiteral("\" & Chr$(%1) & \"").arg(c.unicode());
        else
            out += c;
    }
    out += u'"';
    return out;
}

std::optional<QString> vkKeyinArgument(const QString& text)
{
    if (holdsAny(text, u";\r\n") || !platform::fitsCp1250(text))
        return std::nullopt;
    return text;
}

std::optional<QString> vkKeyinQuotedText(const QString& text)
{
    if (text.contains(u'"') || !vkKeyinArgument(text))
        return std::nullopt;
    return u'"' + text + u'"';
}

std::optional<QString> vkKeyinPath(const QString& path)
{
    if (holdsAny(path, u"\";\r\n"))
        return std::nullopt;
    return u'"' + path + u'"';
}

bool vkIsPlainCommandLineText(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() == 127 || c == u'"')
            return false;
    static constexpr QStringView syntax = u"(!'^";
    return text.isEmpty() || !syntax.contains(text.front());
}

std::optional<QString> vkCommandLineName(const QString& name)
{
    if (holdsAny(name, u" "))
        return vkCommandLineQuoted(name);
    return vkIsPlainCommandLineText(name) ? std::optional(name) : std::nullopt;
}

std::optional<QString> vkCommandLineQuoted(const QString& text)
{
    if (!vkIsPlainCommandLineText(text))
        return std::nullopt;
    return u'"' + text + u'"';
}

std::optional<QString> vkCommandLineText(const QString& text)
{
    return vkIsPlainCommandLineText(text) ? std::optional(text) : std::nullopt;
}

QString vkWildcardLiteral(const QString& name)
{
    static const QString special = QStringLiteral("#@.*?~[],`");
    QString literal;
    literal.reserve(name.size());
    for (const QChar c : name) {
        if (special.contains(c))
            literal += u'`';
        literal += c;
    }
    return literal;
}
