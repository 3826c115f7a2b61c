/*
 * Checks how numbers are rounded, written and read: with a dot for files and commands, with a
 * comma for display. Writing is tested up to the limits of double and beyond, reading both on
 * clean numbers and on text typed by people. Several tests write a number and read it back, so the
 * two directions must change together.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <limits>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <stdexcept>

TEST(Numbers, RoundingIsHalfToEvenAndNeverNegativeZero)
{
    // The second argument is a power of ten: 2 rounds to hundreds, -4 to four decimals. Exact
    // halves go to the even neighbour, so 1250 is 12.5 hundreds and becomes 1200. Powers outside
    // -20..20 throw.
    EXPECT_EQ(RoundToDigit(2.5, 0), 2.0);
    EXPECT_EQ(RoundToDigit(3.5, 0), 4.0);
    EXPECT_EQ(RoundToDigit(-2.5, 0), -2.0);
    EXPECT_EQ(RoundToDigit(1250.0, 2), 1200.0);
    EXPECT_THROW(RoundToDigit(1.0, 21), std::invalid_argument);
    EXPECT_THROW(RoundToDigit(1.0, -21), std::invalid_argument);
    EXPECT_THROW(RoundFloatToStr(21, 1.0), std::invalid_argument);
    EXPECT_EQ(RoundToDigit(1.0, 20), 0.0);
    // 0.125 is an exact half in binary and goes to the even 0.12, while 1.005 is stored slightly
    // below its half. -0.001 rounds to zero and loses its sign.
    const struct {
        int decimals;
        double value;
        const char* text;
    } cases[] = {
        {2, -0.001, "0.00"}, {2, 1.005, "1.00"}, {3, 2.0, "2.000"},
        {0, 0.5, "0"},       {0, 1.5, "2"},      {2, -12.346, "-12.35"}, {2, 0.125, "0.12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundFloatToStr(c.decimals, c.value), c.text) << c.value;
    EXPECT_EQ(FloatToStrDec(2, -0.001L), "0.00");
    EXPECT_EQ(FloatToStrDot(1.5), "1.5");
    EXPECT_EQ(FloatToStrDot(-0.0), "0");
}

TEST(Numbers, WrittenWithADotWhateverTheLocale)
{
    const QLocale saved;
    // Polish uses a decimal comma, so a conversion that followed Qt's locale or the C library's
    // would show it here.
    QLocale::setDefault(QLocale(QLocale::Polish));
    std::setlocale(LC_ALL, "pl_PL.UTF-8");
    EXPECT_EQ(RoundFloatToStr(3, 1234.5), "1234.500");
    EXPECT_EQ(StrToFloatDot("1.5"), 1.5);
    // Both locales belong to the whole process and would carry over into later tests.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(saved);
}

TEST(Numbers, ExtremeValuesAreWrittenInFull)
{
    // 1e300 has 301 digits before the dot; the dot and two decimals add 3.
    EXPECT_EQ(FloatToStrDec(2, 1e300L).size(), 301 + 3);
    // Far past the largest double, so it needs the range of an extended long double. A power of
    // two whose exponent divides by four ends in 6.
    const QString power = FloatToStrDec(0, std::ldexp(1.0L, 3400));
    EXPECT_EQ(power.size(), 1024);
    EXPECT_TRUE(power.endsWith("6")) << "2^3400 written exactly";
    // The double nearest to -1.7e308 is slightly smaller in size, and its own digits are written.
    EXPECT_EQ(RoundFloatToStr(0, -1.7e308).left(5), "-1699");
    // Value x 10^decimals past the largest double: the value has nothing there to round.
    EXPECT_EQ(RoundToDigit(1e289, -20), 1e289);
    EXPECT_EQ(RoundToDigit(-1.7e308, -1), -1.7e308);
    const QString big = RoundFloatToStr(20, 1e289);
    EXPECT_EQ(big, FloatToStrDec(20, static_cast<long double>(1e289)));
    EXPECT_EQ(big.size(), 290 + 21);
}

TEST(Numbers, ShortestTextReadsBackAsTheSameNumber)
{
    for (const double value : {0.1, -1.0 / 3.0, 1e-300, 1.7976931348623157e308,
                               4.9406564841246544e-324, 123456789.125, -2.5e-7}) {
        double back = 0.0;
        ASSERT_TRUE(TryStrToFloatDot(FloatToStrDot(value), &back)) << value;
        // Compared exactly, not nearly: the smallest and the largest double must survive too.
        EXPECT_EQ(back, value);
    }
    // No file or command takes infinity or NaN: they are written as "0", as the header says.
    for (const double value : {std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(FloatToStrDot(value), "0");
}

TEST(Numbers, DisplayedWithADecimalComma)
{
    // -1 decimals means the shortest text that fits the number. -7.0625 is an exact half and goes
    // to the even -7,062.
    const struct {
        int decimals;
        double value;
        const char* text;
    } cases[] = {
        {2, 1234.5, "1234,50"}, {0, 2.5, "2"},           {2, -0.001, "0,00"}, {-1, 0.1, "0,1"},
        {-1, -12.0, "-12"},     {3, -7.0625, "-7,062"}, {-1, 1e-7, "1e-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrComma(c.decimals, c.value), c.text) << c.value;
    EXPECT_EQ(FloatToStrComma(22, 0.5), "0,5000000000000000000000") << "no error past 20";
    // Four decimals here are the power -4 in RoundToDigit.
    for (const double value : {1234.5, -0.001, 0.1, 98765.4321})
        EXPECT_DOUBLE_EQ(StrToFloatTolerant(FloatToStrComma(4, value)), RoundToDigit(value, -4));
}

TEST(Numbers, DescriptionNumbersTakeThePersonsSeparator)
{
    const struct {
        int decimals;
        double value;
        bool dot;
        const char* text;
    } cases[] = {
        {2, 102.705, false, "102,70"}, {2, 102.715, true, "102.72"}, {0, 12.5, false, "12"},
        {3, -0.0004, false, "0,000"},  {1, -12.25, true, "-12.2"},   {2, 7.0, false, "7,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.decimals, c.value, c.dot), c.text) << c.value << " dot " << c.dot;
}

TEST(Numbers, TolerantReading)
{
    // The first dot or comma is the decimal one and a later one is dropped, so "12.345,6" gives
    // 12.3456. Spaces between digits are skipped, and text that makes no number gives 0.
    const std::pair<const char*, double> cases[] = {
        {"1 234,5 m", 1234.5}, {"12.345,6", 12.3456}, {"abc", 0.0}, {"", 0.0},
        {"-3,25", -3.25},      {"E12", 12.0},         {"1e3", 1000.0}, {"1-2", 0.0},
        {"+7", 7.0},           {"0,5", 0.5},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(StrToFloatTolerant(text), value) << text;
    // The fraction is cut off, not rounded: -7.9 becomes -7.
    EXPECT_EQ(StrToIntTolerant("-7,9"), -7);
    EXPECT_EQ(StrToFloatDot("12,5m"), 12.5);
    EXPECT_EQ(StrToFloatDot("x"), 0.0);

    // Stricter than the tolerant readers: spaces may stand around the number but not inside it,
    // and a second separator is refused.
    for (const char* yes : {"1", " 1,5 ", "-2.5e3", ".5", "+4"})
        EXPECT_TRUE(IsNumber(yes)) << yes;
    for (const char* no : {"", "1,5,", "abc", "1 2", "nan", "inf", "-"})
        EXPECT_FALSE(IsNumber(no)) << no;
}

TEST(Numbers, FloatMod)
{
    // With false the result keeps the sign of the value; with true it is brought into 0..360: -1 +
    // 360 = 359.
    EXPECT_DOUBLE_EQ(FloatMod(false, -1.0, 360.0), -1.0);
    EXPECT_DOUBLE_EQ(FloatMod(true, -1.0, 360.0), 359.0);
    EXPECT_DOUBLE_EQ(FloatMod(true, 725.0, 360.0), 5.0);
}
