/*
 * Builds two 256-colour palettes and translates colour numbers between MicroStation and AutoCAD.
 * Fixed tables cover the basic colours; the remaining ones go through the nearest colour of the
 * other palette. The MicroStation palette borrows entries from the AutoCAD one, so makeAcadPalette
 * must not in turn use vkUstnPalette.
 */
#include "cadbridge/symbology/colortables.h"

#include <QHash>

#include <array>
#include <cmath>

namespace {

constexpr int kAcadByLayer = 256;
constexpr int kAcadByBlock = 0;
constexpr int kUstnByLevel = -1;
constexpr int kUstnByCell = -2;

// A colour of the hue (degrees) at full saturation, brightness `value` (0..255); `pale` mixes
// three quarters of the brightness into the other channels.
WinColor hueColor(double hue, int value, bool pale)
{
    // A channel is full within 60 degrees of its own hue and fades to nothing at 120. Hue 30 at
    // 255 gives shares 1, 0.5 and 0, so (255, 128, 0); pale gives (255, 223, 191).
    auto channel = [&](double offset) {
        // Distance from the channel's own hue on the colour circle, folded to 0..180.
        double d = std::fmod(std::abs(hue - offset), 360.0);
        if (d > 180.0)
            d = 360.0 - d;
        const double share = std::clamp(2.0 - d / 60.0, 0.0, 1.0);
        const double mixed = pale ? 0.75 + 0.25 * share : share;
        return int(std::lround(mixed * value));
    };
    return RGBColor(channel(0.0), channel(120.0), channel(240.0));
}

// 24 hues in steps of 15 degrees, each in five brightnesses, full and pale.
WinColor rampColor(int step)
{
    // Whole-number division splits the step, which must be 0 to 239: step 27 has hue 30,
    // brightness 127 and, being odd, is pale.
    static constexpr std::array<int, 5> kValues = {255, 204, 153, 127, 76};
    return hueColor(15.0 * (step / 10), kValues[(step % 10) / 2], step % 2 == 1);
}

QList<WinColor> makeAcadPalette()
{
    QList<WinColor> palette = {
        RGBColor(0, 0, 0),       RGBColor(255, 0, 0),    RGBColor(255, 255, 0), RGBColor(0, 255, 0),
        RGBColor(0, 255, 255),   RGBColor(0, 0, 255),    RGBColor(255, 0, 255), RGBColor(0, 0, 0),
        RGBColor(162, 162, 162), RGBColor(239, 239, 239)};
    // Position in the list is the colour index: 10 fixed colours, 240 ramp colours and 6 greys
    // make 256.
    for (int index = 10; index < 250; ++index)
        palette << rampColor(index - 10);
    for (const int grey : {51, 91, 132, 173, 214, 255})
        palette << RGBColor(grey, grey, grey);
    return palette;
}

QList<WinColor> makeUstnPalette()
{
    QList<WinColor> palette = {RGBColor(255, 255, 255), RGBColor(0, 0, 255),
                               RGBColor(0, 255, 0),     RGBColor(255, 0, 0),
                               RGBColor(255, 255, 0),   RGBColor(255, 0, 255),
                               RGBColor(255, 127, 0),   RGBColor(0, 255, 255),
                               RGBColor(64, 64, 64),    RGBColor(192, 192, 192)};
    // 10 to 14 as the AutoCAD colours they translate to, 15 a middle grey, then the ramp.
    for (const int acad : {240, 70, 130, 190, 9})
        palette << vkAcadPalette()[acad];
    palette << RGBColor(128, 128, 128);
    // The ramp starts at 16 here and at 10 in the AutoCAD palette, so MicroStation's 16 equals
    // AutoCAD's 10.
    for (int index = 16; index < 256; ++index)
        palette << rampColor(index - 16);
    return palette;
}

int nearestIndex(WinColor color, const QList<WinColor>& palette)
{
    int index = 0;
    NearestPaletteColor(color, palette, index);
    return index;
}

} // namespace

const QList<WinColor>& vkAcadPalette()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<WinColor> palette = makeAcadPalette();
    return palette;
}

const QList<WinColor>& vkUstnPalette()
{
    static const QList<WinColor> palette = makeUstnPalette();
    return palette;
}

int vkAcadColorFromUstnColor(int color)
{
    // Indexed by the MicroStation colour, 0 to 14; vkUstnColorFromAcadColor holds the same pairs
    // the other way round, so change both together.
    static constexpr std::array<int, 15> kTable = {7,  5,   3,   1,  2,   6,   30, 36,
                                                   31, 142, 240, 70, 130, 190, 9};
    // Colours 3 and 19 both leave 3 and become AutoCAD's 1.
    const int remainder = color % 16; // the sign follows the colour: -1 and -2 stay
    if (remainder == kUstnByCell)
        return kAcadByBlock;
    if (remainder < 0)
        return kAcadByLayer;
    // The table ends at 14, so 15 must be handled before the lookup.
    if (remainder == 15)
        return nearestIndex(vkUstnPalette()[15], vkAcadPalette());
    return kTable[std::size_t(remainder)];
}

int vkUstnColorFromAcadColor(int color)
{
    // Colours 0 to 14 come back unchanged after both translations; 19 goes out as 1 and comes back
    // as 3.
    static const QHash<int, int> kTable = {{1, 3},   {2, 4},    {3, 2},   {5, 1},    {6, 5},
                                           {7, 0},   {9, 14},   {30, 6},  {31, 8},   {36, 7},
                                           {70, 11}, {130, 12}, {142, 9}, {190, 13}, {240, 10}};
    // Tested before the other negatives, which would otherwise turn -2 into by level.
    if (color == kAcadByBlock || color == kUstnByCell)
        return kUstnByCell;
    if (color == kAcadByLayer || color < 0)
        return kUstnByLevel;
    if (color > kAcadByLayer)
        return 0;
    if (const auto it = kTable.find(color); it != kTable.end())
        return it.value();
    // Only 1 to 255 get this far, so the index lies inside the palette; 4, for one, is not in the
    // table and is matched by its colour.
    return nearestIndex(vkAcadPalette()[color], vkUstnPalette());
}
