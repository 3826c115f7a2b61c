/*
 * Carries out one assignment with a recursive-descent parser that computes values while it reads
 * and builds no tree. Calculator::run takes the target name, the equals sign and the expression
 * from the same Parser, in that order, as its position only moves forward. Names are resolved by a
 * callback to Calculator::variable, which answers a pointer into the shared ActiveSettings. Errors
 * inside an expression travel as exceptions, which run turns into messages.
 */
#include "cadhost/ustn/calculator.h"

#include "cadhost/ustn/activesettings.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace cadhost::ustn {

namespace {

// Each level calls the next tighter one: |, then &, then + and -, then * and /, then the unary
// minus, then numbers, names and parentheses. So "1 | 2 + 4 & 3" is 1 | (6 & 3), which is 3.
class Parser
{
public:
    Parser(const QString& text, std::function<double*(const QString&)> lookUp)
        : m_text(text)
        , m_lookUp(std::move(lookUp))
    {
    }

    double expression() { return bitOr(); }
    bool atEnd()
    {
        skipSpaces();
        return m_at >= m_text.size();
    }
    // A variable's name, "tcb->a.b.c".
    QString name()
    {
        skipSpaces();
        const qsizetype start = m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c.isLetterOrNumber() || c == u'_' || c == u'.') {
                ++m_at;
            } else if (c == u'-' && m_at + 1 < m_text.size() && m_text[m_at + 1] == u'>') {
                // The arrow is taken as a pair, so "tcb->a" is one name, while the minus in "a-1"
                // ends the name at "a".
                m_at += 2;
            } else {
                break;
            }
        }
        return m_text.mid(start, m_at - start);
    }
    // When the character does not match, only spaces have been passed, so the caller can go on to
    // try another operator.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

private:
    // Bit operators work on whole numbers, with halves rounded away from zero: 2.5 | 4 becomes 3 |
    // 4, which is 7.
    static std::int64_t whole(double v) { return static_cast<std::int64_t>(std::llround(v)); }

    double bitOr()
    {
        double v = bitAnd();
        while (take(u'|')) {
            v = static_cast<double>(whole(v) | whole(bitAnd()));
        }
        return v;
    }
    double bitAnd()
    {
        double v = sum();
        while (take(u'&')) {
            v = static_cast<double>(whole(v) & whole(sum()));
        }
        return v;
    }
    double sum()
    {
        double v = product();
        while (true) {
            if (take(u'+')) {
                // Adding up in a loop keeps the order from left to right: 10 - 4 - 3 is 3, not 9.
                v += product();
            } else if (peekMinus()) {
                ++m_at;
                v -= product();
            } else {
                return v;
            }
        }
    }
    double product()
    {
        double v = unary();
        while (true) {
            if (take(u'*')) {
                v *= unary();
            } else if (take(u'/')) {
                const double d = unary();
                if (d == 0.0) {
                    throw std::runtime_error("Dzielenie przez zero");
                }
                v /= d;
            } else {
                return v;
            }
        }
    }
    double unary()
    {
        if (peekMinus()) {
            ++m_at;
            // Calling itself allows repeated signs, so "--3" is 3, and "2 * -3" works because
            // product reads its factors here.
            return -unary();
        }
        return primary();
    }
    double primary()
    {
        if (take(u'(')) {
            const double v = expression();
            if (!take(u')')) {
                throw std::runtime_error("Brak nawiasu zamykającego");
            }
            return v;
        }
        skipSpaces();
        if (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.')) {
            const qsizetype start = m_at;
            while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.' ||
                                            m_text[m_at] == u'e' || m_text[m_at] == u'E')) {
                ++m_at;
            }
            bool ok = false;
            const double v = m_text.mid(start, m_at - start).toDouble(&ok);
            if (!ok) {
                throw std::runtime_error("Nieprawidłowa liczba");
            }
            return v;
        }
        const QString n = name();
        if (n.isEmpty()) {
            throw std::runtime_error("Nieprawidłowe wyrażenie");
        }
        const double* v = m_lookUp(n);
        if (!v) {
            // Carries the bare name. This type is not a runtime_error, which lets run tell an
            // unknown variable from a faulty expression.
            throw std::invalid_argument(n.toStdString());
        }
        return *v;
    }
    // Only looks, so the caller must step over the minus itself. A minus that begins "->" does not
    // count as an operator.
    bool peekMinus()
    {
        skipSpaces();
        return m_at < m_text.size() && m_text[m_at] == u'-' &&
               !(m_at + 1 < m_text.size() && m_text[m_at + 1] == u'>');
    }
    void skipSpaces()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace()) {
            ++m_at;
        }
    }

    const QString& m_text;
    qsizetype m_at = 0;
    std::function<double*(const QString&)> m_lookUp;
};

} // namespace

double* Calculator::variable(const QString& name)
{
    // Names are compared in lower case, so a literal added below must be written in lower case to
    // match.
    const QString n = name.toLower();
    if (n == QLatin1String("tcb->linestyle.scale")) {
        return &m_settings.lineStyleScale;
    }
    if (n == QLatin1String("tcb->linestyle.modifiers")) {
        return &m_settings.lineStyleModifiers;
    }
    if (n == QLatin1String("tcb->mstoolsettings.changetext.just")) {
        return &m_settings.changeTextJustification;
    }
    return nullptr;
}

std::optional<QString> Calculator::run(const QString& statement)
{
    Parser parser(statement, [this](const QString& n) { return variable(n); });
    const QString target = parser.name();
    try {
        double* assigned = variable(target);
        if (!assigned) {
            return QStringLiteral("Nieznana zmienna: %1").arg(target.isEmpty() ? statement.trimmed() : target);
        }
        if (!parser.take(u'=')) {
            return QStringLiteral("Oczekiwano przypisania: %1").arg(statement.trimmed());
        }
        const double value = parser.expression();
        // Text left over is an error: "= 2 3" yields 2 and stops before the 3. The setting is
        // written only after all checks, so a refused statement changes nothing and an expression
        // may read its own target's old value.
        if (!parser.atEnd()) {
            return QStringLiteral("Nieprawidłowe wyrażenie: %1").arg(statement.trimmed());
        }
        // Written as a negation so that NaN is refused along with zero and negative values. The
        // other variables have no range.
        if (assigned == &m_settings.lineStyleScale && !(value > 0.0)) {
            return QStringLiteral("Skala musi być większa od zera");
        }
        *assigned = value;
        return std::nullopt;
    } catch (const std::invalid_argument& unknown) {
        return QStringLiteral("Nieznana zmienna: %1").arg(QString::fromStdString(unknown.what()));
    } catch (const std::runtime_error& error) {
        return QStringLiteral("%1: %2").arg(QString::fromUtf8(error.what()), statement.trimmed());
    }
}

} // namespace cadhost::ustn
