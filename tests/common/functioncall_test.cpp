#include "common/functioncall.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseFunctionCall, SplitsTheFirstBracketLevel)
{
    struct Case
    {
        const char* text;
        int maxArgs;
        const char* name;
        QStringList args;
    } cases[] = {
        {"$case(a,b=1,c)", 99, "$case", {"a", "b=1", "c"}},
        {"f[a,b]", 99, "f", {"a", "b"}},
        {"f()", 99, "f", {""}}, // the closing bracket counts the last argument
        {"f(,)", 99, "f", {"", ""}},
        {"f( x )", 99, "f", {" x "}},
        {"f(a,\"b,c\",d)", 99, "f", {"a", "b,c", "d"}}, // quotes keep the comma, are dropped
        {"f(\"x)\",y)", 99, "f", {"x"}},               // brackets count inside quotes
        {"f(a,(b,c),d)", 99, "f", {"a", "", "d"}},      // a nested list is dropped
        {"f(a,g[h(1)],d)", 99, "f", {"a", "g", "d"}},
        {"f(a,b)tail(c)", 99, "f", {"a", "b"}}, // stops at the closing bracket
        {"f(a,b", 99, "f", {"a"}},              // unclosed: the last argument is not counted
        {"f(a,b,c,d)", 2, "f", {"a", "b"}},     // at most maxArgs
        {"$texthandle[1F,\"12,5\"]", 20, "$texthandle", {"1F", "12,5"}},
        {"plain", 99, "plain", {}},
        {"", 99, "", {}},
    };
    for (const Case& c : cases) {
        const FunctionCall call = ParseFunctionCall(QString::fromUtf8(c.text), c.maxArgs);
        EXPECT_EQ(call.name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(call.args, c.args) << c.text;
    }
}

} // namespace
