// The table of coordinate systems: any text splits into lines (at CR LF, LF or CR) whose
// look-ups end and agree.
#include "common/textvalues.h"
#include "coordsys/systemtable.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : TextLines(text)) {
        const auto parsed = ParseProjLine(line);
        if (!parsed)
            continue;
        // A line's own name and code find a line that carries them.
        const auto byName =
            FirstProjLine(text, [&](const ProjLine& l) { return l.name == parsed->name; });
        const auto byCode =
            FirstProjLine(text, [&](const ProjLine& l) { return l.code == parsed->code; });
        if (!byName || byName->name != parsed->name || !byCode || byCode->code != parsed->code)
            __builtin_trap();
        const double x = (parsed->minX + parsed->maxX) / 2, y = (parsed->minY + parsed->maxY) / 2;
        if (const auto at = FirstProjLine(text, [&](const ProjLine& l) { return l.contains(x, y); }))
            if (!at->contains(x, y))
                __builtin_trap();
    }
    return 0;
}
