// Frame expressions: any text is evaluated or refused without failing, within the depth
// limit; a value is finite, and the same expression in parentheses or negated gives the same
// value or its negation.
#include "support/fuzzinput.h"
#include "tools/frames/frameexpression.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString text = textOf(data, size);
    const FrameExpressionValue result = EvaluateFrameExpression(text);
    if (!result.value) {
        check(result.error.position >= 1 && result.error.position <= text.size() + 1);
        check(!result.error.reason.isEmpty());
        return 0;
    }
    check(std::isfinite(*result.value));
    const FrameExpressionValue wrapped = EvaluateFrameExpression(u'(' + text + u')');
    if (wrapped.value)
        check(*wrapped.value == *result.value);
    const FrameExpressionValue negated = EvaluateFrameExpression(QStringLiteral("-(") + text + u')');
    if (negated.value)
        check(*negated.value == -*result.value);
    return 0;
}
