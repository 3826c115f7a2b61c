/*
 * Reads and edits an ini file as a list of raw lines, so comments, blank lines and order survive a
 * write. Public calls first bring the lines up to date with the disk through refresh, then find a
 * section as a span of line indexes and parse entries only when needed. Writers change the lines
 * and hand them to save, which rewrites the whole file. Spans are plain indexes, so they go stale
 * after a refresh or after lines are inserted or removed.
 */
#include "platform/profilefile.h"

#include "platform/atomicfile.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

struct Entry
{
    bool isEntry = false;
    QString key;
    QString value;
};

// Text after the first "]" is ignored: "[ Main ] x" gives the name "Main". A line without "]" is
// no header, and since parseEntry rejects a leading "[", it is no entry either. The name may be
// null when only the test matters.
bool isSectionHeader(const QString& trimmed, QString* name)
{
    if (!trimmed.startsWith(u'['))
        return false;
    const auto close = trimmed.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

// Blank lines, ";" comments and lines without "=" come back with isEntry false. Only the first "="
// splits, so a = "x=1" gives key a and value x=1.
Entry parseEntry(const QString& line)
{
    Entry e;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return e;
    const auto eq = trimmed.indexOf(u'=');
    if (eq < 0)
        return e;
    e.isEntry = true;
    e.key = trimmed.left(eq).trimmed();
    e.value = trimmed.mid(eq + 1).trimmed();
    // The length test keeps a value that is a single quote mark from counting as both the opening
    // and the closing one.
    if (e.value.size() >= 2 && e.value.startsWith(u'"') && e.value.endsWith(u'"'))
        e.value = e.value.mid(1, e.value.size() - 2);
    return e;
}

// A line break would end the line early and make the rest a line of its own (a new key or
// section); the readers of these files know no escape for it.
bool breaksLine(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool anyBreaksLine(const QStringList& lines)
{
    return std::any_of(lines.cbegin(), lines.cend(), breaksLine);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A file that cannot be examined gets time 0 and size -1; refresh takes the negative size as
// nothing to read.
void fileStamp(const QString& fileName, std::int64_t* time, std::int64_t* size)
{
    std::error_code ec;
    const std::filesystem::path path = fileName.toStdString();
    const auto t = std::filesystem::last_write_time(path, ec);
    if (ec) {
        *time = 0;
        *size = -1;
        return;
    }
    *time = t.time_since_epoch().count();
    const auto s = std::filesystem::file_size(path, ec);
    *size = ec ? -1 : std::int64_t(s);
}

} // namespace

ProfileFile::ProfileFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

// Reads the file only when its time or size differs from the stamp of the last load or save. It is
// const because readers call it too, hence the mutable members.
void ProfileFile::refresh() const
{
    std::int64_t time = 0;
    std::int64_t size = -1;
    fileStamp(m_fileName, &time, &size);
    if (m_loaded && time == m_stampTime && size == m_stampSize)
        return;
    // The stamp is kept even when the file is missing, so later calls do not try again until one
    // appears. Encoding and line end then keep their earlier values for the next save.
    m_loaded = true;
    m_stampTime = time;
    m_stampSize = size;
    m_lines.clear();
    QFile file(m_fileName);
    if (size < 0 || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // One CRLF anywhere makes every line end in CRLF on the next save, as does a file without any
    // line feed; otherwise plain LF is kept.
    m_lineEnd = bytes.contains("\r\n") || !bytes.contains('\n') ? QStringLiteral("\r\n")
                                                                 : QStringLiteral("\n");
    QString text = decodeText(bytes, &m_encoding);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    m_lines = text.split(u'\n');
    // The final line break leaves an empty last piece: "a\r\n" splits into "a" and "". Without
    // this, save would add a blank line each time.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

bool ProfileFile::save()
{
    QString text;
    for (const QString& line : std::as_const(m_lines)) {
        text += line;
        text += m_lineEnd;
    }
    // A letter code page 1250 cannot hold turns the whole file to UTF-8, which every reader
    // of it takes, instead of reaching the file as "?".
    const TextEncoding encoding = encodingToHold(text, m_encoding);
    if (!writeFileAtomically(m_fileName, encodeText(text, encoding))) {
        m_loaded = false; // the lines changed in memory only: read the file again
        return false;
    }
    m_encoding = encoding;
    // Taking the new stamp keeps the next refresh from reading back what was just written.
    fileStamp(m_fileName, &m_stampTime, &m_stampSize);
    return true;
}

// Finds the first section of that name. Its span runs up to the next header of any name, or to the
// end of the file; header stays -1 when there is none.
ProfileFile::Span ProfileFile::findSection(const QString& section) const
{
    Span span;
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (!isSectionHeader(m_lines[i].trimmed(), &name))
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (sameName(name, section))
            span.header = i;
    }
    if (span.header >= 0)
        span.end = int(m_lines.size());
    return span;
}

// Takes the first match within the span, which is what makes the first of duplicate keys win.
int ProfileFile::findKeyLine(const Span& span, const QString& key) const
{
    if (span.header < 0)
        return -1;
    for (int i = span.header + 1; i < span.end; ++i) {
        const Entry e = parseEntry(m_lines[i]);
        if (e.isEntry && sameName(e.key, key))
            return i;
    }
    return -1;
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const
{
    refresh();
    const int line = findKeyLine(findSection(section), key);
    return line < 0 ? defaultValue : parseEntry(m_lines[line]).value;
}

// "0x1F" gives 31 and "12" gives 12. An empty or missing value, one with other characters in it
// such as "12abc", or one too large for int gives the default.
int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = readString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                          ? text.mid(2).toInt(&ok, 16)
                          : text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool ProfileFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Replaces the first line with the key, or adds one to the section, creating the section at the
// end of the file if needed. The check for line breaks comes before anything is touched.
bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (breaksLine(section) || breaksLine(key) || breaksLine(value))
        return false;
    refresh();
    const QString item = key.trimmed() + u'=' + value;
    Span span = findSection(section);
    if (span.header < 0) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(item);
        return save();
    }
    const int line = findKeyLine(span, key);
    if (line >= 0) {
        m_lines[line] = item;
        return save();
    }
    // Steps back over blank lines so the entry joins the others and the gap before the next
    // section stays. With the header at 3, an entry at 4 and blanks at 5 and 6, at goes from 7 to
    // 5.
    int at = span.end;
    while (at > span.header + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, item);
    return save();
}

bool ProfileFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool ProfileFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ProfileFile::sectionExists(const QString& section) const
{
    refresh();
    return findSection(section).header >= 0;
}

// A key with an empty value counts as existing, which readString with an empty default cannot tell
// apart.
bool ProfileFile::valueExists(const QString& section, const QString& key) const
{
    refresh();
    return findKeyLine(findSection(section), key) >= 0;
}

QStringList ProfileFile::readSections() const
{
    refresh();
    QStringList names;
    for (const QString& line : std::as_const(m_lines)) {
        QString name;
        if (isSectionHeader(line.trimmed(), &name)
            && std::none_of(names.cbegin(), names.cend(),
                            [&](const QString& n) { return sameName(n, name); }))
            names.append(name);
    }
    return names;
}

QStringList ProfileFile::readSection(const QString& section) const
{
    QStringList keys;
    for (const auto& pair : readSectionValues(section))
        keys.append(pair.first);
    return keys;
}

QList<QPair<QString, QString>> ProfileFile::readSectionValues(const QString& section) const
{
    refresh();
    QList<QPair<QString, QString>> values;
    const Span span = findSection(section);
    if (span.header < 0)
        return values;
    for (int i = span.header + 1; i < span.end; ++i) {
        const Entry e = parseEntry(m_lines[i]);
        if (!e.isEntry)
            continue;
        // Skips repeats so the list agrees with readString: a=1 followed by A=2 gives only a=1.
        const bool duplicate = std::any_of(values.cbegin(), values.cend(), [&](const auto& p) {
            return sameName(p.first, e.key);
        });
        if (!duplicate)
            values.append({e.key, e.value});
    }
    return values;
}

QStringList ProfileFile::readSectionLines(const QString& section) const
{
    refresh();
    QStringList lines;
    const Span span = findSection(section);
    // The header test in the condition stops the loop at once for a missing section, where i would
    // start at 0. Comment lines are returned too.
    for (int i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        if (!m_lines[i].trimmed().isEmpty())
            lines.append(m_lines[i]);
    }
    return lines;
}

// A key that is not there counts as success and leaves the file unwritten.
bool ProfileFile::deleteKey(const QString& section, const QString& key)
{
    refresh();
    const int line = findKeyLine(findSection(section), key);
    if (line < 0)
        return true;
    m_lines.removeAt(line);
    return save();
}

bool ProfileFile::eraseSection(const QString& section)
{
    refresh();
    const Span span = findSection(section);
    if (span.header < 0)
        return true;
    m_lines.remove(span.header, span.end - span.header);
    return save();
}

// An existing section keeps its place in the file; its old span goes entirely, with comments and
// trailing blank lines.
bool ProfileFile::writeSectionLines(const QString& section, const QStringList& lines)
{
    if (breaksLine(section) || anyBreaksLine(lines))
        return false;
    refresh();
    const Span span = findSection(section);
    QStringList block;
    block.append(u'[' + section + u']');
    block.append(lines);
    if (span.header < 0) {
        m_lines.append(block);
    } else {
        m_lines.remove(span.header, span.end - span.header);
        for (int i = 0; i < block.size(); ++i)
            m_lines.insert(span.header + i, block[i]);
    }
    return save();
}

bool ProfileFile::appendSectionLines(const QString& section, const QStringList& lines)
{
    if (breaksLine(section) || anyBreaksLine(lines))
        return false;
    refresh();
    // Each removal shifts the lines after it, so the section is searched for afresh until no copy
    // is left.
    for (Span span = findSection(section); span.header >= 0; span = findSection(section))
        m_lines.remove(span.header, span.end - span.header);
    m_lines.append(u'[' + section + u']');
    m_lines.append(lines);
    return save();
}

} // namespace platform
