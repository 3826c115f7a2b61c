/*
 * Reads import schemas into numbered lines and adds new blocks to them. Reading decodes the whole
 * file and keeps only lines that begin with a known key and hold a value. Adding a block decodes
 * the old text, extends it and writes the whole file anew, so that the old and new parts share one
 * encoding. Both ways turn UTF-16 away before decoding.
 */
#include "definitions/conversion/schemafile.h"

#include "common/datetimetext.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kBaseKey = QStringLiteral("BAZA_DEFINICJI=");
const QString kTargetKey = QStringLiteral("dst:");
const QString kSourceKey = QStringLiteral("src:");
const QString kLineEnd = QStringLiteral("\r\n");

// A UTF-16 file (with its mark, or with the zero bytes of its ASCII letters) would read as
// code-page text of no lines.
bool isUtf16(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0');
}

QString utf16Message(const QString& fileName)
{
    return QStringLiteral("Plik schematu importu %1 jest zapisany w UTF-16; zapisz go w kodowaniu "
                          "Windows-1250 albo UTF-8.")
        .arg(fileName);
}

} // namespace

QList<SchemaLine> ParseSchemaText(const QString& text)
{
    QList<SchemaLine> lines;
    int number = 0;
    qsizetype from = 0;
    while (from < text.size()) {
        // A line ends at CR LF, or at a CR or LF alone.
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString line = text.mid(from, end - from);
        from = end + 1;
        // The LF after a CR belongs to the same line end; without this step each CR LF would count
        // as two lines and the numbers would run ahead of the file.
        if (end < text.size() && text[end] == u'\r' && from < text.size() && text[from] == u'\n')
            ++from;
        // Counted before blank lines and comments are skipped, so the number is the line's place
        // in the file, starting at 1.
        ++number;
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const struct
        {
            const QString& key;
            SchemaLine::Kind kind;
        } keys[] = {{kBaseKey, SchemaLine::Kind::Base},
                    {kTargetKey, SchemaLine::Kind::Target},
                    {kSourceKey, SchemaLine::Kind::Source}};
        for (const auto& k : keys) {
            // The key must stand at the very start in this exact case, and a key with nothing
            // after it is ignored: "dst:A" gives a target "A", "dst:" gives nothing.
            if (line.size() > k.key.size() && line.startsWith(k.key)) {
                lines.append({k.kind, line.mid(k.key.size()), number});
                break;
            }
        }
    }
    return lines;
}

SchemaFile ReadSchemaFile(const QString& fileName)
{
    SchemaFile schema;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        schema.message = QStringLiteral("Nie można odczytać pliku schematu importu %1.").arg(fileName);
        return schema;
    }
    const QByteArray bytes = file.readAll();
    if (isUtf16(bytes)) {
        schema.message = utf16Message(fileName);
        return schema;
    }
    schema.lines = ParseSchemaText(platform::decodeText(bytes));
    schema.ok = true;
    return schema;
}

// Returns false, with the file left as it was, when an existing file cannot be opened or is
// UTF-16.
bool AppendSchemaBlock(const QString& fileName, const QString& definitionsFile,
                       const QDateTime& moment, const QString& designFile,
                       const QString& target, const QString& source)
{
    QString text;
    platform::TextEncoding encoding = platform::TextEncoding::Cp1250;
    if (QFileInfo::exists(fileName)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        if (isUtf16(bytes))
            return false;
        text = platform::decodeText(bytes, &encoding);
        // An unfinished last line is closed first, or the new block would run on from it.
        if (!text.isEmpty() && !text.endsWith(u'\n') && !text.endsWith(u'\r'))
            text += kLineEnd;
    } else {
        text = QStringLiteral(";Plik importu mapy dla programu Velmar") + kLineEnd + kBaseKey +
               definitionsFile + kLineEnd;
    }
    text += kLineEnd;
    text += QStringLiteral(";Dodano: ") + UserDateTimeText(moment) + QStringLiteral(" Plik: ") +
            designFile + kLineEnd;
    text += kTargetKey + target + kLineEnd;
    text += kSourceKey + source + kLineEnd;
    // Chosen only now, because the new names are part of the text that the encoding has to hold.
    encoding = platform::encodingToHold(text, encoding);
    return platform::writeFileAtomically(fileName, platform::encodeText(text, encoding));
}
