#pragma once

#include <QString>
#include <QStringList>

// A call text split into its name and arguments: "name(a,b,c)" or "name[a,b,c]".
struct FunctionCall
{
    QString name;     // the depth-0 text before the first bracket, double quotes dropped
    QStringList args; // the arguments of the first bracket level, at most maxArgs
};

// Round and square brackets count alike, also inside double quotes; the quotes only keep a ","
// from ending an argument, and are dropped. Text inside deeper brackets is dropped with them,
// so "f(a,(b,c),d)" gives "a", "" and "d". The scan ends at the bracket that closes the first
// level, which counts the last argument: "f()" has one empty argument. A call whose brackets
// never close keeps only the arguments a "," ended. A text without a bracket is all name.
// Arguments beyond maxArgs are left out.
FunctionCall ParseFunctionCall(const QString& text, int maxArgs);
