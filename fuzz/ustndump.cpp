// The MicroStation element dump: any text reads without failing or running out of stack; a
// model read has members, and a dump refused says why, naming a line the dump has.
#include "model/cadmodel.h"
#include "model/dumplines.h"
#include "model/ustndump.h"
#include "support/fuzzinput.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString text = textOf(data, size);
    DumpLines lines;
    lines.SetText(text);
    QString error;
    const auto model = ReadUstnDumpLines(lines, &error);
    if (model)
        check(model->Count() > 0 && error.isEmpty());
    if (!error.isEmpty()) {
        check(!model);
        static const QRegularExpression named(QStringLiteral("^Wiersz (\\d+) "));
        const QRegularExpressionMatch m = named.match(error);
        check(m.hasMatch());
        const qsizetype line = m.captured(1).toLongLong();
        check(line >= 1 && line <= text.count(u'\n') + 1);
    }
    return 0;
}
