#pragma once

#include <QColor>

// Colours as the program's forms and configurations hold them: 0x00BBGGRR, with the special
// values of the high byte kept apart.
using TColor = quint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline QColor ToQColor(TColor color)
{
    if (color & 0xFF000000u)
        return QColor();
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// An invalid colour gives clNone.
inline TColor FromQColor(const QColor& color)
{
    if (!color.isValid())
        return clNone;
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}
