#pragma once

#include <QString>

#include <optional>

// Makes an AutoCAD-family CAD evaluate an AutoLISP text: through EvaluateLispExpression where
// the IntelliCAD program has it, typed when short and there is no automation, otherwise loaded
// from a ".lsp" file in the temporary folder (added to TRUSTEDPATHS for the load, by the object
// model or, without automation, by the command line's AutoLISP). The text's
// own answer file tells the caller what it did. Strings put into the text from outside go
// through vkLispString (cadbridge/escaping.h). 1 sent, 0 failed, -100 not an AutoCAD-family CAD.
int vkEvalLisp(const QString& lisp);

// What an AutoLISP expression gives, as the CAD prints it (princ) into an answer file: the
// first line. Nothing when the text could not be sent or the CAD wrote no answer. The
// expression is the caller's own; values from outside go into it through vkLispString.
std::optional<QString> vkLispValue(const QString& expression);

// Without automation, where TRUSTEDPATHS cannot be read and set by the object model: AutoLISP
// typed before a load that adds the folder (a path ending in a separator) to TRUSTEDPATHS and
// keeps the old value in the CAD, and AutoLISP put first into the file loaded that gives the
// old value back. A CAD without the variable is left as it is.
QString vkTrustFolderLisp(const QString& folder);
QString vkRestoreTrustLisp();

// LISP texts shorter than this are typed when there is no automation.
inline constexpr int kTypedLispLimit = 100;
