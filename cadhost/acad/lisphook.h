#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <optional>

namespace cadhost {

// Where the command line hands LISP: an evaluator plugs in here (CommandLine::setLispHook).
// Without one the command line knows only "(command)", which ends the running command.
class LispHook
{
public:
    virtual ~LispHook() = default;

    // Evaluates LISP text (one or more expressions) typed at the command line or given to
    // EvaluateLispExpression: the value of the last one, or nothing when evaluation failed
    // (the evaluator tells the person why). Typed at a prompt, the value answers it; typed
    // while no command runs, the command line shows `printed`, the value as LISP prints it.
    virtual std::optional<platform::AutoValue> evaluate(const QString& text, QString* printed = nullptr) = 0;

    // A command defined in LISP as C:<name> (name without the "C:"), any case.
    virtual bool hasCommand(const QString& name) const = 0;
    virtual void runCommand(const QString& name) = 0;
};

} // namespace cadhost
