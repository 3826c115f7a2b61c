#pragma once

#include "cadhost/drawing/geometry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cadhost::ustn {

// A name or path of a key-in without the double quotes around it.
QString unquoted(QString text);

// Splits at any of the separators outside double quotes; with dropQuotes the quotes go.
QStringList splitOutsideQuotes(const QString& text, const QString& separators, bool dropQuotes);

// Whether the key-in is the precision key-in "xy=" of a data point.
bool isPrecisionKeyin(const QString& keyin);
// The point of "xy=x,y[,z]" (z 0 when left out); none when the key-in is another one or its
// coordinates are not three numbers at most.
std::optional<Point3> precisionPoint(const QString& keyin);

} // namespace cadhost::ustn
