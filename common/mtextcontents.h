#pragma once

#include <QString>

// A plain text as the contents of an MTEXT, which reads "\", "{" and "}" as its own format
// codes: those are escaped, line breaks (CR, LF, CR LF) become paragraph breaks ("\P"), and the
// underline and overline switches of single-line texts ("%%u", "%%o", which MTEXT shows as they
// stand) become MTEXT's "\L" ... "\l" and "\O" ... "\o".
QString MTextContents(const QString& text);

// The same, underlined as a whole when `underline` is set.
QString MTextContents(const QString& text, bool underline);
