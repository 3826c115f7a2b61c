// Sheet designations: reading any text ends without failing, in every system; a sheet read
// has a positive size and its scale among the systems' own; and the name of a point inside it
// at that scale reads back to a sheet holding the point.
#include "support/fuzzinput.h"
#include "tools/sheets/mapsheet.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString text = textOf(data, size);
    for (const SheetSystem system : {SheetSystem::Any, SheetSystem::System2000, SheetSystem::Warsaw,
                                     SheetSystem::Gromnik, SheetSystem::Szczecin,
                                     SheetSystem::System1965}) {
        const MapSheet sheet = SheetFromName(text, system);
        if (sheet.Scale == 0)
            continue;
        check(sheet.dX > 0 && sheet.dY > 0 && std::isfinite(sheet.X) && std::isfinite(sheet.Y));
        check(!sheet.LastSystemName.isEmpty());
        const double X = sheet.X + sheet.dX / 2, Y = sheet.Y + sheet.dY / 2;
        const SheetDesignation designation = SheetNameAt(sheet.Scale, X, Y);
        if (designation.name.isEmpty())
            continue;
        const MapSheet back = SheetFromName(designation.name, SheetSystemOf(designation));
        check(back.Scale == sheet.Scale && back.contains(X, Y));
    }
    ShortSheetName(text, text.left(text.size() / 2));
    return 0;
}
