#pragma once

#include <QString>

namespace cadhost::lisp {

// A CAD wildcard pattern (wcmatch): "#" a digit, "@" a letter, "." a character that is
// neither, "*" any run, "?" any character, "~" at the start negates, "[...]" and "[~...]"
// character classes with ranges, "`" takes the next character literally, "," separates
// alternatives.
bool wildcardMatch(const QString& text, const QString& patterns,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace cadhost::lisp
