/*
 * Splits at the first "@": "Tree@45" becomes "Tree" and 45, while "a@b@30" stays whole and gives
 * 0.
 */
#include "tools/special/anglesuffix.h"

#include "common/numbers.h"

double SplitAngleSuffix(QString& id)
{
    const qsizetype at = id.indexOf(u'@');
    if (at < 1)
        return 0.0;
    double angle = 0.0;
    if (!TryStrToFloatDot(id.mid(at + 1), &angle))
        return 0.0;
    id.truncate(at);
    return angle;
}
