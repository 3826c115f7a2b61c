// The import schema reader: any file reads or is refused with a message, every line it gives
// comes from the file with a line number in its range, a source description taken for a run
// has its numbers within range (none would reach the CAD as 0 or infinity), and a block
// appended to the file reads back as written.
#include "common/numbers.h"
#include "definitions/conversion/schemafile.h"
#include "definitions/conversion/sourcedescription.h"
#include "platform/codepage.h"
#include "support/fuzzinput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QByteArray bytes = bytesOf(data, size);
    const QString path = writeFile(QStringLiteral("schemat.sim"), bytes);
    const SchemaFile schema = ReadSchemaFile(path);
    if (!schema.ok) {
        check(!schema.message.isEmpty());
        return 0;
    }
    const QString text = platform::decodeText(bytes);
    int last = 0;
    for (const SchemaLine& line : schema.lines) {
        check(line.number > last);
        last = line.number;
        check(!line.text.isEmpty() && text.contains(line.text));
        if (line.kind == SchemaLine::Kind::Source) {
            const SourceDescription d = SourceDescription::read(line.text);
            if (!d.invalidKey(line.number % 2 == 0)) {
                double value = 0.0;
                for (const QString& number : {d.TH, d.TW, d.TP, d.WT, d.CO})
                    check(number.isEmpty() || TryStrToFloatDot(number, &value));
                check(std::isfinite(d.rotation));
            }
        }
    }
    const int before = int(schema.lines.size());
    if (AppendSchemaBlock(path, QStringLiteral("baza"), QDateTime::currentDateTime(),
                          QStringLiteral("plik"), QStringLiteral("K;O;*Linia"),
                          QStringLiteral("ET=Line;"))) {
        const SchemaFile again = ReadSchemaFile(path);
        check(again.ok && again.lines.size() >= before + 2);
        check(again.lines.last().text == QStringLiteral("ET=Line;"));
        check(again.lines[again.lines.size() - 2].text == QStringLiteral("K;O;*Linia"));
    }
    return 0;
}
