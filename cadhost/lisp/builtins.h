#pragma once

#include "cadhost/lisp/interpreter.h"

#include <span>
#include <vector>

namespace cadhost::lisp {

// The built-ins by concern, one file each; the interpreter binds them to their symbols.
std::span<const Builtin> controlBuiltins();   // special forms, predicates, apply, errors
std::span<const Builtin> listBuiltins();      // car ... subst, member
std::span<const Builtin> numberBuiltins();    // arithmetic, comparison, rtos, angtos
std::span<const Builtin> stringBuiltins();    // strcat ... vl-string-subst, wcmatch
std::span<const Builtin> fileBuiltins();      // open, close, write-line, print, load
std::span<const Builtin> entityBuiltins();    // entget, entmod, entmake, handent, ...
std::span<const Builtin> selectionBuiltins(); // ssget, ssname, sslength, ssadd
std::span<const Builtin> tableBuiltins();     // tblsearch, tblnext, regapp
std::span<const Builtin> inputBuiltins();     // getpoint, getcorner, entsel, initget, ...
std::span<const Builtin> cadBuiltins();       // getvar, setvar, command, vl-load-com
std::vector<std::span<const Builtin>> coreBuiltinGroups();

// What vl-load-com adds: the vlax functions.
std::span<const Builtin> activeXBuiltins();
// A vla function (vla-get-X, vla-put-X, vla-X) made on first use once vl-load-com ran; nil
// for any other name.
Value activeXFunction(Interpreter& interpreter, const QString& name);

} // namespace cadhost::lisp
