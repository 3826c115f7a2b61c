#pragma once

#include <QString>

#include <vector>

namespace cadhost::lisp {

// A CAD wildcard pattern (wcmatch): "#" a digit, "@" a letter, "." a character that is
// neither, "*" any run, "?" any character, "~" at the start negates, "[...]" and "[~...]"
// character classes with ranges, "`" takes the next character literally, "," separates
// alternatives.
bool wildcardMatch(const QString& text, const QString& patterns,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The same pattern read once, for tests of many texts (a selection filter over a drawing).
class WildcardPattern
{
public:
    WildcardPattern(const QString& patterns, Qt::CaseSensitivity cs);
    ~WildcardPattern();
    WildcardPattern(const WildcardPattern&) = delete;
    WildcardPattern& operator=(const WildcardPattern&) = delete;

    bool matches(const QString& text) const;

private:
    struct Alternative;
    std::vector<Alternative> m_alternatives;
    Qt::CaseSensitivity m_cs;
};

} // namespace cadhost::lisp
