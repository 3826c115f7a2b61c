/*
 * Takes key-in text apart: strips quotes, splits at separators outside quotes, and reads the
 * coordinates after "xy=" as a point.
 */
#include "cadhost/ustn/keyintext.h"

#include "cadhost/input/userinput.h"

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
            // A quote left open protects the rest of the text, separators included.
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
    // The last part is added even when empty, so "a,,b" gives three parts and an empty text gives
    // one empty part.
    parts << current;
    return parts;
}

bool isPrecisionKeyin(const QString& keyin)
{
    const int equals = keyin.indexOf(QLatin1Char('='));
    // Blanks around the name are allowed, as in "xy = 1,2", but a text that starts with the equals
    // sign is not.
    return equals > 0 && keyin.left(equals).trimmed().compare(QLatin1String("XY"), Qt::CaseInsensitive) == 0;
}

std::optional<Point3> precisionPoint(const QString& keyin)
{
    if (!isPrecisionKeyin(keyin)) {
        return std::nullopt;
    }
    return pointFromCoordinates(keyin.mid(keyin.indexOf(QLatin1Char('=')) + 1));
}

} // namespace cadhost::ustn
