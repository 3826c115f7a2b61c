// The expressions that place a frame's reference files: values of the four operators with
// their precedence, signs and parentheses, and every refusal with where and why.

#include "tools/frames/frameexpression.h"

#include <gtest/gtest.h>

namespace {

// The table sets apart readings that a wrong grammar would mix up. 10 - 4 - 3 gives 3 only when
// grouped from the left (from the right it is 9), and 100 / 10 / 5 gives 2, not 50. 7 / 2 stays
// 3.5, and a number may lack the digits on either side of its point.
TEST(FrameExpression, EvaluatesTheFourOperatorsSignsAndParentheses)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"5545000.000", 5'545'000},
        {"5546000.000 - 5545000.000", 1000},
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"10 - 4 - 3", 3},
        {"100 / 10 / 5", 2},
        {"-3 * -(2 - 5)", -9},
        {"+.5 + 5.", 5.5},
        {" ( ( 1 ) ) ", 1},
        {"1.5E-3 * 2e+3", 3},
        {"7 / 2", 3.5},
        {"--4", 4},
        {"(5547500.125-5545000.125)/2", 1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FrameExpressionValue result = EvaluateFrameExpression(QString::fromUtf8(c.text));
        // ASSERT, because the next line dereferences the value; a refused case therefore ends the
        // whole test and leaves the later rows unrun.
        ASSERT_TRUE(result.value.has_value()) << result.error.reason.toStdString();
        EXPECT_DOUBLE_EQ(*result.value, c.value);
    }
}

TEST(FrameExpression, RefusesWhatIsNoExpressionSayingWhereAndWhy)
{
    // One parenthesis more than the limit is refused at that parenthesis, while exactly the limit
    // still evaluates.
    const QString deep = QString(FrameExpressionDepthLimit + 1, u'(') + u'1' +
                         QString(FrameExpressionDepthLimit + 1, u')');
    const QString deepest = QString(FrameExpressionDepthLimit, u'(') + u'1' +
                            QString(FrameExpressionDepthLimit, u')');
    EXPECT_TRUE(EvaluateFrameExpression(deepest).value.has_value());
    // Positions count from 1. A missing operand or parenthesis is reported one past the end, so "1
    // +" gives 4. Division by zero points at its operator, and a number out of range at its first
    // character. Signs use up the same depth limit as parentheses.
    const struct
    {
        QString text;
        int position;
        const char* reason;
    } cases[] = {
        {"", 1, "wyrażenie jest puste"},
        {"   ", 4, "wyrażenie jest puste"},
        {"1 +", 4, "oczekiwano liczby na końcu wyrażenia"},
        {"1 + LGX", 5, "oczekiwano liczby, jest „L”"},
        {"(1 + 2", 7, "brak nawiasu zamykającego"},
        {"1 + 2)", 6, "nieoczekiwany znak „)”"},
        {"1,5 * 2", 2, "nieoczekiwany znak „,”"},
        {"4 / (2 - 2)", 3, "dzielenie przez zero"},
        {"1e308 * 10", 11, "wynik jest poza zakresem liczb"},
        {"1e999", 1, "liczba jest poza zakresem"},
        {". + 1", 1, "oczekiwano liczby, jest „.”"},
        {"1..2", 3, "nieoczekiwany znak „.”"},
        {"2 ^ 3", 3, "nieoczekiwany znak „^”"},
        {"١", 1, "oczekiwano liczby, jest „١”"},
        {deep, FrameExpressionDepthLimit + 1, "zbyt głębokie zagnieżdżenie"},
        {QString(100'000, u'-') + u'1', FrameExpressionDepthLimit + 1, "zbyt głębokie zagnieżdżenie"},
    };
    for (const auto& c : cases) {
        // The row of 100 000 signs would flood the trace, so only its start is shown.
        SCOPED_TRACE(c.text.left(40).toStdString());
        const FrameExpressionValue result = EvaluateFrameExpression(c.text);
        EXPECT_FALSE(result.value.has_value());
        EXPECT_EQ(result.error.position, c.position);
        EXPECT_EQ(result.error.reason, QString::fromUtf8(c.reason));
    }
    EXPECT_EQ(FrameExpressionMessage(3, "1 + LGX", EvaluateFrameExpression("1 + LGX").error),
              "Błędne wyrażenie w wierszu 3 plików odniesienia: „1 + LGX” (znak 5: oczekiwano "
              "liczby, jest „L”).");
}

} // namespace
