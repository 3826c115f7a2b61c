#include "common/textchars.h"

QString UpperCasePL(const QString& s)
{
    static const QString lower = QStringLiteral("ąćęłńóśźż");
    static const QString upper = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
    QString out = s;
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
            continue;
        }
        const qsizetype at = lower.indexOf(c);
        if (at >= 0)
            c = upper[at];
    }
    return out;
}

QString LastChar(const QString& s)
{
    return s.isEmpty() ? QString() : s.right(1);
}

void DeleteLastChar(QString& s)
{
    s.chop(1);
}
