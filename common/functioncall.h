#pragma once

#include <QString>
#include <QStringList>

// A call text split into its name and arguments: "name(a,b,c)" or "name[a,b,c]".
struct FunctionCall
{
    QString name;     // the text before the first bracket
    QStringList args; // the arguments of the first bracket level, at most maxArgs
};

// The arguments are separated by "," on the first bracket level. Double quotes group (a ","
// or a bracket inside them is text) and are dropped; brackets of deeper levels are dropped
// while their text stays in the argument. Parsing stops at the bracket that closes the first
// level; an unclosed call takes the text to its end. "f()" has no argument, "f(,)" two empty
// ones; a text without a bracket is all name.
FunctionCall ParseFunctionCall(const QString& text, int maxArgs);
