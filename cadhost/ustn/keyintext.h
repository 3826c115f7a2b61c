#pragma once

#include <QString>
#include <QStringList>

namespace cadhost::ustn {

// A name or path of a key-in without the double quotes around it.
QString unquoted(QString text);

// Splits at any of the separators outside double quotes; with dropQuotes the quotes go.
QStringList splitOutsideQuotes(const QString& text, const QString& separators, bool dropQuotes);

} // namespace cadhost::ustn
