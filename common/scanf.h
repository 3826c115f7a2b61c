#pragma once

#include <QString>

#include <initializer_list>
#include <variant>

// What a format directive fills: "%d" an int (or a real), "%f" a real, "%s" a text.
using ScanTarget = std::variant<int*, double*, long double*, QString*>;

// Reads values out of a text by a small format, filling the targets in order, and returns how
// many were stored: Sscanf("5N3O7", "%dN%dO%d", {&a, &b, &c}) gives 3.
// Blanks in the format and before a value are skipped. "%d" reads a run of "+", "-" and digits,
// "%f" also "." and "E", "%s" a run of non-blanks. Any other format character skips the text up
// to and past its next occurrence; the format's last character is never read. The scan ends at
// the first value that is missing, does not convert (also an integer beyond 32 bits) or does
// not fit its target.
int Sscanf(const QString& text, const QString& format, std::initializer_list<ScanTarget> targets);
