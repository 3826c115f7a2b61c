// The LISP element dump: any text reads without failing; a model read has members, and every
// polyarc has one bulge per vertex.
#include "model/cadmodel.h"
#include "model/dumplines.h"
#include "model/lispdump.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    DumpLines lines;
    lines.SetText(textOf(data, size));
    const auto model = ReadLispDumpLines(lines);
    if (!model)
        return 0;
    check(model->Count() > 0);
    for (const auto& member : model->EntList())
        if (const auto* arcs = ExactlyAs<CmPolyarcEntity>(member.get()))
            check(int(arcs->Bulges.size()) == arcs->Vertices.Count());
    LispDumpXDataString(textOf(data, size));
    return 0;
}
