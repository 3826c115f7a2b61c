#pragma once

#include <QString>

namespace cadhost::lisp {

// Numbers as LISP writes and reads them: always "." and no locale.

// rtos: mode 1 scientific ("1.2500E+01"), 2 decimal ("12.500000"); modes 3 to 5 (feet and
// inches, fractions) are written as decimal.
QString distanceText(double value, int mode, int precision);
// angtos: mode 0 degrees, 1 degrees/minutes/seconds ("45d30'0\""), 2 grads ("50.0000g"),
// 3 radians ("0.7854r"); mode 4 (surveyor's units) as degrees. The angle is taken into
// 0 ... 2 pi first.
QString angleText(double radians, int mode, int precision);
QString fixedText(double value, int decimals);
// The shortest text that reads back as the same real, with "." ("0.35", "2.0").
QString shortestText(double value);
// atoi and atof: the number at the start of the text (after blanks), 0 when there is none.
qint64 leadingInteger(const QString& text);
double leadingReal(const QString& text);

} // namespace cadhost::lisp
