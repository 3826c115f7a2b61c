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

int TypedInput::lispExpressionEnd(const QString& text)
{
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (c == QLatin1Char('\\')) {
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
    const QChar first = m_text[0];
    if (isCancel(first)) {
        m_text.remove(0, 1);
        return Piece{Piece::Kind::Cancel, {}};
    }
    if (m_text.startsWith(QLatin1String("^C"))) {
        m_text.remove(0, 2);
        return Piece{Piece::Kind::Cancel, {}};
    }
    if (first == QLatin1Char('(') && lispAllowed) {
        const int end = lispExpressionEnd(m_text);
        if (end < 0 || end == m_text.size()) {
            return std::nullopt; // not closed, or not ended yet
        }
        Piece piece{Piece::Kind::Lisp, m_text.left(end)};
        consumeEnd(end);
        return piece;
    }
    int i = 0;
    if (first == QLatin1Char('"') && !allowSpaces) {
        const int close = m_text.indexOf(QLatin1Char('"'), 1);
        if (close < 0) {
            return std::nullopt;
        }
        i = close + 1;
    }
    for (; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (isCancel(c)) {
            m_text.remove(0, i + 1); // Esc in the middle of a word drops the word
            return Piece{Piece::Kind::Cancel, {}};
        }
        if (isLineEnd(c) || (!allowSpaces && isBlank(c))) {
            Piece piece{Piece::Kind::Word, m_text.left(i)};
            consumeEnd(i);
            return piece;
        }
    }
    return std::nullopt;
}

QString TypedInput::takeUnfinishedLisp()
{
    if (!m_text.startsWith(QLatin1Char('(')) || lispExpressionEnd(m_text) >= 0) {
        return {};
    }
    return std::exchange(m_text, QString());
}

} // namespace cadhost
