#pragma once

#include "cadhost/lisp/value.h"

#include <QString>

#include <optional>
#include <vector>

namespace cadhost::lisp {

class SymbolTable;

struct ReadResult
{
    std::vector<Value> forms;
    QString error; // empty when the whole text was read

    bool ok() const { return error.isEmpty(); }
};

// Reads every expression of a LISP text: numbers, strings with their backslash escapes,
// symbols (any case), quote, dotted pairs, comments (";" to the end of the line and ";|...|;").
// A text with an unbalanced parenthesis, an unterminated string, a quote before nothing, a dot
// out of a dotted pair or a control character outside strings and comments gives no forms, only
// the error, so that nothing of it is evaluated. So every symbol read prints as a token that
// reads back as that symbol.
ReadResult readExpressions(const QString& text, SymbolTable& symbols);

// A number as the reader reads it: nothing when the text is not one.
std::optional<Value> readNumber(const QString& token);

} // namespace cadhost::lisp
