// Profile files: any file reads without failing, and a value written reads back the same from
// another object on the file, whatever letters it has.
#include "platform/profilefile.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QByteArray bytes = bytesOf(data, size);
    const QString path = writeFile(QStringLiteral("fuzz.ini"), bytes);
    platform::ProfileFile ini(path);
    for (const QString& section : ini.readSections()) {
        for (const auto& [key, value] : ini.readSectionValues(section))
            check(ini.readString(section, key, QStringLiteral("\x01")) == value);
        ini.readSectionLines(section);
    }
    // The first line of the input as a value: written, it reads back as given or is refused.
    const QString text = textOf(data, size);
    const QString value = text.section(u'\n', 0, 0).trimmed();
    const bool plain = !(value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                       && !value.contains(u'\r');
    if (plain && ini.writeString(QStringLiteral("Fuzz"), QStringLiteral("k"), value)) {
        check(ini.readString(QStringLiteral("Fuzz"), QStringLiteral("k"), QString()) == value);
        const platform::ProfileFile other(path);
        check(other.readString(QStringLiteral("Fuzz"), QStringLiteral("k"), QString()) == value);
    }
    ini.deleteKey(QStringLiteral("Fuzz"), QStringLiteral("k"));
    ini.eraseSection(QStringLiteral("Fuzz"));
    return 0;
}
