// Numbers: reading any text ends without failing; every finite double's shortest text reads
// back as the same double, and rounding writes exactly the decimals asked for.
#include "common/numbers.h"
#include "support/fuzzinput.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString text = textOf(data, size);
    StrToFloatDot(text);
    StrToFloatTolerant(text);
    StrToIntTolerant(text);
    IsNumber(text);
    double parsed = 0.0;
    if (TryStrToFloatDot(text, &parsed))
        check(std::isfinite(parsed));

    if (size >= 9) {
        double value = 0.0;
        std::memcpy(&value, data, sizeof value);
        const int decimals = data[8] % 21;
        if (std::isfinite(value)) {
            double back = 0.0;
            check(TryStrToFloatDot(FloatToStrDot(value), &back) && back == value);
            const QString rounded = RoundFloatToStr(decimals, value);
            check(decimals == 0 ? !rounded.contains(u'.')
                                : rounded.size() - rounded.indexOf(u'.') - 1 == decimals);
            FloatToStrComma(decimals - 1, value);
        } else {
            check(FloatToStrDot(value) == QStringLiteral("0"));
        }
    }
    return 0;
}
