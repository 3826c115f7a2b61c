#pragma once

#include <QString>

// Helpers for the blank (code 32) alone; tabs and other white space are left as they are.

void RemoveSpaces(QString& s);
QString TrimSpaces(const QString& s);
// Pads a text shorter than |n| with blanks: after it for n > 0, before it for n < 0.
QString PadSpaces(const QString& s, int n);
