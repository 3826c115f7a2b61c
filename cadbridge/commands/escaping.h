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
// another key-in), a line break, a double quote without its pair (the CAD reads on to the next
// quote as one stretch, over the ";" of the key-ins after it), or a letter that code page 1250,
// in which key-ins travel, cannot carry (the CAD would get "?" in its place). Quotes in pairs
// stay as they are.
std::optional<QString> vkKeyinArgument(const QString& text);
// Why vkKeyinArgument refuses a text, in words for the person; empty when it takes it.
QString vkKeyinRefusal(const QString& text);
// A text that ends the key-ins it is sent with ("P,PTEXT;T,<text>", the text alone): as
// vkKeyinArgument, but a quote without its pair stays, as no key-in follows it.
std::optional<QString> vkKeyinTail(const QString& text);
// Why a text cannot travel in code page 1250 (key-ins, DDE), in words; empty when it can.
QString vkCodePageRefusal(const QString& text);

// A text in double quotes in a MicroStation key-in ("TEXTEDITOR PLAYCOMMAND INSERT_TEXT"):
// nothing when it holds a double quote (the end of the text) or what vkKeyinArgument refuses.
std::optional<QString> vkKeyinQuotedText(const QString& text);

// A file path in a MicroStation key-in ("MACRO", "RD=", "VBA LOAD", "@"), in double quotes so
// that blanks stay inside it; nothing when it holds a double quote, a ";" or a line break, which
// a key-in cannot carry.
std::optional<QString> vkKeyinPath(const QString& path);

// Whether the AutoCAD-family command line takes a text as a plain answer to its prompt. Not when
// it holds a control character (Esc cancels the command even inside quotes and the rest runs as
// commands of its own; a line break ends the answer) or a double quote, nor when it begins with
// what the command line reads as syntax at any prompt: "(" LISP, "!" a LISP variable, "'" a
// transparent command, "^" a control key ("^C" cancels).
bool vkIsPlainCommandLineText(const QString& text);
// Why the command line does not take a text as a plain answer, in words for the person; empty
// when it does.
QString vkCommandLineRefusal(const QString& text);

// A name typed on the AutoCAD-family command line: in double quotes when it holds a blank (a
// blank ends a word there); nothing when it is not plain text (above).
std::optional<QString> vkCommandLineName(const QString& name);
// The same text always in double quotes (file paths, "project!macro").
std::optional<QString> vkCommandLineQuoted(const QString& text);
// A text for a prompt that takes blanks (the rest of the line is the answer), as it stands;
// nothing when it is not plain text.
std::optional<QString> vkCommandLineText(const QString& text);

// A name as a CAD wildcard pattern (ssget filters, wcmatch) that matches the name itself: each
// of "#", "@", ".", "*", "?", "~", "[", "]", "," and "`" gets a backquote before it.
QString vkWildcardLiteral(const QString& name);
