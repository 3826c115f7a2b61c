/*
 * Checks how a text is cut into tokens and how the option bits change that. The main table calls
 * Tokenize directly, while the second test covers the token limit and the lookups GetToken and
 * TokenCount. The limit is given to Tokenize as a highest index counted from 0, whereas GetToken
 * numbers tokens from 1.
 */
#include "common/tokenizer.h"

#include <gtest/gtest.h>

TEST(Tokenizer, OptionBitsQuotesAndSeparators)
{
    // Literals such as "\x01" "c" are split because a hex escape takes in every hex digit after
    // it, and \x01c would be one character.
    const struct
    {
        const char* text;
        unsigned char options;
        QStringList tokens;
    } cases[] = {
        {"a \"b c\"|d", 0, {"a", "b c", "d"}},
        {"a||b", 0, {"a", "b"}},
        {"a||b", TokKeepEmpty, {"a", "", "b"}},
        {"|a", TokKeepEmpty, {"", "a"}},
        {"a|", TokKeepEmpty, {"a"}},
        {"a||", TokKeepEmpty, {"a", ""}},
        {"  a  b  ", 0, {"a", "b"}},
        {"a b|c", TokBlankIsText, {"a b", "c"}},
        {"a\tb\x01"
         "c\x1e"
         "d",
         TokBlankIsText,
         {"a", "b", "c", "d"}},
        {"a\x1f"
         "b",
         0,
         {"a\x1f"
          "b"}},
        {"a~b}c", 0, {"a~b}c"}},
        {"a~b}c", TokAboveBarSeparates, {"a", "b", "c"}},
        {"ab|żc", TokAboveBarSeparates, {"ab", "c"}},
        {"\"a|b\"|c", 0, {"a|b", "c"}},
        {"\"a|b\"|c", TokQuotesDontProtect, {"a", "b", "c"}},
        {"\"a b\"", TokQuotesDontProtect, {"a", "b"}},
        {"a\"b\"c", 0, {"abc"}},
        {"\"\"|x", TokKeepEmpty, {"", "x"}},
        {"\"open| end", 0, {"open| end"}},
        {"", TokKeepEmpty, {}},
    };
    // A limit of 1000 is far above any row's token count, so it never shapes these results.
    for (const auto& c : cases)
        EXPECT_EQ(Tokenize(QString::fromUtf8(c.text), c.options, 1000), c.tokens)
            << c.text << " / " << int(c.options);
}

TEST(Tokenizer, TokenLimitAndIndexes)
{
    EXPECT_EQ(Tokenize("a b c d", 0, 1), QStringList({"a", "b"})) << "max index 1 is two tokens";
    EXPECT_EQ(Tokenize("a b", 0, 0), QStringList({"a"}));

    EXPECT_EQ(GetToken("a b c", 0, 2), "b");
    EXPECT_EQ(GetToken("x", 0, 2), "");
    // Index 0 is before the first token and gives an empty text, like an index past the end.
    EXPECT_EQ(GetToken("x", 0, 0), "");
    EXPECT_EQ(GetToken("a||b", TokKeepEmpty, 2), "");
    EXPECT_EQ(TokenCount("a||b", TokKeepEmpty), 3);

    // 1005 numbers overrun the built-in limit: highest index 1000 means 1001 tokens, so number
    // 1001 is still found and 1002 is not.
    QString many;
    for (int i = 1; i <= 1005; ++i)
        many += QString::number(i) + u' ';
    EXPECT_EQ(TokenCount(many, 0), 1001);
    EXPECT_EQ(GetToken(many, 0, 1001), "1001");
    EXPECT_EQ(GetToken(many, 0, 1002), "");
}
