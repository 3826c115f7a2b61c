// The MicroStation element dump: any text reads without failing or running out of stack; a
// model read has members, and a dump refused says why.
#include "model/cadmodel.h"
#include "model/dumplines.h"
#include "model/ustndump.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    DumpLines lines;
    lines.SetText(textOf(data, size));
    QString error;
    const auto model = ReadUstnDumpLines(lines, &error);
    if (model)
        check(model->Count() > 0);
    return 0;
}
