#pragma once

#include <QStringList>

// Names a user or a file may hand the program: blanks, quotes, separators of the CAD's
// languages, a LISP text that would erase the drawing, line breaks and control characters,
// backslashes and Polish letters, and texts that begin with what a command line reads as syntax
// ("(", "!", "'", "^").
const QStringList& HostileNames();
