/*
 * Copies a text character by character into one that fits a quoted field: a"b becomes a''b, one
 * place longer, while each control character is replaced one for one.
 */
#include "exchange/shared/quotedtext.h"

QString QuotedFieldText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'"')
            out += QStringLiteral("''");
        else if (c.unicode() < 32 || c.unicode() == 127)
            out += u' ';
        else
            out += c;
    }
    return out;
}
