// The CSV form of the program's tables: one line per row, fields separated by ";" (or a tab when
// the first line has one), a ";" inside a cell stored as "|", empty cells as empty fields and a
// lone "_" read as an empty cell. A field that would not survive that form (a double quote, a
// line break, a tab, a "|", a lone "_", or a comma in a table of one column, whose lines have no
// ";") is written in double quotes, with inner quotes doubled,
// and read back as it stands. Files of other programs may separate by ",": in every line when
// the first line has commas and neither a tab nor a ";" and the other lines split into as many
// fields, else only in lines that use quotes, and only when the first line has no tab and no ";".
// A quote whose closing quote lies lines away and is followed by more text of its field is
// no quote (it would swallow the lines between). Fields beyond the columns are reported.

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

    // Chooses the separators from the first line that is not empty, looking outside quotes,
    // and for a comma in it from the structure of the whole file.
    void detectSeparators()
    {
        qsizetype start = 0;
        while (start < m_text.size() && isLineEnd(m_text[start]))
            ++start;
        bool quoted = false;
        bool tab = false;
        bool semicolon = false;
        bool comma = false;
        for (qsizetype i = start; i < m_text.size() && (quoted || !isLineEnd(m_text[i])); ++i) {
            const QChar c = m_text[i];
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && c == u'\t')
                tab = true;
            else if (!quoted && c == u';')
                semicolon = true;
            else if (!quoted && c == u',')
                comma = true;
        }
        m_separator = tab ? u'\t' : u';';
        m_commaFile = !tab && !semicolon;
        m_commaEverywhere = m_commaFile && comma && commasGiveOneShape();
    }

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The line the next record starts on, from 1.
    qsizetype line() const { return m_line; }
    // Lines of quotes that were taken as text because their closing quote lies lines away
    // inside other text.
    const QList<qsizetype>& strayQuoteLines() const { return m_strayQuotes; }


    // The next record; an empty line gives an empty record.
    Record next()
    {
        Record record;
        if (isLineEnd(m_text[m_pos])) {
            skipLineEnd();
            return record;
        }
        m_commaSeparates = m_commaEverywhere || (m_commaFile && restOfLineHasQuote());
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

    // Split at every comma, at least half of the other lines have as many fields as the first.
    bool commasGiveOneShape() const
    {
        CsvParser probe(m_text);
        probe.m_commaFile = true;
        probe.m_commaEverywhere = true;
        qsizetype first = -1;
        qsizetype others = 0;
        qsizetype same = 0;
        while (!probe.atEnd()) {
            const Record record = probe.next();
            if (record.isEmpty())
                continue;
            if (first < 0) {
                first = record.size();
                continue;
            }
            ++others;
            if (record.size() == first)
                ++same;
        }
        return first > 1 && 2 * same >= others;
    }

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
        ++m_line;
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

    // A quoted field may span lines; without its closing quote, or with one lines away that
    // more text of a field follows, the quote is plain text.
    bool readQuoted(QString* text)
    {
        qsizetype i = m_pos + 1;
        QString value;
        qsizetype lineEnds = 0;
        while (i < m_text.size()) {
            const QChar c = m_text[i];
            if (c == u'"') {
                if (i + 1 < m_text.size() && m_text[i + 1] == u'"') {
                    value += u'"';
                    i += 2;
                    continue;
                }
                const bool fieldEnds = i + 1 >= m_text.size() || isLineEnd(m_text[i + 1]) ||
                                       m_text[i + 1] == m_separator ||
                                       (m_commaSeparates && m_text[i + 1] == u',');
                if (lineEnds > 0 && !fieldEnds) {
                    m_strayQuotes.append(m_line);
                    return false;
                }
                m_pos = i + 1;
                m_line += lineEnds;
                *text = value;
                return true;
            }
            if (c == u'\n' || (c == u'\r' && (i + 1 >= m_text.size() || m_text[i + 1] != u'\n')))
                ++lineEnds;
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
    qsizetype m_line = 1;
    QChar m_separator = u';';
    bool m_commaFile = false;
    bool m_commaEverywhere = false;
    bool m_commaSeparates = false;
    QList<qsizetype> m_strayQuotes;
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

// `oneColumn`: the file has no ";" to separate, so the reader would take commas as separators.
QString fieldFromCell(const QString& cell, bool oneColumn)
{
    const bool quote =
        cell == QLatin1String("_") || std::any_of(cell.cbegin(), cell.cend(), [&](QChar c) {
            return c == u'"' || c == u'|' || c == u'\t' || isLineEnd(c) ||
                   (oneColumn && c == u',');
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

} // namespace

GridFileStatus TOvGridModel::ReadCSV2(const QString& path, bool replaceHeader,
                                      bool replaceExistData)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return GridFileStatus::failure(LangMsg(QStringLiteral("OvGridMsgReadFailed"),
                                               QStringLiteral("Nie można odczytać pliku %1."))
                                           .arg(path));
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0'))
        return GridFileStatus::failure(
            LangMsg(QStringLiteral("OvGridMsgNotText"),
                    QStringLiteral("Plik %1 nie jest plikiem tekstowym CSV (zawiera bajty zerowe)."))
                .arg(path));
    platform::TextEncoding encoding = platform::TextEncoding::Cp1250;
    const QString text = platform::decodeText(bytes, &encoding);
    m_csvEncoding = encoding;
    return readCsvText(text, replaceHeader, replaceExistData, path);
}

GridFileStatus TOvGridModel::readCsvText(const QString& text, bool replaceHeader,
                                         bool replaceExistData, const QString& source)
{
    CsvParser parser(text);
    parser.detectSeparators();
    QVector<Record> records;
    QVector<qsizetype> lines;
    while (!parser.atEnd()) {
        const qsizetype line = parser.line();
        Record record = parser.next();
        if (!record.isEmpty()) {
            records.append(std::move(record));
            lines.append(line);
        }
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
    qsizetype dropped = 0;
    qsizetype firstDroppedLine = 0;
    auto fill = [&](int target, const Record& record, qsizetype line) {
        if (target >= rowCount())
            resizeRows(target + 40);
        QStringList& cells = m_rows[target];
        for (int col = 0; col < m_colCount; ++col) {
            const int field = col - firstCol;
            cells[col] =
                field >= 0 && field < record.size() ? cellFromField(record[field]) : QString();
        }
        m_marks[target] = false;
        for (qsizetype field = m_colCount - firstCol; field < record.size(); ++field) {
            if (record[field].quoted || !record[field].text.isEmpty()) {
                if (dropped++ == 0)
                    firstDroppedLine = line;
            }
        }
    };
    int lastFilled = row - 1;
    qsizetype next = 0;
    if (!replaceExistData && replaceHeader && !records.isEmpty()) {
        fill(0, records[next], lines[next]);
        ++next;
    }
    for (; next < records.size(); ++next)
        fill(lastFilled = row++, records[next], lines[next]);
    const int count = std::max(2, lastFilled + 1);
    for (int r = lastFilled + 1; replaceExistData && r < count; ++r) {
        for (QString& cell : m_rows[r])
            cell.clear();
        m_marks[r] = false;
    }
    resizeRows(count);
    moveCurrent(m_col, m_row);

    // Read all the same, but the person is told what did not fit or was taken as text.
    QStringList notes;
    if (dropped > 0)
        notes.append(LangMsg(QStringLiteral("OvGridMsgDroppedFields"),
                             QStringLiteral("Pominięto pola poza kolumnami tabeli (liczba pól: "
                                            "%1, pierwsze w wierszu %2)."))
                         .arg(dropped)
                         .arg(firstDroppedLine));
    for (const qsizetype line : parser.strayQuoteLines())
        notes.append(LangMsg(QStringLiteral("OvGridMsgStrayQuote"),
                             QStringLiteral("Cudzysłów w wierszu %1 nie jest zamknięty; "
                                            "odczytano go jako tekst."))
                         .arg(line));
    GridFileStatus status;
    if (!notes.isEmpty())
        status.message = source + QStringLiteral(": ") + notes.join(u' ');
    return status;
}

GridFileStatus TOvGridModel::WriteCSV(const QString& path, bool addHeader, bool addFmtInfo) const
{
    const int firstCol = RowIndexDisplay ? 1 : 0;
    if (firstCol >= m_colCount)
        return GridFileStatus::failure(
            LangMsg(QStringLiteral("OvGridMsgNoColumns"),
                    QStringLiteral("Tabela nie ma kolumn do zapisania.")));
    const bool oneColumn = m_colCount - firstCol == 1;
    QString text;
    auto writeLine = [&](const QStringList& cells) {
        for (int col = firstCol; col < m_colCount; ++col) {
            if (col > firstCol)
                text += u';';
            text += fieldFromCell(cells[col], oneColumn);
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
    const platform::TextEncoding encoding = platform::encodingToHold(text, m_csvEncoding);
    QByteArray bytes = platform::encodeText(text, encoding);
    // A first cell that begins with U+FEFF would read back as the mark of the file: with a mark
    // of its own the character stays the cell's.
    if (encoding == platform::TextEncoding::Utf8 && text.startsWith(QChar(0xFEFF)))
        bytes.prepend("\xEF\xBB\xBF");
    if (!platform::writeFileAtomically(path, bytes))
        return GridFileStatus::failure(LangMsg(QStringLiteral("OvGridMsgWriteFailed"),
                                               QStringLiteral("Nie można zapisać pliku %1."))
                                           .arg(path));
    return {};
}
