#pragma once

#include <QStringList>

#include <optional>

// A generated MicroStation BASIC macro that answers through a file: "Sub main", the `prelude`
// lines, the line that opens a fresh temporary answer file as #1, the `body` lines (which write
// the answers, one a line), "Close #1" and "End Sub". Run in the IMacro memo of vkFrm by
// vkRunMacroLines. The lines of the answer, or nothing when the macro did not run (MicroStation
// CONNECT, a time-out) or wrote no file; the answer file is deleted either way.
std::optional<QStringList> vkRunAnswerMacro(const QStringList& prelude, const QStringList& body);

// A text answer written with "Write #", which encloses texts in double quotes: the text
// without them. A line without the pair (a number, or a "Print #" answer) stays as it is.
QString vkWrittenText(const QString& line);
