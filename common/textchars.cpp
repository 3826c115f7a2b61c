/*
 * Converts letters to upper case without regard to the locale, and reads or removes the last
 * character of a string.
 */
#include "common/textchars.h"

QChar UpperCasePL(QChar c)
{
    // The two strings are matched by position, so a letter has to be added to both at the same
    // place.
    static const QString lower = QStringLiteral("ąćęłńóśźż");
    static const QString upper = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - u'a' + u'A');
    if (c.unicode() < 0x80)
        return c;
    const qsizetype at = lower.indexOf(c);
    return at >= 0 ? upper[at] : c;
}

QString UpperCasePL(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        c = UpperCasePL(c);
    return out;
}

QString LastChar(const QString& s)
{
    return s.isEmpty() ? QString() : s.right(1);
}

void DeleteLastChar(QString& s)
{
    // chop() leaves an empty string as it is.
    s.chop(1);
}
