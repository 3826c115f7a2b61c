#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The MicroStation BASIC macro of a pick before the CONNECT edition: it empties the selection,
// lets the user locate an element, writes the operation's answers into an answer file, passes on
// a key-in typed instead of a pick (or restarts the default command) and finally writes "123"
// into a companion file, which the bridge waits for.
struct LocateMacro
{
    QStringList functions; // before Sub Main
    QStringList dims;
    // The element and properties picks take the first element located, a component of a
    // complex element as its header; the line and text picks locate again until the
    // element passes the test (the status then shows notThisKind).
    bool repeatUntilFits = false;
    QString test;        // "If (...) Then", for repeatUntilFits
    QString notThisKind; // for repeatUntilFits
    // The body, given the line that opens the answer file as #1.
    std::function<QStringList(const QString& openAnswer)> body;
};

// The Dim lines the element and properties picks start with.
QStringList vkLocateDims();

// The macros' two-argument arctangent, "Function Atn2(x As Double, y As Double) As Double":
// the angle of the direction (x, y).
QStringList vkAtn2FunctionLines();

QStringList vkLocateMacroLines(const LocateMacro& macro, const QString& prompt,
                               const QString& answerFile, const QString& companionFile);

struct LocateAnswer
{
    int waited = 0;                    // the wait's result: 1 or 2 came, 0 or below not
    std::optional<QStringList> lines;  // the answer file, when it came
};

// Runs the macro through the bridge window's memo without waiting and waits for its companion
// file (20 seconds, the prompt as the wait's text). The answer and companion files are gone
// afterwards.
LocateAnswer vkRunLocateMacro(const LocateMacro& macro, const QString& prompt,
                              const QString& timeoutText);
