// The CSV form of the program's tables: one line per row, fields separated by ";" (or a tab when
// the first line has one), a ";" inside a cell stored as "|", empty cells as empty fields and a
// lone "_" read as an empty cell. A field that would not survive that form (a double quote, a
// line break, a tab, a "|" or a lone "_") is written in double quotes, with inner quotes doubled,
// and read back as it stands. Files of other programs may separate by "," in lines that use
// quotes; that is honoured only when the first line has neither a tab nor a ";".

#include "common/language.h"
#include "common/ovgridmodel.h"

#include "platform/atomicfile.h"

#include <QFile>

#include <algorithm>

namespace {

struct Field
{
    QString text;
    bool quoted = false;
};

using Record = QVector<Field>;

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Walks the file's text record by record.
class CsvParser
{
public:
    explicit CsvParser(const QString& text)
        : m_text(text)
    {
    }

    // Chooses the separators from the first line that is not empty, looking outside quotes.
    void detectSeparators()
    {
        qsizetype start = 0;
        while (start < m_text.size() && isLineEnd(m_text[start]))
            ++start;
        bool quoted = false;
        bool tab = false;
        bool semicolon = false;
        for (qsizetype i = start; i < m_text.size() && (quoted || !isLineEnd(m_text[i])); ++i) {
            const QChar c = m_text[i];
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && c == u'\t')
                tab = true;
            else if (!quoted && c == u';')
                semicolon = true;
        }
        m_separator = tab ? u'\t' : u';';
        m_commaFile = !tab && !semicolon;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The next record; an empty line gives an empty record.
    Record next()
    {
        Record record;
        if (isLineEnd(m_text[m_pos])) {
            skipLineEnd();
            return record;
        }
        m_commaSeparates = m_commaFile && restOfLineHasQuote();
        for (;;) {
            record.append(readField());
            if (atEnd())
                break;
            if (isLineEnd(m_text[m_pos])) {
                skipLineEnd();
                break;
            }
            ++m_pos; // the separator
        }
        return record;
    }

private:
    bool isSeparator(QChar c) const { return c == m_separator || (m_commaSeparates && c == u','); }

    bool restOfLineHasQuote() const
    {
        for (qsizetype i = m_pos; i < m_text.size() && !isLineEnd(m_text[i]); ++i) {
            if (m_text[i] == u'"')
                return true;
        }
        return false;
    }

    void skipLineEnd()
    {
        if (m_text[m_pos] == u'\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\n')
            ++m_pos;
        ++m_pos;
    }

    Field readField()
    {
        if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
            Field field;
            if (readQuoted(&field.text)) {
                field.quoted = true;
                field.text += readPlain(); // anything up to the separator belongs to the field
                return field;
            }
        }
        return {readPlain(), false};
    }

    // A quoted field may span lines; without its closing quote the quote is plain text.
    bool readQuoted(QString* text)
    {
        qsizetype i = m_pos + 1;
        QString value;
        while (i < m_text.size()) {
            const QChar c = m_text[i];
            if (c == u'"') {
                if (i + 1 < m_text.size() && m_text[i + 1] == u'"') {
                    value += u'"';
                    i += 2;
                    continue;
                }
                m_pos = i + 1;
                *text = value;
                return true;
            }
            value += c;
            ++i;
        }
        return false;
    }

    QString readPlain()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !isLineEnd(m_text[m_pos]) && !isSeparator(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    QChar m_separator = u';';
    bool m_commaFile = false;
    bool m_commaSeparates = false;
};

QString cellFromField(const Field& field)
{
    if (field.quoted)
        return field.text;
    if (field.text == QLatin1String("_"))
        return QString();
    QString text = field.text;
    text.replace(u'|', u';');
    return text;
}

QString fieldFromCell(const QString& cell)
{
    const bool quote =
        cell == QLatin1String("_") || std::any_of(cell.cbegin(), cell.cend(), [](QChar c) {
            return c == u'"' || c == u'|' || c == u'\t' || isLineEnd(c);
        });
    if (quote) {
        QString text = cell;
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        return u'"' + text + u'"';
    }
    QString text = cell;
    text.replace(u';', u'|');
    return text;
}

// Code page 1250 unless the file was read as UTF-8 or a text has no place in the code page.
platform::TextEncoding encodingFor(const QString& text, platform::TextEncoding preferred)
{
    if (preferred == platform::TextEncoding::Cp1250 &&
        platform::fromCp1250(platform::toCp1250(text)) != text)
        return platform::TextEncoding::Utf8;
    return preferred;
}

} // namespace

GridFileStatus TOvGridModel::ReadCSV2(const QString& path, bool replaceHeader,
                                      bool replaceExistData)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return GridFileStatus::failure(LangMsg(QStringLiteral("OvGridMsgReadFailed"),
                                               QStringLiteral("Nie można odczytać pliku %1."))
                                           .arg(path));
    const QString text = platform::decodeText(file.readAll(), &m_csvEncoding);
    return readCsvText(text, replaceHeader, replaceExistData);
}

GridFileStatus TOvGridModel::readCsvText(const QString& text, bool replaceHeader,
                                         bool replaceExistData)
{
    CsvParser parser(text);
    parser.detectSeparators();
    QVector<Record> records;
    while (!parser.atEnd()) {
        Record record = parser.next();
        if (!record.isEmpty())
            records.append(std::move(record));
    }

    UpdateScope scope(this);
    forgetEditedCell();
    const int firstCol = RowIndexDisplay ? 1 : 0;
    int row = replaceHeader ? 0 : 1;
    if (!replaceExistData) {
        GoTo1stEmptyRow(true);
        row = m_row;
    }
    if (!records.isEmpty()) {
        const int cols = int(records.front().size()) + firstCol;
        // Appending keeps every column of the data already there.
        resizeCols(replaceExistData ? cols : std::max(cols, m_colCount));
    }
    auto fill = [&](int target, const Record& record) {
        if (target >= rowCount())
            resizeRows(target + 40);
        QStringList& cells = m_rows[target];
        for (int col = 0; col < m_colCount; ++col) {
            const int field = col - firstCol;
            cells[col] =
                field >= 0 && field < record.size() ? cellFromField(record[field]) : QString();
        }
        m_marks[target] = false;
    };
    int lastFilled = row - 1;
    qsizetype next = 0;
    if (!replaceExistData && replaceHeader && !records.isEmpty())
        fill(0, records[next++]);
    for (; next < records.size(); ++next)
        fill(lastFilled = row++, records[next]);
    const int count = std::max(2, lastFilled + 1);
    for (int r = lastFilled + 1; replaceExistData && r < count; ++r) {
        for (QString& cell : m_rows[r])
            cell.clear();
        m_marks[r] = false;
    }
    resizeRows(count);
    moveCurrent(m_col, m_row);
    return {};
}

GridFileStatus TOvGridModel::WriteCSV(const QString& path, bool addHeader, bool addFmtInfo) const
{
    const int firstCol = RowIndexDisplay ? 1 : 0;
    if (firstCol >= m_colCount)
        return GridFileStatus::failure(
            LangMsg(QStringLiteral("OvGridMsgNoColumns"),
                    QStringLiteral("Tabela nie ma kolumn do zapisania.")));
    QString text;
    auto writeLine = [&](const QStringList& cells) {
        for (int col = firstCol; col < m_colCount; ++col) {
            if (col > firstCol)
                text += u';';
            text += fieldFromCell(cells[col]);
        }
        text += QLatin1String("\r\n");
    };
    if (addHeader) {
        QStringList header = m_rows[0];
        if (!addFmtInfo) {
            for (QString& title : header) {
                if (title.size() >= 5)
                    title.remove(0, 5);
            }
        }
        writeLine(header);
    }
    for (int row = 1; row < rowCount(); ++row)
        writeLine(m_rows[row]);
    const QByteArray bytes = platform::encodeText(text, encodingFor(text, m_csvEncoding));
    if (!platform::writeFileAtomically(path, bytes))
        return GridFileStatus::failure(LangMsg(QStringLiteral("OvGridMsgWriteFailed"),
                                               QStringLiteral("Nie można zapisać pliku %1."))
                                           .arg(path));
    return {};
}
