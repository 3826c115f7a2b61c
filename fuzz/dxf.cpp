// The embedded CAD's DXF reader: any file is read or refused with a message, without failing;
// what was read is written, and the written file reads again.
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    cadhost::DxfResult result;
    const std::unique_ptr<cadhost::Drawing> drawing = cadhost::readDxf(bytesOf(data, size), &result);
    check(bool(drawing) == result.ok);
    if (!drawing) {
        check(!result.message.isEmpty());
        return 0;
    }
    cadhost::DxfResult again;
    const std::unique_ptr<cadhost::Drawing> reread = cadhost::readDxf(cadhost::dxfBytes(*drawing), &again);
    check(reread != nullptr);
    check(reread->modelSpace().count() == drawing->modelSpace().count());
    return 0;
}
