#include "common/functioncall.h"

namespace {

bool isOpening(QChar c)
{
    return c == u'(' || c == u'[';
}

bool isClosing(QChar c)
{
    return c == u')' || c == u']';
}

} // namespace

FunctionCall ParseFunctionCall(const QString& text, int maxArgs)
{
    FunctionCall call;
    qsizetype i = 0;
    for (; i < text.size() && !isOpening(text[i]); ++i)
        call.name += text[i];
    if (i == text.size())
        return call;

    QString current;
    bool any = false; // something (text or a separator) stood inside the brackets
    bool quoted = false;
    int depth = 1;
    auto flush = [&] {
        if (call.args.size() < maxArgs)
            call.args.append(current);
        current.clear();
    };
    for (++i; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
            any = true;
            continue;
        }
        if (quoted) {
            current += c;
            continue;
        }
        if (isOpening(c)) {
            ++depth;
            any = true;
            continue;
        }
        if (isClosing(c)) {
            if (--depth == 0)
                break;
            continue;
        }
        if (c == u',' && depth == 1) {
            flush();
            any = true;
            continue;
        }
        current += c;
        any = true;
    }
    if (any)
        flush();
    return call;
}
