/*
 * Pins the tables that translate colours and weights between MicroStation and AutoCAD, and the
 * reading of colour texts that rests on them. Fixed pairs are compared in both directions; where a
 * colour has no fixed partner, the expected index is worked out with NearestPaletteColor over the
 * two palettes. The tests of texts set the global vkCadKind, which decides whose numbering the
 * index is given in, so their fixture resets the bridge state afterwards.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colortables.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/symbology/weighttables.h"

#include <gtest/gtest.h>

namespace {

// Takes the colour at a MicroStation index and finds the closest entry of AutoCAD's palette. The
// answer comes back through the index argument, not through the return value.
int nearestAcadTo(int ustn)
{
    int index = -1;
    NearestPaletteColor(vkUstnPalette()[ustn], vkAcadPalette(), index);
    return index;
}

int nearestUstnTo(int acad)
{
    int index = -1;
    NearestPaletteColor(vkAcadPalette()[acad], vkUstnPalette(), index);
    return index;
}

// The connected kind decides the terms of a colour text's index.
class ColorTexts : public ::testing::Test
{
protected:
    void TearDown() override { vkResetBridgeState(); }
};

} // namespace

TEST(ColorTables, ThePalettesHoldTheirFixedEntries)
{
    ASSERT_EQ(vkAcadPalette().size(), 256);
    ASSERT_EQ(vkUstnPalette().size(), 256);
    // Colours repeat in this palette: 0 and 7 are both black, 1 and 10 both red. A colour value
    // alone therefore does not settle the index.
    const QList<WinColor> acad = {
        RGBColor(0, 0, 0),       RGBColor(255, 0, 0),   RGBColor(255, 255, 0),
        RGBColor(0, 255, 0),     RGBColor(0, 255, 255), RGBColor(0, 0, 255),
        RGBColor(255, 0, 255),   RGBColor(0, 0, 0),     RGBColor(162, 162, 162),
        RGBColor(239, 239, 239), RGBColor(255, 0, 0),   RGBColor(255, 191, 191)};
    EXPECT_EQ(vkAcadPalette().mid(0, 12), acad);
    // The same colours stand at other places here: red is 3 where AutoCAD has 1, and blue is 1
    // where AutoCAD has 5.
    const QList<WinColor> ustn = {RGBColor(255, 255, 255), RGBColor(0, 0, 255),
                                  RGBColor(0, 255, 0),     RGBColor(255, 0, 0),
                                  RGBColor(255, 255, 0),   RGBColor(255, 0, 255),
                                  RGBColor(255, 127, 0),   RGBColor(0, 255, 255),
                                  RGBColor(64, 64, 64),    RGBColor(192, 192, 192)};
    EXPECT_EQ(vkUstnPalette().mid(0, 10), ustn);
}

TEST(ColorTables, ColoursTranslateBetweenMicroStationAndAutoCad)
{
    struct Case
    {
        int ustn;
        int acad;
    };
    // MicroStation -> AutoCAD: the fixed table, by its remainder modulo 16.
    for (const Case& c : {Case{0, 7}, Case{3, 1}, Case{6, 30}, Case{14, 9}, Case{20, 2},
                          Case{-1, 256}, Case{-2, 0}, Case{255, nearestAcadTo(15)}})
        EXPECT_EQ(vkAcadColorFromUstnColor(c.ustn), c.acad) << c.ustn;
    // 15 and 31 both leave 15, the one remainder that goes by the nearest colour; 255 does too, as
    // 15 * 16 + 15. By contrast 20 leaves 4, yellow, which is AutoCAD's 2. This is also why the
    // round trip at the end stops at 14.
    EXPECT_EQ(vkAcadColorFromUstnColor(15), vkAcadColorFromUstnColor(31));
    EXPECT_EQ(vkAcadColorFromUstnColor(15), nearestAcadTo(15));

    // AutoCAD -> MicroStation: the fixed table, else the nearest MicroStation colour.
    for (const Case& c : {Case{3, 1}, Case{0, 7}, Case{-2, 0}, Case{-2, -2}, Case{-1, 256},
                          Case{-1, -1}, Case{nearestUstnTo(8), 8}, Case{0, 257}})
        EXPECT_EQ(vkUstnColorFromAcadColor(c.acad), c.ustn) << c.acad;
    EXPECT_EQ(vkUstnColorFromAcadColor(4), 7) << "cyan: MicroStation's cyan";

    // The fixed tables are each other's inverse.
    for (int ustn = 0; ustn < 15; ++ustn)
        EXPECT_EQ(vkUstnColorFromAcadColor(vkAcadColorFromUstnColor(ustn)), ustn) << ustn;
}

TEST(ColorTables, WeightsTranslateBetweenWeightNumbersAndLineWeights)
{
    // The two directions are not exact inverses. Weights 9 and 11 both give 158, and 158 goes back
    // to 9; weights 15 and 23 both give 211. Line weights between the table's values still find a
    // weight: 20 goes to 1, like 18.
    struct Case
    {
        int weight;
        int lineWeight;
    };
    for (const Case& c : {Case{0, 15}, Case{2, 25}, Case{8, 140}, Case{9, 158}, Case{11, 158},
                          Case{14, 200}, Case{15, 211}, Case{23, 211}, Case{-1, -1}})
        EXPECT_EQ(vkLineWeightFromUstnWeight(c.weight), c.lineWeight) << c.weight;
    for (const Case& c : {Case{1, 18}, Case{1, 20}, Case{4, 53}, Case{6, 106}, Case{9, 158},
                          Case{14, 200}, Case{15, 211}, Case{0, 13}, Case{0, 15}, Case{-1, -1}})
        EXPECT_EQ(vkUstnWeightFromLineWeight(c.lineWeight), c.weight) << c.lineWeight;
}

TEST_F(ColorTexts, AColourTextGivesTheIndexInTheConnectedKindsTerms)
{
    struct Case
    {
        const char* text;
        int ustn; // the index with MicroStation connected
        int acad; // with an AutoCAD-family CAD
    };
    // A bare number is read in MicroStation's numbering and translated for AutoCAD. When a text
    // has a word for each side, each side takes its own untranslated: "ustn3 acad6" gives AutoCAD
    // 6, although 3 alone would translate to 1. An rgb word goes to the nearest palette entry, so
    // 0,0,250 becomes blue, 1 or 5.
    const std::vector<Case> cases = {
        {"7", 7, vkAcadColorFromUstnColor(7)},
        {" 7 ", 7, vkAcadColorFromUstnColor(7)},
        {"ustn3", 3, 1},
        {"acad1", vkUstnColorFromAcadColor(1), 1},
        {"ACAD5", 1, 5},
        {"ustn3 acad6", 3, 6},
        {"ustn3;acad6", 3, 6},
        {"rgb:255,0,0", 3, 1},
        {"RGB:0,0,250", 1, 5},
        {"12 34", 12, vkAcadColorFromUstnColor(12)}, // several words: the first
        {"kolor;9", 0, 7},                           // the first word, which reads as 0
    };
    for (const Case& c : cases) {
        vkCadKind = CadKind::Ustn;
        EXPECT_EQ(vkColorIndexFromText(QString::fromLatin1(c.text)), c.ustn) << c.text;
        for (const int kind : {CadKind::Acad, CadKind::Icad, CadKind::AcadR14}) {
            vkCadKind = kind;
            EXPECT_EQ(vkColorIndexFromText(QString::fromLatin1(c.text)), c.acad)
                << c.text << " kind " << kind;
        }
    }
}

TEST_F(ColorTexts, OnlyAnRgbWordGivesRedGreenAndBlue)
{
    vkCadKind = CadKind::Ustn;
    int index = 0;
    // The three parts keep their values when the text has no rgb word, so a caller has to set them
    // beforehand. Three different values make a stray write change the sum of 6.
    int red = 1, green = 2, blue = 3;
    vkParseColorText("ustn4", index, red, green, blue);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(red + green + blue, 6) << "unchanged";

    // With x read as 0 the colour is (250, 0, 10), and the closest entry is pure red, index 3 in
    // MicroStation's palette.
    vkParseColorText("rgb:250,x,10", index, red, green, blue);
    EXPECT_EQ(red, 250);
    EXPECT_EQ(green, 0) << "not numeric";
    EXPECT_EQ(blue, 10);
    EXPECT_EQ(index, 3) << "nearest to red";
}
