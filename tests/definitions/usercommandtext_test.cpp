/*
 * Checks how the text of a user command is adapted to the map scale. ExpandScaleBrackets replaces
 * each bracketed list by one variant, and ReadCommandNumber turns already split arguments into a
 * number. Both take the scale from a DefinitionState and convert only numbers with a decimal
 * comma.
 */
#include "definitions/definitionstate.h"
#include "definitions/usercommands.h"

#include <gtest/gtest.h>

TEST(UserCommandText, ScaleBracketsTakeTheVariantOfTheScale)
{
    struct Case
    {
        const char* command;
        int scaleIndex;
        double mapScale;
        double globalRescale;
        const char* expanded; // nullptr: a bad command
    };
    // ScaleIndex counts from 1, and an index past the list takes the last variant. "2,0" at 1:2000
    // with a rescale of 1.5 gives 2.0 * 2000 / 1000 * 1.5 = 6.0000; "1.5" stays as written.
    const Case cases[] = {
        {"[1;2;3;4]", 2, 1000, 1, "2"},
        {"[1;2]", 4, 5000, 1, "2"},
        // A decimal comma is millimetres of the map.
        {"[0,5;1,0]", 1, 500, 1, "0.2500"},
        {"$SKARPAU([1,5;2,0])", 3, 2000, 1.5, "$SKARPAU(6.0000)"},
        {"$SKARPAU([1.5;2])", 1, 500, 1, "$SKARPAU(1.5)"},
        {"$A([x;y])$B([u;v])", 2, 1000, 1, "$A(y)$B(v)"},
        {"bez nawiasów", 1, 500, 1, "bez nawiasów"},
        {"", 1, 500, 1, ""},
        // A "[" without its "]" after it.
        {"$SKARPAU([1;2)", 1, 500, 1, nullptr},
        {"a]b[c", 1, 500, 1, nullptr},
        {"[[a]", 1, 500, 1, nullptr},
        {"[a][", 1, 500, 1, nullptr},
    };
    for (const Case& c : cases) {
        DefinitionState state;
        state.ScaleIndex = c.scaleIndex;
        state.MapScale = c.mapScale;
        state.GlobalRescale = c.globalRescale;
        const std::optional<QString> expanded =
            ExpandScaleBrackets(QString::fromUtf8(c.command), state);
        if (c.expanded == nullptr) {
            EXPECT_FALSE(expanded) << c.command;
        } else {
            ASSERT_TRUE(expanded) << c.command;
            EXPECT_EQ(*expanded, QString::fromUtf8(c.expanded)) << c.command;
        }
    }
}

TEST(UserCommandText, CommandNumbersWithADecimalCommaAreMapMillimetres)
{
    struct Case
    {
        QStringList args;
        double mapScale;
        std::optional<double> value;
    };
    // A comma in the command splits the number into two arguments, so "1" and "5" are joined to
    // 1.5 and scaled: at 1:500 that is 0.75. Three arguments are no number.
    const Case cases[] = {
        {{"1.5"}, 1000, 1.5},
        {{"1.5"}, 500, 1.5},
        {{"1", "5"}, 1000, 1.5},
        {{"1", "5"}, 500, 0.75},
        {{"1,5"}, 2000, 3.0}, // one argument with a comma (quoted in the command)
        {{"2"}, 500, 2.0},
        {{"abc"}, 1000, std::nullopt},
        {{"1", "x"}, 1000, std::nullopt},
        {{}, 1000, std::nullopt},
        {{"1", "2", "3"}, 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        DefinitionState state;
        state.MapScale = c.mapScale;
        EXPECT_EQ(ReadCommandNumber(c.args, state), c.value) << c.args.join(',').toStdString();
    }
}
