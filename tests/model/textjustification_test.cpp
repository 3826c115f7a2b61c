/*
 * Checks the translation of text justification codes to and from names and MicroStation numbers.
 * Names are read in Polish or English but written in Polish, and several MicroStation numbers can
 * share one code, so a round trip need not give back the form it started from. The codes in the
 * names table drive both the name test and the trip through MicroStation numbers.
 */
#include "common/textjustification.h"

#include <gtest/gtest.h>

namespace {

const struct
{
    int code;
    const char* polish;
    const char* english;
} names[] = {
    {0, "LG", "LT"},  {2, "PG", "RT"},  {6, "SG", "CT"},  {8, "LD", "LB"},
    {10, "PD", "RB"}, {14, "SD", "CB"}, {24, "LS", "LC"}, {25, "L", "L"},
    {26, "PS", "RC"}, {27, "P", "R"},   {30, "SS", "CC"}, {31, "S", "C"},
};

} // namespace

TEST(TextJustification, PolishAndEnglishNamesOfEveryCode)
{
    for (const auto& n : names) {
        EXPECT_EQ(JustificationFromText(n.polish), n.code) << n.polish;
        EXPECT_EQ(JustificationFromText(n.english), n.code) << n.english;
        EXPECT_EQ(JustificationToText(n.code), n.polish) << n.code;
    }
    // Reading is not told the language: the English C is 31, which is written as the Polish S.
    EXPECT_EQ(JustificationToText(JustificationFromText("C")), "S");
    EXPECT_EQ(JustificationToText(JustificationFromText("R")), "P");
}

TEST(TextJustification, NamesAreExact)
{
    for (const char* text : {"lg", " LG", "LG ", "", "X", "LGG", "ld", "c"})
        EXPECT_EQ(JustificationFromText(text), UnknownJustification) << '"' << text << '"';
}

TEST(TextJustification, CodesWithoutANameAreBottomLeft)
{
    // LD is the name of code 8 itself; the other codes fall back to it.
    for (const int code : {8, 99, 255, -1, 1, 7})
        EXPECT_EQ(JustificationToText(code), "LD") << code;
}

TEST(TextJustification, MicroStationNumbers)
{
    // Pairs such as 0 and 3 share a code, and numbers out of range, such as -1 and 100, read as
    // 25.
    const struct
    {
        int ustn, code;
    } cases[] = {
        {0, 0},  {3, 0},   {1, 24},  {4, 24},  {6, 6},   {7, 30},  {8, 31},   {9, 2},
        {12, 2}, {10, 26}, {13, 26}, {11, 27}, {14, 27}, {16, 8},  {20, 14},  {24, 10},
        {2, 25}, {5, 25},  {15, 25}, {17, 25}, {-1, 25}, {25, 25}, {100, 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UstnJustificationToCode(c.ustn), c.code) << c.ustn;
}

// What MicroStation is given for a code reads back as that code; a code it has no number for
// leaves the justification alone.
TEST(TextJustification, MicroStationNumbersSetReadBackAsTheirCodes)
{
    for (const auto& n : names) {
        const int set = CodeToUstnJustification(n.code);
        // -1 means that there is no number. It has to be caught here, because
        // UstnJustificationToCode(-1) is 25 and code 25 would then pass the read-back by accident.
        ASSERT_GE(set, 0) << n.code;
        EXPECT_EQ(UstnJustificationToCode(set), n.code) << n.code;
    }
    for (const int code : {-1, 1, 5, 12, 29, 32, 255})
        EXPECT_EQ(CodeToUstnJustification(code), -1) << code;
}
