/*
 * Tests texts against wildcard patterns in two stages. The WildcardPattern constructor splits the
 * pattern string into alternatives, notes and strips a leading "~" from each, and compiles the
 * rest into a vector of elements. Matching then walks those elements against the text without
 * parsing again. A text passes as soon as one alternative accepts it, after that alternative's own
 * negation is applied.
 */
#include "cadhost/lisp/wildcard.h"

#include <QStringList>

namespace cadhost::lisp {

namespace {

// One element of a pattern: a character test, or a run ("*").
struct Element
{
    enum class Kind { Literal, Digit, Letter, Other, Any, Run, Class } kind = Kind::Literal;
    QChar c;
    // A single character is stored as a range from itself to itself: "[a-cx]" gives "acxx".
    QString members; // for classes: pairs of range ends
    bool negated = false;
};

std::vector<Element> compile(const QString& p)
{
    std::vector<Element> out;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        Element e;
        switch (c.unicode()) {
        case '#': e.kind = Element::Kind::Digit; break;
        case '@': e.kind = Element::Kind::Letter; break;
        case '.': e.kind = Element::Kind::Other; break;
        case '?': e.kind = Element::Kind::Any; break;
        case '*': e.kind = Element::Kind::Run; break;
        // "`*" becomes a literal asterisk; a backquote that ends the pattern has nothing to escape
        // and stands for itself.
        case '`': e.c = i + 1 < p.size() ? p[++i] : c; break;
        case '[': {
            int j = i + 1;
            e.kind = Element::Kind::Class;
            if (j < p.size() && p[j] == QLatin1Char('~')) {
                e.negated = true;
                ++j;
            }
            bool closed = false;
            for (; j < p.size(); ++j) {
                QChar m = p[j];
                // A "]" closes the class only once it has a member, so "[]]" is a class that holds
                // "]".
                if (m == QLatin1Char(']') && !e.members.isEmpty()) {
                    closed = true;
                    break;
                }
                if (m == QLatin1Char('`') && j + 1 < p.size()) {
                    m = p[++j];
                }
                // A hyphen makes a range only with a character after it that does not close the
                // class: "[a-]" matches "a" or "-".
                if (j + 2 < p.size() && p[j + 1] == QLatin1Char('-') &&
                    p[j + 2] != QLatin1Char(']')) {
                    e.members += m;
                    e.members += p[j + 2];
                    j += 2;
                } else {
                    e.members += m;
                    e.members += m;
                }
            }
            if (!closed) {
                e = Element{};
                e.c = c; // an unclosed bracket is a literal
            } else {
                // Moves to the closing bracket, which the loop then steps over. For an unclosed
                // class i stays put, so "[ab" is read as three literals.
                i = j;
            }
            break;
        }
        default: e.c = c;
        }
        out.push_back(e);
    }
    return out;
}

bool same(QChar a, QChar b, Qt::CaseSensitivity cs)
{
    return cs == Qt::CaseSensitive ? a == b : a.toUpper() == b.toUpper();
}

// Tests one character. matches handles a run itself before it gets here, so the Run case only
// completes the switch.
bool matchesOne(const Element& e, QChar c, Qt::CaseSensitivity cs)
{
    switch (e.kind) {
    case Element::Kind::Literal: return same(e.c, c, cs);
    case Element::Kind::Digit: return c.isDigit();
    case Element::Kind::Letter: return c.isLetter();
    case Element::Kind::Other: return !c.isLetterOrNumber();
    case Element::Kind::Any: return true;
    case Element::Kind::Run: return true;
    case Element::Kind::Class: {
        bool in = false;
        for (int i = 0; i + 1 < e.members.size() && !in; i += 2) {
            const QChar lo = e.members[i];
            const QChar hi = e.members[i + 1];
            if (cs == Qt::CaseSensitive) {
                in = c >= lo && c <= hi;
            } else {
                // Ignoring case, the character and both range ends are folded the same way, so "D"
                // falls in "[a-f]" as D between A and F.
                const QChar u = c.toUpper();
                const QChar l = c.toLower();
                in = (u >= lo.toUpper() && u <= hi.toUpper()) ||
                     (l >= lo.toLower() && l <= hi.toLower());
            }
        }
        return in != e.negated;
    }
    }
    return false;
}

// The usual run-backtracking match: linear but for the runs.
bool matches(const std::vector<Element>& pattern, const QString& text, Qt::CaseSensitivity cs)
{
    size_t p = 0;
    int t = 0;
    // The pattern's size means that no run has been met yet, so there is nothing to go back to.
    size_t runAt = pattern.size();
    int runText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].kind == Element::Kind::Run) {
            // The run starts by taking no characters; runText marks where the text after it
            // begins.
            runAt = p++;
            runText = t;
        } else if (p < pattern.size() && matchesOne(pattern[p], text[t], cs)) {
            ++p;
            ++t;
        } else if (runAt < pattern.size()) {
            // On a mismatch the latest run takes one more character and matching resumes behind
            // it. With "*ab" on "aab", the "b" fails at index 1, the run takes the first "a", and
            // "ab" then matches from index 1.
            p = runAt + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    // The text is used up, so only runs may remain, each matching nothing: "a*" accepts "a".
    while (p < pattern.size() && pattern[p].kind == Element::Kind::Run) {
        ++p;
    }
    return p == pattern.size();
}

// The alternatives: split at commas outside classes and not escaped.
QStringList alternatives(const QString& patterns)
{
    QStringList out;
    QString current;
    bool inClass = false;
    for (int i = 0; i < patterns.size(); ++i) {
        const QChar c = patterns[i];
        if (c == QLatin1Char('`') && i + 1 < patterns.size()) {
            // The backquote is kept along with its character because compile still has to see the
            // escape.
            current += c;
            current += patterns[++i];
            continue;
        }
        if (c == QLatin1Char('[')) {
            inClass = true;
        } else if (c == QLatin1Char(']')) {
            inClass = false;
        } else if (c == QLatin1Char(',') && !inClass) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece is added even when empty, so an empty pattern gives one alternative that
    // matches only an empty text.
    out << current;
    return out;
}

} // namespace

struct WildcardPattern::Alternative
{
    std::vector<Element> elements;
    bool negated = false;
};

WildcardPattern::WildcardPattern(const QString& patterns, Qt::CaseSensitivity cs)
    : m_cs(cs)
{
    for (const QString& alternative : alternatives(patterns)) {
        // The "~" negates its own alternative only: "~A*,AB" accepts "B1" and "AB" but not "AC".
        const bool negated = alternative.startsWith(QLatin1Char('~'));
        m_alternatives.push_back({compile(negated ? alternative.mid(1) : alternative), negated});
    }
}

// Defined here because destroying the vector needs the complete Alternative, which the header only
// declares.
WildcardPattern::~WildcardPattern() = default;

bool WildcardPattern::matches(const QString& text) const
{
    for (const Alternative& alternative : m_alternatives) {
        if (cadhost::lisp::matches(alternative.elements, text, m_cs) != alternative.negated) {
            return true;
        }
    }
    return false;
}

bool wildcardMatch(const QString& text, const QString& patterns, Qt::CaseSensitivity cs)
{
    return WildcardPattern(patterns, cs).matches(text);
}

} // namespace cadhost::lisp
