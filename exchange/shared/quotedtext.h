#pragma once

#include <QString>

// A drawing's text as the line formats of the exchange files (TANGO, EwMapa) can hold it
// between double quotes on one line: a double quote becomes two apostrophes, and a line break,
// a tab or another control character a blank, as neither format has a way to escape them and
// each would end the field or the record.
QString QuotedFieldText(const QString& text);
