/*
 * Shortens point codes to their stored length and tells whether a list has any.
 */
#include "common/geopnt.h"

#include <algorithm>

QString CutPointCode(const QString& code)
{
    return code.left(PointCodeLength);
}

bool HasPointCodes(const TGeoPntList& points)
{
    return std::any_of(points.begin(), points.end(),
                       [](const TGeoPnt& p) { return !p.Code.isEmpty(); });
}
