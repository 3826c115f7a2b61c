// Foreign frame forms: any text is read without failing; a map area it finds has a positive
// size, and every row it gives has the cells of its table.
#include "support/fuzzinput.h"
#include "tools/frames/frmform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const FrmForm form = ReadFrmForm(textOf(data, size), 65, 20);
    if (form.area)
        check(form.area->height * form.area->width > 0);
    for (const QStringList& row : form.lines)
        check(row.size() == 8);
    for (const QStringList& row : form.texts)
        check(row.size() == 12 && !row[0].isEmpty());
    return 0;
}
