#pragma once

#include <QString>

// Makes an AutoCAD-family CAD evaluate an AutoLISP text: through EvaluateLispExpression where
// the IntelliCAD program has it, typed when short and there is no automation, otherwise loaded
// from a ".lsp" file in the temporary folder (added to TRUSTEDPATHS for the load). The text's
// own answer file tells the caller what it did. Strings put into the text from outside go
// through vkLispString (cadbridge/escaping.h). 1 sent, 0 failed, -100 not an AutoCAD-family CAD.
int vkEvalLisp(const QString& lisp);

// LISP texts shorter than this are typed when there is no automation.
inline constexpr int kTypedLispLimit = 100;
