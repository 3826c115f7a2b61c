#pragma once

#include "cadhost/lisp/value.h"

#include <QString>

namespace cadhost::lisp {

// A value as prin1 writes it (strings in double quotes with their escapes) or, not quoted,
// as princ writes it (strings as they are).
QString printedForm(const Value& value, bool quoted);
// A real as LISP prints it: six significant digits, always with a decimal point ("2.0",
// "0.333333", "1.0e+020").
QString realText(double value);

} // namespace cadhost::lisp
