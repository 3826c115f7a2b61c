#include "tools/shared/toolcontext.h"

#include "common/numbers.h"

QString ToolContext::FormatNumber(int decimals, double value) const
{
    return ::FormatNumber(decimals, value, decimalSeparatorDot && decimalSeparatorDot());
}
