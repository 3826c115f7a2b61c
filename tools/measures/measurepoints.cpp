/*
 * Exchanges the plane coordinates of a click on the way in and of a text on the way out, since the
 * bridge takes the northing first.
 */
#include "tools/measures/measurepoints.h"

#include "cadbridge/input/pointinput.h"
#include "cadbridge/primitives/texts.h"

std::optional<PointXYZ> AskMeasurePoint(const QString& prompt)
{
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (vkGetPoint(prompt, X, Y, Z) != 1)
        return std::nullopt;
    return PointXYZ{Y, X, Z};
}

int DrawMeasureText(const QString& text, PointXY at)
{
    return vkDrawText(text, at.y, at.x, 0.0);
}

QString DashedMeasure(const QString& text)
{
    return u'-' + text + u'-';
}
