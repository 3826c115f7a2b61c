#pragma once

#include "cadhost/basic/basicprogram.h"

namespace cadhost::basic {

class MacroHost;

// Compiles a macro text. Raises a BasicError (not trappable) naming the line of what the
// language does not have: a statement outside the subset, a block left open, an unknown
// procedure, a member the CAD's object does not have.
Program compile(const QString& source, const MacroHost& host);

} // namespace cadhost::basic
