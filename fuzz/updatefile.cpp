// The update file of the server: any bytes read without failing; a file that reads names a
// version of a finite value, its notes keep no "#13", and its lines written back (line breaks
// of the notes as "#13") read as the same version, address and notes.
#include "mainwindow/updatecheck.h"
#include "support/fuzzinput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const std::optional<UpdateFile> file = ReadUpdateFile(bytesOf(data, size));
    if (!file)
        return 0;
    const double version = VersionValue(file->version);
    check(std::isfinite(version));
    check(!file->notes.contains(QLatin1String("#13")));
    QString notes = file->notes;
    notes.replace(u'\n', QLatin1String("#13"));
    const QString written = file->version + QLatin1String("\r\n") + file->infoAddress + QLatin1String("\r\n") + notes +
                            QLatin1String("\r\n");
    const std::optional<UpdateFile> again = ReadUpdateFile("\xEF\xBB\xBF" + written.toUtf8());
    check(again.has_value());
    check(VersionValue(again->version) == version);
    check(again->infoAddress == file->infoAddress);
    check(again->notes == file->notes);
    return 0;
}
