// The file of height texts a MicroStation macro wrote: any text is read without failing; every
// record it gives has a position that is a whole, non-negative number and finite coordinates.
#include "support/fuzzinput.h"
#include "tools/heights/heighttextfiles.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QStringList lines = textOf(data, size).split(u'\n');
    for (const HeightTextElement& e : ParseHeightTextReadFile(lines)) {
        check(e.filePosition >= 0);
        check(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
    }
    return 0;
}
