// The MicroStation element dump: any text reads without failing or running out of stack; a
// model read has members, and a dump refused says why, naming a line the dump has. A layer
// read is a level name the dump writes, or the number of a level (V7 has no names).
#include "model/cadmodel.h"
#include "model/dumplines.h"
#include "model/ustndump.h"
#include "support/fuzzinput.h"

#include <QRegularExpression>
#include <QSet>

namespace {

bool layerFromTheDump(const QString& layer, const QSet<QString>& lines)
{
    if (lines.contains(layer))
        return true;
    bool number = false;
    const int level = layer.toInt(&number);
    return number && level > 0 && QString::number(level) == layer;
}

void checkLayers(const CmEntities& group, const QSet<QString>& lines)
{
    for (const auto& member : group.EntList()) {
        fuzzing::check(layerFromTheDump(member->Layer.toString(), lines));
        if (const auto* inner = ExactlyAs<CmEntities>(member.get()))
            checkLayers(*inner, lines);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString text = textOf(data, size);
    DumpLines lines;
    lines.SetText(text);
    QString error;
    const auto model = ReadUstnDumpLines(lines, &error);
    if (model) {
        check(model->Count() > 0 && error.isEmpty());
        QSet<QString> written{QString()};
        DumpLines again;
        again.SetText(text);
        for (QString line; again.Next(line);)
            written.insert(line);
        checkLayers(*model, written);
    }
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
