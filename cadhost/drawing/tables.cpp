/*
 * Checks symbol names and single-line texts, and measures linetype patterns.
 */
#include "cadhost/drawing/tables.h"

#include <cmath>

namespace cadhost {

bool isValidSymbolName(const QString& name)
{
    static const QString forbidden = QStringLiteral("<>/\\\":;?*|,=`");
    // Spaces alone count as empty.
    if (name.trimmed().isEmpty()) {
        return false;
    }
    for (const QChar c : name) {
        if (forbidden.contains(c)) {
            return false;
        }
    }
    return true;
}

bool isSingleLineText(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

double Linetype::patternLength() const
{
    double length = 0.0;
    // Gaps are stored negative, so signs are dropped: {0.5, -0.25, 0, -0.25} gives 1.0.
    for (double dash : pattern) {
        length += std::abs(dash);
    }
    return length;
}

} // namespace cadhost
