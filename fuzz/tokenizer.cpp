// The tokenizer: every option on any text ends; tokens one by one agree with the list.
#include "common/tokenizer.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    if (size == 0)
        return 0;
    const unsigned char options = data[0] & 15;
    const QString text = textOf(data + 1, size - 1);
    const QStringList tokens = Tokenize(text, options, 1000);
    const int count = TokenCount(text, options);
    check(count >= 0);
    for (int i = 1; i <= std::min<int>(int(tokens.size()), 20); ++i)
        check(GetToken(text, options, i) == tokens[i - 1]);
    return 0;
}
