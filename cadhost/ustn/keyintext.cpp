#include "cadhost/ustn/keyintext.h"

namespace cadhost::ustn {

QString unquoted(QString text)
{
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        text = text.mid(1, text.size() - 2);
    }
    return text;
}

QStringList splitOutsideQuotes(const QString& text, const QString& separators, bool dropQuotes)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            if (dropQuotes) {
                continue;
            }
        }
        if (!quoted && separators.contains(c)) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

} // namespace cadhost::ustn
