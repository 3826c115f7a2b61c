/*
 * Turns a linetype definition file into Linetype records and adds the wanted ones to a drawing.
 * readLinetypeFile decodes the whole file and goes through it line by line: a "*" line opens a
 * record, and the lines after it fill that record's pattern through splitFields. loadLinetypes
 * runs on top of it, picks records by name and leaves the drawing alone when the file could not be
 * opened.
 */
#include "cadhost/drawing/linetypefile.h"

#include "cadhost/drawing/drawing.h"
#include "platform/codepage.h"

#include <QFile>

namespace cadhost {

namespace {

// Splits at commas outside brackets.
QStringList splitFields(const QString& line)
{
    QStringList fields;
    QString field;
    int depth = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']')) {
            --depth;
        }
        // Commas inside brackets stay in the field: A,.5,-.2,["GAS",S=.1],-.25 gives five fields,
        // the fourth being the whole bracket.
        if (c == QLatin1Char(',') && depth == 0) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

} // namespace

std::vector<Linetype> readLinetypeFile(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("Nie można otworzyć pliku typów linii: %1").arg(fileName);
        }
        return {};
    }
    const QStringList lines = platform::decodeText(file.readAll()).split(QLatin1Char('\n'));
    std::vector<Linetype> linetypes;
    Linetype* current = nullptr;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('*'))) {
            const int comma = line.indexOf(QLatin1Char(','));
            Linetype linetype;
            // For "*DASHED,__ __" the comma is at 7, so six characters from 1 give the name;
            // without a comma the length -1 takes the rest.
            linetype.name = line.mid(1, comma < 0 ? -1 : comma - 1).trimmed();
            linetype.description = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
            if (linetype.name.isEmpty()) {
                // A nameless header also drops its pattern lines, which would otherwise extend the
                // previous linetype.
                current = nullptr;
                continue;
            }
            linetypes.push_back(linetype);
            // push_back may move the records, so the pointer is taken again after each one.
            current = &linetypes.back();
            continue;
        }
        if (!current) {
            continue;
        }
        QStringList fields = splitFields(line);
        if (!fields.isEmpty() &&
            fields.front().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
            fields.removeFirst();
        }
        for (const QString& f : fields) {
            if (f.startsWith(QLatin1Char('['))) {
                continue;
            }
            bool ok = false;
            const double dash = f.toDouble(&ok);
            if (ok) {
                current->pattern.push_back(dash);
            }
        }
    }
    if (error) {
        error->clear();
    }
    return linetypes;
}

LinetypeFileResult loadLinetypes(Drawing& drawing, const QString& fileName, const QString& name)
{
    LinetypeFileResult result;
    QString error;
    const std::vector<Linetype> linetypes = readLinetypeFile(fileName, &error);
    if (!error.isEmpty()) {
        result.message = error;
        return result;
    }
    const bool all = name == QLatin1String("*");
    for (const Linetype& linetype : linetypes) {
        if (all || linetype.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (!drawing.linetypes().contains(linetype.name)) {
                drawing.addLinetype(linetype);
                ++result.loaded;
            }
            // A linetype the drawing already has counts as success too, so ok can be true with
            // loaded at 0.
            result.ok = true;
        }
    }
    if (!result.ok) {
        result.message = QStringLiteral("W pliku %1 nie ma typu linii %2").arg(fileName, name);
    }
    return result;
}

} // namespace cadhost
