/*
 * Checks small text, colour and extreme-value helpers, most through tables that pair an input with
 * its expected result. The tests share no state, so they can run in any order. Empty input has
 * cases of its own, because the helpers answer it with a fixed value and not an error.
 */
#include "common/textvalues.h"

#include <gtest/gtest.h>

TEST(TextValues, IncNumberInText)
{
    // A plain number is rounded half to even before one is added: 12.5 becomes 12 and then 13,
    // 13.5 becomes 14 and then 15. With a decimal comma the text is no number, so 12,5 just gets a
    // 2 appended.
    const std::pair<const char*, const char*> cases[] = {
        {"", "1"},        {"7", "8"},       {"12.5", "13"}, {"13.5", "15"},  {"12,5", "12,52"},
        {"abc", "abc2"},  {"E5", "E6"},     {"e12", "e13"}, {"P12a", "P13a"}, {"-3", "-2"},
        {"0", "1"},       {"1 2", "1 22"},  {"P0", "P02"},  {"ee", "ee2"},   {"12a12", "12a122"},
    };
    for (const auto& [text, next] : cases)
        EXPECT_EQ(IncNumberInText(text), next) << text;
}

TEST(TextValues, PolishToAscii)
{
    EXPECT_EQ(PolishToAscii(QString::fromUtf8("Sieć ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ ü")),
              QString::fromUtf8("Siec acelnoszz ACELNOSZZ ü"));
}

TEST(TextValues, NearestPaletteColor)
{
    const QList<WinColor> palette = {RGBColor(0, 0, 0), RGBColor(128, 0, 0), RGBColor(255, 0, 0),
                                     RGBColor(255, 0, 0)};
    const struct {
        WinColor color;
        int index;
    } cases[] = {
        {RGBColor(255, 0, 0), 2},   // exact, first of equals
        {RGBColor(200, 10, 10), 2}, // nearer to red than to dark red
        {RGBColor(70, 0, 0), 1},
        {RGBColor(10, 10, 10), 0},
    };
    for (const auto& c : cases) {
        int index = -1;
        EXPECT_EQ(NearestPaletteColor(c.color, palette, index), palette[c.index]);
        EXPECT_EQ(index, c.index);
    }
    // Starts at 0 so that the -1 expected for an empty palette must have been written by the call.
    int index = 0;
    NearestPaletteColor(RGBColor(1, 2, 3), {}, index);
    EXPECT_EQ(index, -1);
}

TEST(TextValues, MinAndMax)
{
    EXPECT_EQ(MinOfDoubles({3.0, -1.5, 2.0}), -1.5);
    EXPECT_EQ(MaxOfDoubles({3.0, -1.5, 2.0}), 3.0);
    EXPECT_EQ(MaxOfDoubles({}), 0.0);
    EXPECT_EQ(MinOfVariants({QVariant(4), QVariant(2.5), QVariant(9)}).toDouble(), 2.5);
    EXPECT_EQ(MaxOfVariants({QVariant("a"), QVariant("c"), QVariant("b")}).toString(), "c");
    EXPECT_FALSE(MaxOfVariants({}).isValid());
}
