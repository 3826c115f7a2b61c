#pragma once

#include "cadhost/basic/basicvalue.h"

#include <QString>

#include <vector>

namespace cadhost::basic {

class Machine;

// The functions of the language the macros call (Str$, Val, Mid$ ...), by lower-case name
// without the type character. Arity is checked when the macro is compiled.
bool isBuiltin(const QString& name);
bool builtinTakes(const QString& name, int count);
Value callBuiltin(Machine& machine, const QString& name, const std::vector<Value>& arguments);

// Format$ with a pattern of "0", "#", ".", "," and literal characters, or a named format.
QString formatNumber(double value, const QString& pattern);

} // namespace cadhost::basic
