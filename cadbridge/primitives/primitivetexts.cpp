/*
 * Writes numbers and swapped points as text with a set number of decimals: X 100, Y 200 with 3
 * decimals becomes "200.000,100.000", and a z is appended unswapped.
 */
#include "cadbridge/primitives/primitivetexts.h"

#include "common/numbers.h"

QString vkNumberText(NumberText kind, int decimals, double value)
{
    if (kind == NumberText::Rounded)
        return FloatToStrDec(decimals, value);
    return QString::number(value, 'f', decimals);
}

QString vkPointText(NumberText kind, int decimals, double x, double y)
{
    return vkNumberText(kind, decimals, y) + u',' + vkNumberText(kind, decimals, x);
}

QString vkPointText(NumberText kind, int decimals, double x, double y, double z)
{
    return vkPointText(kind, decimals, x, y) + u',' + vkNumberText(kind, decimals, z);
}
