/*
 * Maps font numbers to text style names and back; 0 to 255 survive the round trip.
 */
#include "cadhost/ustn/activesettings.h"

namespace cadhost::ustn {

QString fontStyleName(int font)
{
    return font == 0 ? QStringLiteral("Standard") : QStringLiteral("Font %1").arg(font);
}

int fontNumberOfStyle(const QString& styleName)
{
    if (styleName.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) {
        return 0;
    }
    if (styleName.startsWith(QLatin1String("Font "), Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = styleName.mid(5).toInt(&ok);
        // "Font 0" gives -1, because 0 has its own name, "Standard".
        if (ok && n > 0 && n < 256) {
            return n;
        }
    }
    return -1;
}

} // namespace cadhost::ustn
