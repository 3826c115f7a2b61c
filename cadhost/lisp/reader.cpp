/*
 * Turns LISP text into values in one pass, by recursive descent over a single cursor, m_at.
 * readAll takes top-level forms until the text ends; readForm looks at the first character and
 * hands over to the list, string or atom reader, and the list reader calls back into readForm for
 * its elements. An atom is a number if readNumber accepts it and otherwise nil or a symbol
 * interned in the caller's table. Errors are thrown as LispError and become the error text of the
 * result in readExpressions. readNumber keeps no state and can be called by itself.
 */
#include "cadhost/lisp/reader.h"

#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/symbols.h"

#include <charconv>
#include <limits>

namespace cadhost::lisp {

namespace {

// Counts nested readForm calls, so quotes and atoms take a level as well as lists: '(a) uses
// three.
constexpr int maxNesting = 2000;

// Out of line, so that the frames of the reader's recursion stay small (text nests 2000 deep).
[[noreturn]] [[gnu::noinline]] void refuseRead(const char* message)
{
    throw LispError(QString::fromUtf8(message));
}

[[noreturn]] [[gnu::noinline]] void refuseReadCharacter(QChar c)
{
    // The code is shown in base 8: character 127 appears as 177.
    throw LispError(QStringLiteral("odczytano błędny znak (ósemkowo): %1").arg(c.unicode(), 0, 8));
}

// What the reader refuses outside strings and comments: a control character that is no blank.
bool isBadReadCharacter(QChar c)
{
    return (c.unicode() < 32 || c.unicode() == 127) && !c.isSpace();
}

// What ends a token without a blank: in a'b the atom is a, and 'b is read as the next form.
bool isDelimiter(QChar c)
{
    return c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('"') ||
           c == QLatin1Char(';') || c == QLatin1Char('\'');
}

class Reader
{
public:
    Reader(const QString& text, SymbolTable& symbols)
        : m_text(text)
        , m_symbols(symbols)
    {
    }

    std::vector<Value> readAll()
    {
        std::vector<Value> forms;
        while (true) {
            skipBlanks();
            if (atEnd()) {
                return forms;
            }
            // readListRest consumes the parenthesis that closes each list, so one met here has no
            // partner.
            if (peek() == QLatin1Char(')')) {
                refuseRead("nadmiarowy prawy nawias na wejściu");
            }
            forms.push_back(readForm());
        }
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    QChar peek() const { return m_text[m_at]; }

    void skipBlanks()
    {
        while (!atEnd()) {
            const QChar c = peek();
            if (c.isSpace()) {
                ++m_at;
            } else if (c == QLatin1Char(';')) {
                skipComment();
            } else {
                return;
            }
        }
    }

    void skipComment()
    {
        if (m_at + 1 < m_text.size() && m_text[m_at + 1] == QLatin1Char('|')) {
            // The search starts after the opening bar, so ;|; does not close itself. A block
            // comment without an end takes in the rest of the text, with no error.
            const int end = m_text.indexOf(QLatin1String("|;"), m_at + 2);
            m_at = end < 0 ? m_text.size() : end + 2;
            return;
        }
        // The line break stays for skipBlanks, which then goes on with the next line.
        while (!atEnd() && peek() != QLatin1Char('\n') && peek() != QLatin1Char('\r')) {
            ++m_at;
        }
    }

    Value readForm()
    {
        // Text from a file may nest without end; the reader must not run out of stack.
        if (++m_depth > maxNesting) {
            refuseRead("zbyt głęboko zagnieżdżona lista na wejściu");
        }
        // Gives the level back on every way out of this call, a throw from a nested form included.
        struct Leave
        {
            int& depth;
            ~Leave() { --depth; }
        } leave{m_depth};
        skipBlanks();
        if (atEnd()) {
            refuseRead("błędna lista na wejściu");
        }
        const QChar c = peek();
        if (c == QLatin1Char('(')) {
            ++m_at;
            return readListRest();
        }
        if (c == QLatin1Char(')')) {
            refuseRead("błędna lista na wejściu"); // a quote with nothing after it
        }
        if (c == QLatin1Char('\'')) {
            ++m_at;
            return makeList({Value::symbol(m_symbols.quote()), readForm()});
        }
        if (c == QLatin1Char('"')) {
            ++m_at;
            return readString();
        }
        return readAtom();
    }

    Value readListRest()
    {
        ListBuilder items;
        while (true) {
            skipBlanks();
            if (atEnd()) {
                refuseRead("błędna lista na wejściu");
            }
            if (peek() == QLatin1Char(')')) {
                ++m_at;
                return items.take();
            }
            // A lone dot after at least one element starts the tail. In (a .5) a digit follows the
            // dot, so .5 goes to readForm as a number; in (. a) nothing precedes it, and readAtom
            // refuses the dot.
            if (peek() == QLatin1Char('.') && m_at + 1 < m_text.size() &&
                isDelimiter(m_text[m_at + 1]) && !items.isEmpty()) {
                ++m_at;
                Value tail = readForm();
                skipBlanks();
                // The tail is exactly one form: (a . b c) is refused here because c stands where
                // the parenthesis must.
                if (atEnd() || peek() != QLatin1Char(')')) {
                    refuseRead("błędna para kropkowa na wejściu");
                }
                ++m_at;
                return withTail(items.take(), std::move(tail));
            }
            items.add(readForm());
        }
    }

    // ListBuilder ends its lists in nil, so the cells are built again from the back, onto the
    // tail. For (a . (b c)) the element a is put before the list (b c), which gives the plain list
    // (a b c).
    static Value withTail(const Value& list, Value tail)
    {
        std::vector<Value> elements = listElements(list);
        Value result = std::move(tail);
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            result = Value::cons(*it, std::move(result));
        }
        return result;
    }

    Value readString()
    {
        QString s;
        while (true) {
            if (atEnd()) {
                refuseRead("błędny łańcuch na wejściu");
            }
            // Line breaks and control characters inside a string are kept as they are.
            const QChar c = m_text[m_at++];
            if (c == QLatin1Char('"')) {
                return Value::string(s);
            }
            if (c != QLatin1Char('\\')) {
                s += c;
                continue;
            }
            if (atEnd()) {
                refuseRead("błędny łańcuch na wejściu");
            }
            const QChar e = m_text[m_at++];
            switch (e.unicode()) {
            case 'n': s += QLatin1Char('\n'); break;
            case 'r': s += QLatin1Char('\r'); break;
            case 't': s += QLatin1Char('\t'); break;
            case 'e': s += QChar(27); break;
            default:
                if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                    // Up to three octal digits make one character: \101 gives 1, then 8, then 65,
                    // the letter A. A fourth digit is ordinary text, and the largest value, \777,
                    // is 511.
                    int code = e.unicode() - '0';
                    for (int i = 0; i < 2 && !atEnd() && peek() >= QLatin1Char('0') &&
                                    peek() <= QLatin1Char('7');
                         ++i) {
                        code = code * 8 + (m_text[m_at++].unicode() - '0');
                    }
                    s += QChar(code);
                } else {
                    s += e; // \\ and \" and any other character stand for themselves
                }
            }
        }
    }

    Value readAtom()
    {
        const int start = m_at;
        // readForm comes here only past blanks and with no delimiter at m_at, so the token is
        // never empty.
        while (!atEnd() && !isDelimiter(peek())) {
            if (isBadReadCharacter(peek())) {
                refuseReadCharacter(peek());
            }
            ++m_at;
        }
        const QString token = m_text.mid(start, m_at - start);
        // Numbers are tried first: 1e5 is a real, while 1+ and a lone minus fail as numbers and
        // become symbols.
        if (const auto number = readNumber(token)) {
            return *number;
        }
        // A dot stands only before the tail of a dotted pair; no symbol is named by it alone.
        if (token == QLatin1String(".")) {
            refuseRead("błędna para kropkowa na wejściu");
        }
        // Symbols are named in capitals: a token that becomes "NIL" so is nil.
        const QString name = token.toUpper();
        if (name == QLatin1String("NIL")) {
            return Value();
        }
        return Value::symbol(m_symbols.intern(name));
    }

    // Held by reference, so the text must outlive the reader.
    const QString& m_text;
    SymbolTable& m_symbols;
    int m_at = 0;
    int m_depth = 0;
};

} // namespace

// Checks the characters first, then lets from_chars find the value. A token that passes the loop
// can still fail: e5 and 1.2.3 hold only permitted characters, but from_chars does not consume
// them whole, so they are no numbers.
std::optional<Value> readNumber(const QString& token)
{
    if (token.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray bytes = token.toLatin1();
    if (bytes.size() != token.size()) {
        return std::nullopt;
    }
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars takes no leading plus, so the sign is skipped here and applied to the result.
    const char* digits = (*begin == '+' || *begin == '-') ? begin + 1 : begin;
    bool anyDigit = false;
    bool integral = true;
    // A sign inside the token is accepted only straight after e or E. p[-1] stays within the
    // token, since a sign at its very start is already skipped.
    for (const char* p = digits; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            anyDigit = true;
        } else if (*p == '.' || *p == 'e' || *p == 'E' ||
                   ((*p == '+' || *p == '-') && (p[-1] == 'e' || p[-1] == 'E'))) {
            integral = false;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    if (integral) {
        qint64 v = 0;
        const auto [p, ec] = std::from_chars(digits, end, v);
        if (ec == std::errc() && p == end) {
            v = *begin == '-' ? -v : v;
            // Integers are limited to 32 bits, though read in 64: -2147483648 stays an integer,
            // while 2147483648 falls through and becomes a real.
            if (v >= std::numeric_limits<qint32>::min() &&
                v <= std::numeric_limits<qint32>::max()) {
                return Value::integer(v);
            }
        }
    }
    double d = 0.0;
    const auto [p, ec] = std::from_chars(digits, end, d);
    if (p != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        return std::nullopt;
    }
    return Value::real(*begin == '-' ? -d : d);
}

ReadResult readExpressions(const QString& text, SymbolTable& symbols)
{
    ReadResult result;
    try {
        result.forms = Reader(text, symbols).readAll();
    } catch (const LispError& e) {
        // Symbols interned before the error stay in the table, though no form is returned.
        result.forms.clear();
        result.error = e.message();
    }
    return result;
}

} // namespace cadhost::lisp
