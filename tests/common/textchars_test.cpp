/*
 * Checks upper case for Polish letters, the handling of a text's last character, and the trimming
 * and padding of blanks.
 */
#include "common/spaces.h"
#include "common/textchars.h"

#include <gtest/gtest.h>

TEST(TextChars, UpperCasePL)
{
    // Letters outside ASCII and the Polish alphabet stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"żółw", "ŻÓŁW"},
        {"ąćęłńóśźż", "ĄĆĘŁŃÓŚŹŻ"},
        {"abc xyz 09", "ABC XYZ 09"},
        {"ĄĆ already", "ĄĆ ALREADY"},
        {"éüßø", "éüßø"},
    };
    for (const auto& [text, upper] : cases)
        EXPECT_EQ(UpperCasePL(QString::fromUtf8(text)), QString::fromUtf8(upper)) << text;
}

TEST(TextChars, LastChar)
{
    EXPECT_EQ(LastChar(""), "");
    EXPECT_EQ(LastChar("ab"), "b");
    QString s = "ab";
    DeleteLastChar(s);
    EXPECT_EQ(s, "a");
    s.clear();
    DeleteLastChar(s);
    EXPECT_EQ(s, "");
}

TEST(Spaces, OnlyTheBlankCounts)
{
    QString s = " a b\t";
    RemoveSpaces(s);
    EXPECT_EQ(s, "ab\t");
    EXPECT_EQ(TrimSpaces("  a b \t "), "a b \t");
    EXPECT_EQ(TrimSpaces("   "), "");

    const struct
    {
        const char* text;
        // The sign picks the side and the size gives the total width: 4 pads "ab" on the right, -4
        // on the left. Text that is already longer is not cut.
        int n;
        const char* padded;
    } cases[] = {
        {"ab", 4, "ab  "},  {"ab", -4, "  ab"}, {"abcde", 3, "abcde"},
        {"abc", -3, "abc"}, {"ab", 0, "ab"},    {"", 2, "  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadSpaces(c.text, c.n), c.padded) << c.text << " / " << c.n;
}
