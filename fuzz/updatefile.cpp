// The update file of the server: any bytes read without failing; a file that reads has a
// version of numbers that compares equal to itself.
#include "mainwindow/updatecheck.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const std::optional<UpdateFile> file = ReadUpdateFile(bytesOf(data, size));
    if (file) {
        const std::optional<QList<int>> numbers = VersionNumbers(file->version);
        check(numbers.has_value() && !numbers->isEmpty());
        check(CompareVersions(*numbers, *numbers) == 0);
        for (const int number : *numbers)
            check(number >= 0);
    }
    return 0;
}
