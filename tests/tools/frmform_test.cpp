// A foreign frame form read into the template: the largest working field is the map area and
// every working field is outlined, lines and texts are placed from the map area's corner with
// their weights, colours and justifications.

#include "model/linewidthweight.h"
#include "tools/frames/frmform.h"

#include <gtest/gtest.h>

namespace {

TEST(FrmForm, TheLargestWorkingFieldIsTheMapAreaAndTheRestIsPlacedFromIt)
{
    const FrmForm form = ReadFrmForm(
        "NAGLOWEK Formularz 1\r\n"
        "POLE_ROBOCZE 10 20 60 100\r\n"
        "POLE_ROBOCZE 60 20 560 820\r\n"
        "POLE_ROBOCZE 0 0 500 800\r\n"  // as large, but later: not the map area
        "LINIA 60 20 60 820 5 kreska 0,5\r\n"
        "\r\n"
        "TEKST 600 30 610 90 6 3 x 2,5 Arkusz nr   $NRSEKCJI\r\n"
        "TEKST 570 400 580 500 5 9 x 3\r\n"
        "TEKST 570 400 580 500 2 1 x 3 Skala\r\n"
        "KOLO 1 2 3\r\n",
        65, 20);
    ASSERT_TRUE(form.area);
    EXPECT_DOUBLE_EQ(form.area->bottom, 60);
    EXPECT_DOUBLE_EQ(form.area->left, 20);
    EXPECT_DOUBLE_EQ(form.area->height, 500);
    EXPECT_DOUBLE_EQ(form.area->width, 800);

    // Three working fields outlined, four lines each, then the form's line.
    ASSERT_EQ(form.lines.size(), 13u);
    EXPECT_EQ(form.lines[0], (QStringList{"-50.0", "0.0", "0.0", "0.0", "", "0", "", ""}));
    EXPECT_EQ(form.lines[4], (QStringList{"0.0", "0.0", "500.0", "0.0", "", "0", "", ""}));
    EXPECT_EQ(form.lines[12], (QStringList{"0.0", "0.0", "0.0", "800.0", "", "4", "2", "kreska"}));

    ASSERT_EQ(form.texts.size(), 3u);
    EXPECT_EQ(form.texts[0], (QStringList{"Arkusz nr $NRSEKCJI", "540.0", "10.0", "LD", "2,5",
                                          "1.8", "LD", "", "", "2", "4", ""}));
    // Right middle: x halfway, y the right end; no words: "XXXX"; colour 9 is no code of the form.
    EXPECT_EQ(form.texts[1], (QStringList{"XXXX", "515.0", "480.0", "LD", "3", "2.2", "PS", "",
                                          "", "3", "0", ""}));
    // Middle top: x the upper end, y halfway.
    EXPECT_EQ(form.texts[2].mid(0, 3), (QStringList{"Skala", "520.0", "430.0"}));
    EXPECT_EQ(form.texts[2][6], "SG");
    EXPECT_EQ(form.texts[2][10], "0");
}

TEST(FrmForm, WithoutAWorkingFieldTheTemplatesMarginsPlaceTheRest)
{
    const FrmForm form = ReadFrmForm("POLE_ROBOCZE 5 5 5 50\nLINIA 65 20 565 20 7 ciągła 1,5\n", 65, 20);
    EXPECT_FALSE(form.area);
    ASSERT_EQ(form.lines.size(), 1u);
    EXPECT_EQ(form.lines[0], (QStringList{"0.0", "0.0", "500.0", "0.0", "", "7", "1", "ciągła"}));
    EXPECT_TRUE(ReadFrmForm("", 65, 20).lines.empty());
}

TEST(FrmForm, LineWidthsBecomeTheCadsWeights)
{
    const std::pair<double, int> cases[] = {{0, 0},   {0.15, 0}, {0.16, 1}, {0.25, 2},
                                            {0.5, 4}, {0.7, 5},  {1.0, 6},  {1.2, 6},
                                            {1.5, 7}, {2.0, 8},  {3.0, 10}, {-1, 0}};
    for (const auto& [width, weight] : cases)
        EXPECT_EQ(LineWidthToWeight(width), weight) << width;
}

} // namespace
