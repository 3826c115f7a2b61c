#pragma once

#include <QString>

#include <optional>

// The one place where texts from outside (names, paths, user texts) are put into what the CAD
// runs: AutoLISP, MicroStation BASIC, MicroStation key-ins and AutoCAD-family command lines.
// Whatever the text holds, it stays one value of the target language and cannot end the
// statement, key-in or command it is part of.

// A LISP string literal with its quotes: "\" and a double quote get a backslash, line breaks,
// tabs and escapes their letter (\r \n \t \e), other control characters their octal code.
QString vkLispString(const QString& text);

// A BASIC string literal with its quotes: a double quote is doubled; a control character (a
// line break would end the statement) is joined in as Chr$(code).
QString vkBasicString(const QString& text);

// A value of a MicroStation key-in ("lv=<text>"): nothing when it holds a ";" (the start of
// another key-in) or a line break.
std::optional<QString> vkKeyinArgument(const QString& text);

// A file path in a MicroStation key-in ("MACRO", "RD=", "VBA LOAD", "@"), in double quotes so
// that blanks stay inside it; nothing when it holds a double quote, a ";" or a line break, which
// a key-in cannot carry.
std::optional<QString> vkKeyinPath(const QString& path);

// A name typed on the AutoCAD-family command line: in double quotes when it holds a blank (a
// blank ends a word there); nothing when it holds a double quote or a line break, which no
// command line takes inside a name.
std::optional<QString> vkCommandLineName(const QString& name);
// The same text always in double quotes (file paths, "project!macro").
std::optional<QString> vkCommandLineQuoted(const QString& text);
