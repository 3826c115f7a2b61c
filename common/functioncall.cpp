/*
 * Splits a call text in one pass, where the bracket depth and a quote flag decide whether a
 * character joins the name, joins the current argument or is dropped.
 */
#include "common/functioncall.h"

FunctionCall ParseFunctionCall(const QString& text, int maxArgs)
{
    FunctionCall call;
    QString current;
    int depth = 0;
    bool quoted = false;
    auto endArgument = [&] {
        // Surplus arguments are still scanned but not kept: with maxArgs 1, "f(a,b)" gives only
        // "a".
        if (call.args.size() < maxArgs)
            call.args.append(current);
        current.clear();
    };
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            if (--depth == 0) {
                endArgument();
                break;
            }
        } else if (depth == 0) {
            call.name += c;
        } else if (depth == 1) {
            if (c == u',' && !quoted)
                endArgument();
            else
                current += c;
        }
    }
    return call;
}
