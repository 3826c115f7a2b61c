/*
 * Makes outside text fit for LISP, BASIC, key-ins and command lines, in two ways. The literal
 * builders rewrite awkward characters and always give a result, while the checkers hand the text
 * back unchanged or in quotes, or give nothing. The refusal functions hold most of the checkers'
 * rules and answer with a reason. An empty reason means accepted, so a rule changed there changes
 * the checkers built on it. No state is kept between calls.
 */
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
            // Three octal digits, padded with zeros, keep a digit that follows out of the code:
            // character 1 before "2" becomes \0012.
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

namespace {

// What no key-in carries, wherever the text stands in it.
QString keyinCharactersRefusal(const QString& text)
{
    if (text.contains(u';'))
        return QStringLiteral("średnik zaczyna w MicroStation następne polecenie");
    if (holdsAny(text, u"\r\n"))
        return QStringLiteral("koniec wiersza kończy polecenie MicroStation");
    return vkCodePageRefusal(text);
}

} // namespace

QString vkKeyinRefusal(const QString& text)
{
    // Only the parity counts: "a" in its quotes has two and passes, while 5" has one and is
    // refused.
    if (text.count(u'"') % 2 != 0)
        return QStringLiteral("cudzysłów bez pary wciągnąłby do tekstu resztę polecenia MicroStation");
    return keyinCharactersRefusal(text);
}

std::optional<QString> vkKeyinTail(const QString& text)
{
    // Skips the parity test of vkKeyinRefusal, so 5" is accepted here.
    if (!keyinCharactersRefusal(text).isEmpty())
        return std::nullopt;
    return text;
}

QString vkCodePageRefusal(const QString& text)
{
    if (platform::fitsCp1250(text))
        return QString();
    // The whole text has failed by now; going character by character only finds the one to name in
    // the reason.
    for (const QChar c : text)
        if (!platform::fitsCp1250(QString(c)))
            return QStringLiteral("znaku „%1” nie ma w stronie kodowej 1250, w której polecenia "
                                  "idą do CAD")
                .arg(c);
    return QStringLiteral("tekst ma znak spoza strony kodowej 1250, w której polecenia idą do CAD");
}

std::optional<QString> vkKeyinArgument(const QString& text)
{
    if (!vkKeyinRefusal(text).isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> vkKeyinQuotedText(const QString& text)
{
    // Paired quotes, which vkKeyinArgument lets through, are refused too, as the first would close
    // the quotes added below.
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

QString vkCommandLineRefusal(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("znak sterujący przerwałby polecenie w wierszu poleceń");
        if (c == u'"')
            return QStringLiteral("cudzysłów kończy w wierszu poleceń odpowiedź");
    }
    // Must stay before front(), which needs a non-empty string; an empty answer is accepted.
    if (text.isEmpty())
        return QString();
    // Only the first character matters here: "(a" is refused, "a(b" passes.
    switch (text.front().unicode()) {
    case '(': return QStringLiteral("tekst od „(” wiersz poleceń wykonałby jako wyrażenie LISP");
    case '!': return QStringLiteral("tekst od „!” wiersz poleceń odczytałby jako zmienną LISP");
    case '\'': return QStringLiteral("tekst od „'” wiersz poleceń wykonałby jako polecenie przezroczyste");
    case '^': return QStringLiteral("tekst od „^” wiersz poleceń odczytałby jako klawisz sterujący");
    default: return QString();
    }
}

bool vkIsPlainCommandLineText(const QString& text)
{
    return vkCommandLineRefusal(text).isEmpty();
}

std::optional<QString> vkCommandLineName(const QString& name)
{
    // Quotes do not lift the other rules: "My layer" comes back quoted, but "(my layer" is still
    // refused.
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
    // An empty text gives an optional holding an empty string, so test the optional and not the
    // string.
    return vkIsPlainCommandLineText(text) ? std::optional(text) : std::nullopt;
}

QString vkWildcardLiteral(const QString& name)
{
    static const QString special = QStringLiteral("#@.*?~[],`");
    QString literal;
    literal.reserve(name.size());
    for (const QChar c : name) {
        // The backquote is in the set as well, so one in the name is matched literally: A*1
        // becomes A`*1.
        if (special.contains(c))
            literal += u'`';
        literal += c;
    }
    return literal;
}
