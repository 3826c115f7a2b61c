/*
 * Turns macro text into tokens in a single pass from left to right. tokenize builds a Lexer, whose
 * run picks a scanner by the character at the shared position; each scanner moves that position
 * past what it took and adds at most one token through push. Line ends become tokens too, one
 * after each logical line that gave any, and an end-of-text token closes the list. Input that fits
 * no rule throws an untrappable syntax error with its line number.
 */
#include "cadhost/basic/basiclexer.h"

#include "cadhost/basic/basicerror.h"

namespace cadhost::basic {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Serves for one run only, since run moves the token list out. It refers to the source text
// without copying it, so that text must outlive the Lexer.
class Lexer
{
public:
    explicit Lexer(const QString& source)
        : m_s(source)
    {
    }

    // The order of the tests matters: a continuation "_" would otherwise start a name, ".5" would
    // begin with the symbol "." and "&H1F" with the symbol "&".
    std::vector<Token> run()
    {
        while (m_i < m_s.size()) {
            const QChar c = m_s[m_i];
            if (c == QLatin1Char('\n')) {
                // Comes before the line count goes up, so that the end-of-line token carries the
                // number of the line it closes.
                endLine();
                ++m_i;
                ++m_line;
            } else if (c == QLatin1Char('\r') || c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                ++m_i;
            } else if (c == QLatin1Char('\'')) {
                skipToLineEnd();
            } else if (c == QLatin1Char('_') && continuation()) {
                // Steps over the line break without calling endLine, so no token parts the two
                // lines and m_lineStart stays as it was. The line count still goes up, which keeps
                // the lines of later tokens and errors right.
                skipToLineEnd();
                ++m_i;
                ++m_line;
            } else if (c == QLatin1Char('"')) {
                text();
            } else if (c.isDigit() || (c == QLatin1Char('.') && m_i + 1 < m_s.size() &&
                                       m_s[m_i + 1].isDigit())) {
                number();
            } else if (c == QLatin1Char('&') && m_i + 1 < m_s.size() &&
                       (m_s[m_i + 1].toUpper() == QLatin1Char('H') ||
                        m_s[m_i + 1].toUpper() == QLatin1Char('O'))) {
                radixNumber();
            } else if (isNameStart(c)) {
                name();
            } else {
                symbol();
            }
        }
        // Closes a last line that has no line break; after one that has, it adds nothing.
        endLine();
        Token end;
        end.kind = Token::Kind::EndOfText;
        end.line = m_line;
        m_tokens.push_back(end);
        return std::move(m_tokens);
    }

private:
    void push(Token t)
    {
        t.line = m_line;
        t.firstOnLine = m_lineStart;
        m_lineStart = false;
        m_tokens.push_back(std::move(t));
    }

    void endLine()
    {
        // Blank and comment-only lines add nothing, so the list never starts with an end-of-line
        // token nor holds two in a row.
        if (!m_tokens.empty() && m_tokens.back().kind != Token::Kind::EndOfLine) {
            Token t;
            t.kind = Token::Kind::EndOfLine;
            t.line = m_line;
            m_tokens.push_back(t);
        }
        m_lineStart = true;
    }

    void skipToLineEnd()
    {
        while (m_i < m_s.size() && m_s[m_i] != QLatin1Char('\n')) {
            ++m_i;
        }
    }

    // "_" after a blank with nothing but blanks to the line's end.
    bool continuation() const
    {
        if (m_i == 0 || (m_s[m_i - 1] != QLatin1Char(' ') && m_s[m_i - 1] != QLatin1Char('\t'))) {
            return false;
        }
        for (qsizetype j = m_i + 1; j < m_s.size() && m_s[j] != QLatin1Char('\n'); ++j) {
            if (m_s[j] != QLatin1Char(' ') && m_s[j] != QLatin1Char('\t') &&
                m_s[j] != QLatin1Char('\r')) {
                return false;
            }
        }
        return true;
    }

    void text()
    {
        QString value;
        ++m_i;
        for (;;) {
            if (m_i >= m_s.size() || m_s[m_i] == QLatin1Char('\n')) {
                throw BasicError::syntax(m_line, QStringLiteral("Niezakończony tekst"));
            }
            if (m_s[m_i] == QLatin1Char('"')) {
                // Two quotes in a row stand for one inside the text: "a""b" gives a"b.
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('"')) {
                    value += QLatin1Char('"');
                    m_i += 2;
                    continue;
                }
                ++m_i;
                break;
            }
            value += m_s[m_i++];
        }
        Token t;
        t.kind = Token::Kind::Text;
        t.text = value;
        push(std::move(t));
    }

    void number()
    {
        const qsizetype start = m_i;
        bool real = false;
        while (m_i < m_s.size() && m_s[m_i].isDigit()) {
            ++m_i;
        }
        if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('.')) {
            real = true;
            ++m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit()) {
                ++m_i;
            }
        }
        if (m_i < m_s.size() && (m_s[m_i].toUpper() == QLatin1Char('E') ||
                                 m_s[m_i].toUpper() == QLatin1Char('D'))) {
            // The exponent is taken only when a digit follows, with or without a sign: 1E+3 is
            // read whole, while 1E stops after the 1 and leaves the E for the next token.
            qsizetype j = m_i + 1;
            if (j < m_s.size() && (m_s[j] == QLatin1Char('+') || m_s[j] == QLatin1Char('-'))) {
                ++j;
            }
            if (j < m_s.size() && m_s[j].isDigit()) {
                real = true;
                m_i = j;
                while (m_i < m_s.size() && m_s[m_i].isDigit()) {
                    ++m_i;
                }
            }
        }
        QString digits = m_s.mid(start, m_i - start);
        digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
        QChar suffix;
        if (m_i < m_s.size() && QStringLiteral("%&!#").contains(m_s[m_i])) {
            suffix = m_s[m_i++];
        }
        bool ok = false;
        const double d = digits.toDouble(&ok);
        if (!ok) {
            throw BasicError::syntax(m_line, QStringLiteral("Nieprawidłowa liczba %1").arg(digits));
        }
        Token t;
        t.kind = Token::Kind::Number;
        t.text = digits;
        try {
            // A point, an exponent, "!" or "#" makes a real. Otherwise suffix and size decide:
            // 32767 becomes an Integer, 32768 and 5& become a Long, and 3000000000 a real, since
            // it exceeds 2147483647.
            if (suffix == QLatin1Char('!') || suffix == QLatin1Char('#') || real) {
                t.number = Value::real(d);
            } else if (suffix == QLatin1Char('%') || (suffix.isNull() && d <= 32767)) {
                if (d > 32767.0) // no integer: the conversion itself would overflow
                    throw BasicError::syntax(m_line, QStringLiteral("Przepełnienie: %1").arg(digits));
                t.number = Value::integer(static_cast<qint64>(d));
            } else if (d <= 2147483647.0) {
                t.number = Value::longValue(static_cast<qint64>(d));
            } else {
                t.number = Value::real(d);
            }
        } catch (const BasicError&) {
            // A BasicError raised while the value is built leaves as a syntax error with this
            // line, so no On Error handler gets it.
            throw BasicError::syntax(m_line, QStringLiteral("Przepełnienie: %1").arg(digits));
        }
        push(std::move(t));
    }

    void radixNumber()
    {
        const int base = m_s[m_i + 1].toUpper() == QLatin1Char('H') ? 16 : 8;
        m_i += 2;
        const qsizetype start = m_i;
        while (m_i < m_s.size() && m_s[m_i].isLetterOrNumber() && m_i - start < 16) {
            ++m_i;
        }
        if (m_i < m_s.size() && (m_s[m_i] == QLatin1Char('&') || m_s[m_i] == QLatin1Char('%'))) {
            ++m_i;
        }
        bool ok = false;
        const QString digits = m_s.mid(start, m_i - start).remove(QLatin1Char('&')).remove(
            QLatin1Char('%'));
        const quint64 n = digits.toULongLong(&ok, base);
        // More than 32 bits are refused. From &H10000 up the bits are read as a signed Long, so
        // &H10000 is 65536 and &HFFFFFFFF is -1.
        if (!ok || n > 0xFFFFFFFFu) {
            throw BasicError::syntax(m_line, QStringLiteral("Nieprawidłowa liczba %1").arg(digits));
        }
        Token t;
        t.kind = Token::Kind::Number;
        t.text = digits;
        // "&HFFFF" is -1 as an Integer, as in the language
        t.number = n <= 0xFFFF ? Value::integer(static_cast<qint16>(n))
                               : Value::longValue(static_cast<qint32>(n));
        push(std::move(t));
    }

    void name()
    {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && isNamePart(m_s[m_i])) {
            ++m_i;
        }
        Token t;
        t.kind = Token::Kind::Name;
        t.text = m_s.mid(start, m_i - start);
        // Compared as a whole name, so Remark stays a name; the comment itself adds no token.
        if (t.text.compare(QLatin1String("Rem"), Qt::CaseInsensitive) == 0) {
            skipToLineEnd();
            return;
        }
        if (m_i < m_s.size() && QStringLiteral("$%&!#").contains(m_s[m_i])) {
            // "#" after a name is a type character only before a blank or a symbol
            const bool hash = m_s[m_i] == QLatin1Char('#');
            // Print#1 leaves the "#" to symbol(), while x# = 1 takes it as the type character of
            // x; the other characters need only touch the name.
            if (!hash || m_i + 1 >= m_s.size() || !m_s[m_i + 1].isLetterOrNumber()) {
                t.typeCharacter = m_s[m_i++];
            }
        }
        push(std::move(t));
    }

    void symbol()
    {
        static const QStringList two{QStringLiteral("<>"), QStringLiteral("<="),
                                     QStringLiteral(">="), QStringLiteral("=<"),
                                     QStringLiteral("=>")};
        // Pairs are tried first, or "<=" would come out as "<" and "=". The spellings "=<" and
        // "=>" are stored as "<=" and ">=", so users of the tokens meet one form of each.
        const QString pair = m_s.mid(m_i, 2);
        Token t;
        t.kind = Token::Kind::Symbol;
        if (two.contains(pair)) {
            t.text = pair == QLatin1String("=<")   ? QStringLiteral("<=")
                     : pair == QLatin1String("=>") ? QStringLiteral(">=")
                                                   : pair;
            m_i += 2;
        } else if (QStringLiteral("+-*/\\^&=<>(),;:.#").contains(m_s[m_i])) {
            t.text = m_s[m_i++];
        } else {
            throw BasicError::syntax(
                m_line, QStringLiteral("Nieoczekiwany znak „%1”").arg(m_s[m_i]));
        }
        push(std::move(t));
    }

    const QString& m_s;
    qsizetype m_i = 0;
    int m_line = 1;
    bool m_lineStart = true;
    std::vector<Token> m_tokens;
};

} // namespace

std::vector<Token> tokenize(const QString& source)
{
    return Lexer(source).run();
}

} // namespace cadhost::basic
