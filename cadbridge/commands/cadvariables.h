#pragma once

#include "platform/autovalue.h"

#include <QString>

// System variables of an AutoCAD-family CAD (and MicroStation's configuration variables, read).

// Sets the variable: through automation with the value as given, else as a whole number, a real
// or a text, whichever the CAD takes first; without automation the command line "<name> <value>".
// There a text goes as it is (quoted when it holds a blank), a whole number as one and a real
// with five decimals. 1 done, 0
// failed, the command's result on the command line; -100 for kinds other than 12 and 21.
int vkSetCadVariable(const QString& name, const platform::AutoValue& value);
// The same with the text that the command line gets for the value.
int vkSetCadVariable(const QString& name, const platform::AutoValue& value,
                     const QString& commandValue);

// The variable's value: an AutoCAD-family system variable (else the AutoLISP variable of that
// name), MicroStation's configuration variable. Null when nothing could be read.
platform::AutoValue vkReadCadVariable(const QString& name);
