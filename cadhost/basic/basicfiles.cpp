/*
 * Keeps a macro's open files in a map keyed by file number and reports misuse as trappable errors.
 * Opening for input reads and decodes the whole file at once, so readLine and readField walk a
 * list of lines and share one cursor, a line index plus an offset within that line. Output goes
 * straight to the file, with the column reached on its current line tracked beside it.
 */
#include "cadhost/basic/basicfiles.h"

#include "cadhost/basic/basicerror.h"

#include "platform/codepage.h"

#include <QRegularExpression>

namespace cadhost::basic {

namespace {

BasicError badNumber()
{
    return BasicError(BadFileNumber, QStringLiteral("Nieprawidłowy numer pliku"));
}

} // namespace

MacroFiles::~MacroFiles()
{
    closeAll();
}

void MacroFiles::open(int number, const QString& path, Mode mode)
{
    if (number < 1 || number > 255) {
        throw badNumber();
    }
    if (m_channels.count(number)) {
        throw BasicError(FileAlreadyOpen, QStringLiteral("Plik #%1 jest już otwarty").arg(number));
    }
    if (path.isEmpty()) {
        throw BasicError(FileNotFound, QStringLiteral("Nie podano nazwy pliku"));
    }
    // The channel enters the map only at the end, so a failed open frees it and leaves the number
    // unused.
    auto c = std::make_unique<Channel>();
    c->mode = mode;
    c->file.setFileName(path);
    if (mode == Mode::Input) {
        if (!c->file.open(QIODevice::ReadOnly)) {
            throw BasicError(FileNotFound, QStringLiteral("Nie znaleziono pliku %1").arg(path));
        }
        static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
        c->lines = platform::decodeMarkedText(c->file.readAll()).split(lineEnd);
        // A final line break leaves an empty last entry: "a\r\nb\r\n" splits into "a", "b" and "",
        // and dropping one entry leaves two lines. An empty file ends up with no lines and is at
        // its end at once.
        if (!c->lines.isEmpty() && c->lines.back().isEmpty()) {
            c->lines.removeLast();
        }
        c->file.close();
    } else {
        const QIODevice::OpenMode how =
            mode == Mode::Append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
        if (!c->file.open(how)) {
            throw BasicError(FileNotFound,
                             QStringLiteral("Nie można otworzyć pliku %1 do zapisu").arg(path));
        }
    }
    m_channels.emplace(number, std::move(c));
}

void MacroFiles::close(int number)
{
    const auto it = m_channels.find(number);
    if (it == m_channels.end()) {
        return; // closing a file that is not open is no error
    }
    it->second->file.close();
    m_channels.erase(it);
}

void MacroFiles::closeAll()
{
    for (auto& [number, c] : m_channels) {
        c->file.close();
    }
    m_channels.clear();
}

// The mode must fit the direction: a channel opened for Output or Append cannot be read, nor an
// Input one written. The reference holds until the number is closed.
MacroFiles::Channel& MacroFiles::channel(int number, bool forInput)
{
    const auto it = m_channels.find(number);
    if (it == m_channels.end()) {
        throw badNumber();
    }
    if ((it->second->mode == Mode::Input) != forInput) {
        throw BasicError(BadFileNumber,
                         QStringLiteral("Plik #%1 otwarto w innym trybie").arg(number));
    }
    return *it->second;
}

const MacroFiles::Channel* MacroFiles::find(int number) const
{
    const auto it = m_channels.find(number);
    return it == m_channels.end() ? nullptr : it->second.get();
}

void MacroFiles::write(int number, const QString& text)
{
    Channel& c = channel(number, false);
    c.file.write(platform::toCp1250(text));
    // Only what follows the last line end counts: "ab\ncd" gives 5 - 2 - 1 = 2, while "cd" alone
    // adds 2 to the column reached before.
    const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'));
    c.column = lineEnd >= 0 ? static_cast<int>(text.size() - lineEnd - 1)
                            : c.column + static_cast<int>(text.size());
}

int MacroFiles::column(int number) const
{
    const Channel* c = find(number);
    return c ? c->column : 0;
}

QString MacroFiles::readLine(int number)
{
    Channel& c = channel(number, true);
    if (c.line >= c.lines.size()) {
        throw BasicError(PastEndOfFile, QStringLiteral("Odczyt poza końcem pliku"));
    }
    // Starts at the offset an earlier readField left: once "a" was read from "a,b", the rest is
    // "b".
    const QString rest = c.lines[c.line].mid(c.offset);
    ++c.line;
    c.offset = 0;
    return rest;
}

QString MacroFiles::readField(int number, bool* quoted)
{
    Channel& c = channel(number, true);
    // Fields go on across line ends; blank lines are skipped.
    while (c.line < c.lines.size() && c.lines[c.line].mid(c.offset).trimmed().isEmpty()) {
        ++c.line;
        c.offset = 0;
    }
    if (c.line >= c.lines.size()) {
        throw BasicError(PastEndOfFile, QStringLiteral("Odczyt poza końcem pliku"));
    }
    const QString& line = c.lines[c.line];
    qsizetype i = c.offset;
    while (i < line.size() && line[i] == QLatin1Char(' ')) {
        ++i;
    }
    QString field;
    const bool inQuotes = i < line.size() && line[i] == QLatin1Char('"');
    if (quoted) {
        *quoted = inQuotes;
    }
    if (inQuotes) {
        // In "a,b",5 the closing quote is at 4, the field is a,b and i stops at the comma at 5.
        // Without a closing quote the field runs to the line end; text between the quote and the
        // next comma is dropped.
        const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
        const qsizetype end = close < 0 ? line.size() : close;
        field = line.mid(i + 1, end - i - 1);
        i = close < 0 ? line.size() : close + 1;
        while (i < line.size() && line[i] != QLatin1Char(',')) {
            ++i;
        }
    } else {
        const qsizetype comma = line.indexOf(QLatin1Char(','), i);
        const qsizetype end = comma < 0 ? line.size() : comma;
        field = line.mid(i, end - i).trimmed();
        i = end;
    }
    if (i < line.size()) {
        c.offset = i + 1; // past the comma
    } else {
        // The field ended its line, so the cursor moves to the next one; after the last line this
        // makes atEnd true.
        ++c.line;
        c.offset = 0;
    }
    return field;
}

bool MacroFiles::atEnd(int number) const
{
    const Channel* c = find(number);
    if (!c) {
        throw badNumber();
    }
    if (c->mode != Mode::Input) {
        return true;
    }
    return c->line >= c->lines.size();
}

} // namespace cadhost::basic
