#pragma once

#include <QString>

namespace cadhost::basic {

class MacroHost;

// What a macro may take: steps (statements run) and wall time, so that a loop that never
// ends stops with an error instead of hanging the CAD. Set far above what real work needs:
// the element dump of a drawing of a million elements runs some 50 million steps.
struct MacroLimits
{
    qint64 steps = 200'000'000;
    qint64 milliseconds = 120'000;
    // When set, Open and Kill reach only files inside this folder (a file elsewhere is not
    // found); the CAD itself sets none.
    QString fileFolder;
};

struct MacroResult
{
    bool ok = false;
    int line = 0;    // of the error
    QString message; // the error, without its line
};

// Compiles the macro text and runs its Sub main against the CAD. An error that no On Error
// handler takes stops the macro where it stands: what it did so far stays done, the files it
// opened are closed.
MacroResult runMacro(const QString& source, MacroHost& host, const MacroLimits& limits = {});

} // namespace cadhost::basic
