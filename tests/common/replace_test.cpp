#include "common/replace.h"

#include <gtest/gtest.h>

namespace {

struct ReplaceCase
{
    const char* text;
    const char* oldPattern;
    const char* newPattern;
    const char* result;
};

} // namespace

TEST(Replace, ReplaceAll)
{
    const ReplaceCase cases[] = {
        {"abcabc", "b", "x", "axcaxc"},
        {"abcabc", "b", "", "acac"},
        {"ABC", "b", "x", "ABC"},
        {"abc", "", "x", "abc"},
        // occurrences that a replacement creates are replaced too
        {"a;;;;b;;c", ";;", ";", "a;b;c"},
        {"aaab", "ab", "b", "b"},
        // a new pattern holding the old one is put in once per occurrence
        {"aaa", "a", "aa", "aaaaaa"},
        {"x#y#", "#", "##", "x##y##"},
        {"@aa", "@a", "@a@", "@a@a"},
        {"!@##$", "$", "$$", "!@##$$"},
        // a replacement that keeps creating occurrences stops after as many steps as characters
        {"aab", "ab", "bbaa", "bbbbaabaaaa"},
    };
    for (const auto& c : cases) {
        QString s = c.text;
        ReplaceAll(s, c.oldPattern, c.newPattern);
        EXPECT_EQ(s, c.result) << c.text << " / " << c.oldPattern << " / " << c.newPattern;
    }
}

TEST(Replace, QuoteAwareLeavesQuotedTextAlone)
{
    const ReplaceCase cases[] = {
        {"a;\"b;c\";d", ";", ",", "a,\"b;c\",d"},
        {"\"open;a", ";", ",", "\"open;a"},
        {"x;;y", ";;", ";", "x;y"},
        {"\"a\"b\"a\"", "b", "c", "\"a\"c\"a\""},
        {"q\"x\"q", "q\"", "Q'", "Q'x\"q"},
    };
    for (const auto& c : cases) {
        QString s = c.text;
        ReplaceAllEx(s, c.oldPattern, c.newPattern, true);
        EXPECT_EQ(s, c.result) << c.text;
    }
    QString s = "a;\"b;c\"";
    ReplaceAllEx(s, ";", ",", false);
    EXPECT_EQ(s, "a,\"b,c\"");
}
