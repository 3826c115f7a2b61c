#pragma once

#include "cadhost/basic/basicvalue.h"

#include <QString>

#include <vector>

namespace cadhost::basic {

struct Token
{
    enum class Kind { Name, Number, Text, Symbol, EndOfLine, EndOfText };
    Kind kind = Kind::EndOfText;
    QString text;        // a name as written (without its type character), a symbol, a text
    QChar typeCharacter; // of a name: $ % & ! # or nothing
    Value number;
    int line = 1;
    bool firstOnLine = false;
};

// The tokens of a macro text. Comments (' and Rem) are dropped, a " _" at a line's end joins
// the next line, ":" stays a symbol (it separates statements and ends labels). Raises a
// BasicError for an unterminated text or a character the language does not know.
std::vector<Token> tokenize(const QString& source);

} // namespace cadhost::basic
