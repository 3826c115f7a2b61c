/*
 * Turns a colour number into a QColor, by one of two tables. In both, the low numbers are listed
 * one by one and the higher ones are computed as hue, saturation and value; a number outside 0 to
 * 255 gives white.
 */
#include "cadhost/window/palette.h"

#include <algorithm>

namespace cadhost {

namespace {

QColor ustnColor(int index)
{
    // The first sixteen as MicroStation's default table has them; the rest run through the
    // hues in rows of the same brightness, darker row by row, as that table does.
    static const QColor first[16] = {
        QColor(255, 255, 255), QColor(0, 0, 255),     QColor(0, 255, 0),     QColor(255, 0, 0),
        QColor(255, 255, 0),   QColor(255, 0, 255),   QColor(255, 127, 0),   QColor(0, 255, 255),
        QColor(64, 64, 64),    QColor(192, 192, 192), QColor(254, 0, 96),    QColor(160, 224, 0),
        QColor(0, 254, 160),   QColor(128, 0, 160),   QColor(176, 176, 176), QColor(0, 240, 240)};
    if (index >= 0 && index < 16)
        return first[index];
    if (index < 0 || index > 255)
        return Qt::white;
    // Each row holds 24 hues 15 degrees apart. Odd rows are paler, and the value drops by 40 every
    // second row: index 40 is step 24, so hue 0 in row 1, with saturation 160 and value 255. The
    // last index, 255, lands in row 9 with hue 345 and value 95.
    const int step = index - 16;
    const int hue = (step % 24) * 15;
    const int row = step / 24;
    return QColor::fromHsv(hue, row % 2 == 0 ? 255 : 160, std::max(255 - (row / 2) * 40, 60));
}

QColor acadColor(int index)
{
    static const QColor first[10] = {Qt::black,
                                     QColor(255, 0, 0),
                                     QColor(255, 255, 0),
                                     QColor(0, 255, 0),
                                     QColor(0, 255, 255),
                                     QColor(0, 0, 255),
                                     QColor(255, 0, 255),
                                     QColor(255, 255, 255),
                                     QColor(128, 128, 128),
                                     QColor(192, 192, 192)};
    if (index >= 0 && index < 10) {
        return first[index];
    }
    if (index >= 250 && index <= 255) {
        // Six greys from 51 to 251 in steps of 40.
        const int grey = 51 + (index - 250) * 40;
        return QColor(std::min(grey, 255), std::min(grey, 255), std::min(grey, 255));
    }
    // The listed colours and the greys have returned already, so this catches negative numbers and
    // those above 255.
    if (index < 10 || index > 249) {
        return Qt::white;
    }
    // 24 hues of 15 degrees; per hue five values, each full and pale.
    const int hue = ((index / 10) - 1) * 15;
    // The last digit picks the shade: its half selects the value, and an odd digit is the pale
    // variant. Index 35 gives hue 30, value 153 and saturation 127.
    const int shade = index % 10;
    static const int values[5] = {255, 204, 153, 127, 76};
    const int value = values[shade / 2];
    const int saturation = shade % 2 == 0 ? 255 : 127;
    return QColor::fromHsv(hue, saturation, value);
}

} // namespace

QColor indexColor(int index, ColorTable table)
{
    return table == ColorTable::Ustn ? ustnColor(index) : acadColor(index);
}

} // namespace cadhost
