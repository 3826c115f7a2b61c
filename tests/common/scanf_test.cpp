/*
 * Runs Sscanf on texts and formats and checks both the number of values stored and the targets
 * themselves. The first test covers integers and the ways a scan ends early, the second reals,
 * texts and targets of different types in one list.
 */
#include "common/scanf.h"

#include <gtest/gtest.h>

TEST(Scanf, Integers)
{
    // In "5xxN3" the characters before the expected N are skipped. In "1-2" the whole run is taken
    // as one number and fails, so not even the 1 is stored. A number one past the largest int is
    // likewise refused instead of wrapping round.
    const struct
    {
        const char* text;
        const char* format;
        int count;
        int a, b, c; // -99 where nothing is stored
    } cases[] = {
        {"5N3O7", "%dN%dO%d", 3, 5, 3, 7},
        {"5xxN3", "%dN%d", 2, 5, 3, -99},
        {"-12", "%d", 1, -12, -99, -99},
        {"+7", "%d", 1, 7, -99, -99},
        {"1 2 3", "%d %d", 2, 1, 2, -99},
        {"1 2 3", "%d%d%d", 3, 1, 2, 3},
        {"  4", " %d", 1, 4, -99, -99},
        {"2147483647 -2147483648", "%d %d", 2, 2147483647, -2147483647 - 1, -99},
        // a literal as the format's last character is never read
        {"5N3", "%dN%dN", 2, 5, 3, -99},
        {"5N", "%dN%d", 1, 5, -99, -99},
        {"5N3", "%dX%d", 1, 5, -99, -99},
        // what does not convert ends the scan
        {"+-5", "%d", 0, -99, -99, -99},
        {"1-2", "%d", 0, -99, -99, -99},
        {"7 99999999999", "%d %d", 1, 7, -99, -99},
        {"2147483648", "%d", 0, -99, -99, -99},
        {"abc", "%d", 0, -99, -99, -99},
        {"", "%d", 0, -99, -99, -99},
        {"5", "%q", 0, -99, -99, -99},
        {"5", "%", 0, -99, -99, -99},
        {"5", "", 0, -99, -99, -99},
    };
    for (const auto& c : cases) {
        // The start value shows which targets were left alone. The third is named d because c is
        // the case, and it is compared with c.c.
        int a = -99, b = -99, d = -99;
        EXPECT_EQ(Sscanf(c.text, c.format, {&a, &b, &d}), c.count) << c.text << " / " << c.format;
        EXPECT_EQ(a, c.a) << c.text << " / " << c.format;
        EXPECT_EQ(b, c.b) << c.text << " / " << c.format;
        EXPECT_EQ(d, c.c) << c.text << " / " << c.format;
    }
    int a = 0, b = 0;
    EXPECT_EQ(Sscanf("1 2 3", "%d %d %d", {&a, &b}), 2) << "no more values than targets";
}

TEST(Scanf, RealsTextsAndTargetTypes)
{
    long double extended = 0;
    double real = 0;
    EXPECT_EQ(Sscanf("1.5E2 -0.25", "%f %f", {&extended, &real}), 2);
    EXPECT_EQ(extended, 150.0L);
    EXPECT_EQ(real, -0.25);
    EXPECT_EQ(Sscanf("12,5", "%f", {&real}), 1) << "the comma is no part of a real";
    EXPECT_EQ(real, 12.0);
    // A second point still belongs to the number and spoils it, whereas the comma above merely
    // ends it.
    EXPECT_EQ(Sscanf("1.2.3", "%f", {&real}), 0);
    EXPECT_EQ(Sscanf("7", "%d", {&real}), 1) << "an integer fits a real";
    EXPECT_EQ(real, 7.0);

    QString first, second;
    EXPECT_EQ(Sscanf("ark: 12 x", "%s %d%s", {&first, &real, &second}), 3);
    EXPECT_EQ(first, "ark:");
    EXPECT_EQ(second, "x");

    int n = -99;
    EXPECT_EQ(Sscanf("1.5", "%f", {&n}), 0) << "a real does not fit an integer";
    EXPECT_EQ(Sscanf("abc", "%s", {&n}), 0);
    EXPECT_EQ(n, -99);
    // The cast gives the null pointer a target type; nothing is stored or counted.
    EXPECT_EQ(Sscanf("5", "%d", {static_cast<int*>(nullptr)}), 0);
}
