/*
 * Rewrites plain text character by character into MTEXT codes, remembering whether underline and
 * overline are on, since the source uses one switch for both directions. The second overload wraps
 * that result in an underline.
 */
#include "common/mtextcontents.h"

QString MTextContents(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    bool underline = false;
    bool overline = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'{': out += QLatin1String("\\{"); break;
        case u'}': out += QLatin1String("\\}"); break;
        case u'\r':
            // The pair is taken as one break; otherwise it would give two paragraphs.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QLatin1String("\\P");
            break;
        case u'\n': out += QLatin1String("\\P"); break;
        case u'%':
            // "a%%ub%%uc" becomes "a\Lb\lc". Anything else after "%%" is copied as it stands, one
            // character at a time, so in "%%%u" the first "%" is kept and the rest still switches.
            if (i + 2 < text.size() && text[i + 1] == u'%') {
                const QChar code = text[i + 2].toLower();
                if (code == u'u' || code == u'o') {
                    // MTEXT underlines with L, overlines with O: upper case on, lower case off.
                    bool& on = code == u'u' ? underline : overline;
                    const QChar mtextCode = code == u'u' ? u'L' : u'O';
                    out += u'\\';
                    out += on ? mtextCode.toLower() : mtextCode;
                    on = !on;
                    i += 2;
                    break;
                }
            }
            out += c;
            break;
        default: out += c; break;
        }
    }
    return out;
}

QString MTextContents(const QString& text, bool underline)
{
    const QString contents = MTextContents(text);
    return underline ? QStringLiteral("\\L") + contents + QStringLiteral("\\l") : contents;
}
