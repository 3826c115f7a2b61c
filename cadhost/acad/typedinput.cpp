/*
 * Cuts the text typed so far into pieces: words, LISP expressions and cancels. Typed text collects
 * in one buffer, and each call of take removes at most one piece from its front; no result means
 * that the piece has no end yet and the buffer waits for more. The scanner for LISP expressions
 * decides where a parenthesis closes, and consumeEnd drops the piece together with its terminator.
 */
#include "cadhost/acad/typedinput.h"

#include <utility>

namespace cadhost {

namespace {

constexpr QChar escape(0x1b);
constexpr QChar controlC(0x03);

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isCancel(QChar c)
{
    return c == escape || c == controlC;
}

} // namespace

// Counts parentheses outside strings and comments: in "(+ 1 (f 2))" the depth goes 1, 2, 1, 0 and
// the result is 11, one past the last parenthesis.
int TypedInput::lispExpressionEnd(const QString& text)
{
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (c == QLatin1Char('\\')) {
                // Skips the escaped character, so \" does not end the string.
                ++i;
            } else if (c == QLatin1Char('"')) {
                inString = false;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inString = true;
        } else if (c == QLatin1Char(';')) {
            if (text.mid(i, 2) == QLatin1String(";|")) { // a block comment ;| ... |;
                // The search starts after the opening mark, so the bar in ";|;" is not taken for
                // the closing one as well.
                const int close = text.indexOf(QLatin1String("|;"), i + 2);
                if (close < 0) {
                    return -1;
                }
                i = close + 1;
            } else {
                while (i + 1 < text.size() && !isLineEnd(text[i + 1])) {
                    ++i;
                }
            }
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) {
                return i + 1;
            }
        }
    }
    return -1;
}

// Removes what was read up to `at` and the blank or line end that ends it there.
void TypedInput::consumeEnd(int at)
{
    int end = at;
    if (end < m_text.size()) {
        const QChar c = m_text[end];
        // CR LF goes as one end; otherwise the LF left behind would read as an extra Enter. Only
        // one blank is removed, so "a  b" with two blanks gives "a", an empty word and then "b".
        if (c == QLatin1Char('\r') && end + 1 < m_text.size() &&
            m_text[end + 1] == QLatin1Char('\n')) {
            end += 2;
        } else if (isLineEnd(c) || isBlank(c)) {
            end += 1;
        }
    }
    m_text.remove(0, end);
}

std::optional<TypedInput::Piece> TypedInput::take(bool allowSpaces, bool lispAllowed)
{
    if (m_text.isEmpty()) {
        return std::nullopt;
    }
    if (m_text.startsWith(QLatin1String("^C"))) {
        m_text.remove(0, 2);
        return Piece{Piece::Kind::Cancel, {}};
    }
    // Esc or Ctrl+C cancels wherever it comes, inside quotes and LISP too: what was typed
    // before it is dropped, what follows is read afresh.
    int cancelAt = -1;
    for (int i = 0; i < m_text.size() && cancelAt < 0; ++i) {
        if (isCancel(m_text[i])) {
            cancelAt = i;
        }
    }
    const auto cancelled = [&]() -> Piece {
        m_text.remove(0, cancelAt + 1);
        return Piece{Piece::Kind::Cancel, {}};
    };
    const QChar first = m_text[0];
    if (lispAllowed && (first == QLatin1Char('(') ||
                        (first == QLatin1Char('!') && m_text.size() > 1 &&
                         m_text[1] == QLatin1Char('(')))) {
        const int start = first == QLatin1Char('!') ? 1 : 0;
        const int end = lispExpressionEnd(m_text.mid(start));
        // The end counts from the parenthesis, hence start + end. A cancel after a complete
        // expression stays in the buffer, and the expression is delivered first.
        if (cancelAt >= 0 && (end < 0 || cancelAt < start + end)) {
            return cancelled();
        }
        // Even a closed expression waits for the blank or line end after it, as a word does.
        if (end < 0 || start + end == m_text.size()) {
            return std::nullopt; // not closed, or not ended yet
        }
        Piece piece{Piece::Kind::Lisp, m_text.mid(start, end)};
        consumeEnd(start + end);
        return piece;
    }
    int i = 0;
    if (first == QLatin1Char('"') && !allowSpaces) {
        const int close = m_text.indexOf(QLatin1Char('"'), 1);
        if (cancelAt >= 0 && (close < 0 || cancelAt < close)) {
            return cancelled();
        }
        if (close < 0) {
            return std::nullopt;
        }
        // The word goes on after the closing quote up to the next terminator, and its text keeps
        // the quotes. Where blanks are allowed, a quote is an ordinary character.
        i = close + 1;
    }
    for (; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (isCancel(c)) {
            return cancelled(); // Esc in the middle of a word drops the word
        }
        if (isLineEnd(c) || (!allowSpaces && isBlank(c))) {
            const QString word = m_text.left(i);
            consumeEnd(i);
            // "!name" gives the value of a LISP variable wherever a word is asked for.
            if (lispAllowed && word.size() > 1 && word.front() == QLatin1Char('!')) {
                return Piece{Piece::Kind::Lisp, word.mid(1)};
            }
            return Piece{Piece::Kind::Word, word};
        }
    }
    return std::nullopt;
}

QString TypedInput::takeUnfinishedLisp()
{
    // Only a buffer that begins with the parenthesis itself qualifies. The exchange empties the
    // buffer, so the fragment is handed over once.
    if (!m_text.startsWith(QLatin1Char('(')) || lispExpressionEnd(m_text) >= 0) {
        return {};
    }
    return std::exchange(m_text, QString());
}

} // namespace cadhost
