/*
 * Computes the value of an arithmetic text in one pass, without building a tree. Sums call
 * products, products call factors, and a parenthesis calls back into sums, which gives the
 * operators their precedence. The levels share one reading position and one failure flag; after a
 * failure the numbers still returned mean nothing, and the caller gets the error instead of a
 * value.
 */
#include "tools/frames/frameexpression.h"

#include "common/numbers.h"

#include <cmath>

namespace {

// Recursive descent over
//   sum     = product { ("+" | "-") product }
//   product = factor { ("*" | "/") factor }
//   factor  = ("+" | "-") factor | number | "(" sum ")"
// An error stops the reading at once; the first one is reported.
class ExpressionReader
{
public:
    explicit ExpressionReader(const QString& text)
        : m_text(text)
    {
    }

    FrameExpressionValue evaluate()
    {
        FrameExpressionValue result;
        skipBlanks();
        if (m_at >= m_text.size()) {
            fail(QStringLiteral("wyrażenie jest puste"));
        } else {
            const double value = sum();
            skipBlanks();
            // Text left over after a complete sum is an error: "2 3" reads the 2 and stops at the
            // 3, position 3.
            if (!m_failed && m_at < m_text.size())
                fail(QStringLiteral("nieoczekiwany znak „%1”").arg(m_text.at(m_at)));
            // Finite numbers can still overflow together, as in 1e308*10.
            if (!m_failed && !std::isfinite(value))
                fail(QStringLiteral("wynik jest poza zakresem liczb"));
            if (!m_failed)
                result.value = value;
        }
        result.error = m_error;
        return result;
    }

private:
    double sum()
    {
        double value = product();
        while (!m_failed) {
            const QChar op = next();
            if (op != u'+' && op != u'-')
                break;
            ++m_at;
            const double right = product();
            // Folding into the running value makes the operators group from the left: 10-4-3 is 3,
            // not 9.
            value = op == u'+' ? value + right : value - right;
        }
        return value;
    }

    double product()
    {
        double value = factor();
        while (!m_failed) {
            const QChar op = next();
            if (op != u'*' && op != u'/')
                break;
            // The operator's place is kept so that a zero divisor is reported at the slash: "4/0"
            // fails at position 2, not at the end.
            const qsizetype at = m_at++;
            const double right = factor();
            if (m_failed)
                break;
            if (op == u'/' && right == 0.0) {
                m_at = at;
                fail(QStringLiteral("dzielenie przez zero"));
                break;
            }
            value = op == u'*' ? value * right : value / right;
        }
        return value;
    }

    double factor()
    {
        const QChar c = next();
        if (c != u'+' && c != u'-' && c != u'(')
            return number();
        // Each open parenthesis or sign is one more level of recursion, so the limit keeps a long
        // run of them from exhausting the stack. The count goes down again on the way out, so
        // neighbours such as (1)+(2) do not add up.
        if (++m_depth > FrameExpressionDepthLimit) {
            fail(QStringLiteral("zbyt głębokie zagnieżdżenie"));
            return 0.0;
        }
        ++m_at;
        double value = 0.0;
        if (c == u'(') {
            value = sum();
            if (!m_failed && next() != u')')
                fail(QStringLiteral("brak nawiasu zamykającego"));
            else if (!m_failed)
                ++m_at;
        } else {
            // A sign binds to the next factor only, so "2*-3" is -6 and "2--3" is 5.
            value = factor();
            if (c == u'-')
                value = -value;
        }
        --m_depth;
        return value;
    }

    // Digits with at most one point, and an exponent as numbers written by the program may
    // have one.
    double number()
    {
        const qsizetype start = m_at;
        const auto digits = [this] {
            const qsizetype from = m_at;
            // isDigit also accepts digits of other scripts; the bound keeps to ASCII.
            while (m_at < m_text.size() && m_text.at(m_at).isDigit() && m_text.at(m_at).unicode() < 128)
                ++m_at;
            return m_at > from;
        };
        bool any = digits();
        if (m_at < m_text.size() && m_text.at(m_at) == u'.') {
            ++m_at;
            // digits() stands first because it moves the position; the other way round, "1.5"
            // would leave the 5 unread. ".5" and "5." pass, a lone point does not.
            any = digits() || any;
        }
        if (!any) {
            m_at = start;
            fail(m_at < m_text.size() ? QStringLiteral("oczekiwano liczby, jest „%1”").arg(m_text.at(m_at))
                                      : QStringLiteral("oczekiwano liczby na końcu wyrażenia"));
            return 0.0;
        }
        if (m_at < m_text.size() && (m_text.at(m_at) == u'e' || m_text.at(m_at) == u'E')) {
            const qsizetype mark = m_at++;
            if (m_at < m_text.size() && (m_text.at(m_at) == u'+' || m_text.at(m_at) == u'-'))
                ++m_at;
            // An exponent mark without digits is handed back, so "2e" reads as 2 and the "e" is
            // then reported as unexpected.
            if (!digits())
                m_at = mark;
        }
        double value = 0.0;
        if (!TryStrToFloatDot(m_text.mid(start, m_at - start), &value) || !std::isfinite(value)) {
            m_at = start;
            fail(QStringLiteral("liczba jest poza zakresem"));
            return 0.0;
        }
        return value;
    }

    // The next character that is not a blank; a null character at the end.
    QChar next()
    {
        skipBlanks();
        return m_at < m_text.size() ? m_text.at(m_at) : QChar();
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }

    void fail(const QString& reason)
    {
        if (m_failed)
            return;
        m_failed = true;
        // The position comes from m_at, so callers that blame an earlier character set m_at back
        // first.
        m_error = {int(m_at) + 1, reason};
    }

    // Only a reference: the text must outlive the reader.
    const QString& m_text;
    qsizetype m_at = 0;
    int m_depth = 0;
    bool m_failed = false;
    FrameExpressionError m_error;
};

} // namespace

FrameExpressionValue EvaluateFrameExpression(const QString& text)
{
    return ExpressionReader(text).evaluate();
}

QString FrameExpressionMessage(int row, const QString& text, const FrameExpressionError& error)
{
    return QStringLiteral("Błędne wyrażenie w wierszu %1 plików odniesienia: „%2” (znak %3: %4).")
        .arg(row)
        .arg(text)
        .arg(error.position)
        .arg(error.reason);
}
