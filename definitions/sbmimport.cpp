/*
 * Turns a menu file of key-in commands into rows appended to the definition table. ImportSbmMenu
 * decodes the file, refuses it when no readable line contains "_MENU", and hands the readable
 * lines in file order to one SbmReader. That order matters because the reader carries the current
 * parent menu and a waiting colour from line to line. readLine cuts a line into tokens and then
 * changes that state, drops the line or calls writeItem, which fills a group row or lets
 * writeKeyin peel settings off the command with ExtractKeyinSetting. What is left of the command
 * ends up in the row's user command.
 */
#include "definitions/sbmimport.h"

#include "common/language.h"
#include "common/numbers.h"
#include "common/replace.h"
#include "common/textvalues.h"
#include "common/tokenizer.h"
#include "definitions/definitiontable.h"
#include "platform/codepage.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Colours of the menu's colour numbers, as decimal texts of 0xBBGGRR.
QString menuColour(int number)
{
    // The high byte is blue, so number 2 gives 0xFF0000, stored as "16711680". A number outside 0
    // to 12 gives an empty text, which readLine stores as "no colour waiting".
    switch (number) {
    case 0: return QStringLiteral("0");
    case 1:
    case 11: return QString::number(0xFFFFFF);
    case 2: return QString::number(0xFF0000);
    case 3: return QString::number(0x008000);
    case 4: return QString::number(0x0000FF);
    case 5: return QString::number(0x00FFFF);
    case 6: return QString::number(0xFF00FF);
    case 7: return QString::number(0xFFFF80);
    case 8: return QString::number(0xC0C0C0);
    case 9:
    case 10: return QString::number(0x808080);
    case 12: return QString::number(0x80FF80);
    case 13: return QString::number(0x800080);
    default: return QString();
    }
}

// Quotes, brackets and commas as the tokenizer needs them: a quoted label is a token of its
// own.
void normaliseLine(QString& line)
{
    // Blanks beside commas go first, because the quote replacements below need the quote and the
    // comma to touch: `'Water' , 'lv=3'` becomes `"Water"`, a line break and `"lv=3"`.
    ReplaceAll(line, QStringLiteral(", "), QStringLiteral(","));
    ReplaceAll(line, QStringLiteral(" ,"), QStringLiteral(","));
    for (QChar& c : line) {
        if (c == u'\'' || c == u'(' || c == u')')
            c = u'"';
    }
    // Only a comma next to a quote becomes a line break; commas between unquoted parts stay, as
    // commands such as "E,NULL" contain them.
    line.replace(QLatin1String(",\""), QLatin1String("\n\""));
    line.replace(QLatin1String("\","), QLatin1String("\"\n"));
}

QStringList lineTokens(const QString& line)
{
    return Tokenize(line, TokBlankIsText, 1000);
}

// Applied to group ids and parent names alike, so that "sub map a" and a sub-menu named "Map A"
// both end as "mapa" and match.
QString withoutBlanks(QString text)
{
    text.remove(u' ');
    return text;
}

// The id of an item that opens a group, from its command in lower case; nothing for a
// drawing command.
std::optional<QString> groupId(const QString& command)
{
    const QString lower = command.toLower();
    qsizetype pos = lower.indexOf(QLatin1String("sub "));
    if (pos >= 0)
        return lower.mid(pos + 4);
    pos = lower.indexOf(QLatin1String(";b,"));
    if (pos >= 0 || lower.startsWith(QLatin1String("b,"))) {
        // In "x;b,pipes;y" the match is at 1, so start is 4, end is 9 and the id is "pipes".
        // Without a closing ";" the id runs to the end.
        const qsizetype start = pos >= 0 ? pos + 3 : 2;
        const qsizetype end = lower.indexOf(u';', start);
        return lower.mid(start, end < 0 ? -1 : end - start);
    }
    for (const char* keyword : {"pb_map", "pb_kod"}) {
        pos = lower.indexOf(QLatin1String(keyword));
        // Skips the six letters of the keyword and one character after it, then takes up to four:
        // "pb_map=ab12x" gives "ab12".
        if (pos >= 0)
            return lower.mid(pos + 7, 4);
    }
    return std::nullopt;
}

class SbmReader
{
public:
    // Both columns are optional. Without "menu kolor" no colour is ever collected; without "font"
    // an "ft" setting stays in the command.
    explicit SbmReader(DefinitionTable& table)
        : m_table(table)
        , m_hasMenuColour(table.ColumnIndex(QStringLiteral("menu kolor")) >= 0)
        , m_hasFont(table.ColumnIndex(QStringLiteral("font")) >= 0)
    {
    }

    void readLine(QString line);
    // Lines no menu text has (control characters, bytes no code page reads): passed over and
    // counted.
    int unreadable() const { return m_unreadable; }
    int firstUnreadableLine() const { return m_firstUnreadable; }
    void passOver(int lineNumber)
    {
        if (m_unreadable++ == 0)
            m_firstUnreadable = lineNumber;
    }

private:
    void writeItem(const QString& label, const QString& command);
    void writeKeyin(int row, QString command);
    // Column names contain Polish letters, so the literal has to be read as UTF-8 for "obiekt
    // nadrzędny" to keep its "ę".
    void set(int row, const char* column, const QString& value)
    {
        m_table.SetCell(QString::fromUtf8(column), row, value);
    }

    DefinitionTable& m_table;
    bool m_hasMenuColour;
    bool m_hasFont;
    // DefaultAttrId stands for the top level; writeKeyin compares against it to decide whether an
    // item starts as "User".
    QString m_parent = DefaultAttrId;
    // Decimal colour text waiting for the next row written; empty when none waits.
    QString m_pendingColour;
    int m_unreadable = 0;
    int m_firstUnreadable = 0;
};

// Tab is the one control character accepted. An empty line passes as well, and readLine then drops
// it.
bool isMenuText(const QString& line)
{
    return std::none_of(line.begin(), line.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F ||
               c == QChar::ReplacementCharacter;
    });
}

void SbmReader::readLine(QString line)
{
    qsizetype lead = 0;
    while (lead < line.size() && line[lead] == u' ')
        ++lead;
    line.remove(0, lead);
    if (line.isEmpty() || line.startsWith(u';'))
        return;
    // "SUB_MENU,title=Pipes" becomes the two tokens "SUB_MENU" and "Pipes", which the keyword
    // checks below rely on.
    if (line.contains(QLatin1String("_MENU"))) {
        line.replace(QLatin1String("_MENU "), QLatin1String("\n"));
        line.replace(u',', u'\n');
        line.remove(QLatin1String("title="));
        line.remove(QLatin1String("TITLE="));
    }
    normaliseLine(line);
    QStringList tokens = lineTokens(line);
    // A line style written behind the command is split off as a third token, where the colour is
    // looked for: `'Fence',lv=3 line/color 2` yields the label, "lv=3" and "LINE/color 2", so
    // menuColour gets 2.
    if (tokens.size() == 2) {
        for (const char* form : {" LINE/", " Line/", " line/"})
            line.replace(QLatin1String(form), QLatin1String("\nLINE/"));
        tokens = lineTokens(line);
    }
    if (tokens.size() == 3 && m_hasMenuColour) {
        const qsizetype pos = tokens[2].indexOf(QLatin1String("color"), 0, Qt::CaseInsensitive);
        if (pos >= 0) {
            QString number = tokens[2].mid(pos + 5);
            number.remove(u'(');
            number.remove(u')');
            m_pendingColour =
                menuColour(int(std::lround(StrToFloatTolerant(GetToken(number, 0, 1)))));
        }
    }
    if (tokens.isEmpty())
        return;
    const QString first = tokens[0].toUpper();
    if (first == QLatin1String("NULL"))
        return;
    if (first == QLatin1String("MAIN_MENU")) {
        m_parent = DefaultAttrId;
        return;
    }
    if (first == QLatin1String("SUB_MENU")) {
        // Lower case, because groupId also returns its ids in lower case; children find their
        // group by this text.
        m_parent = tokens.value(1).toLower();
        return;
    }
    const QString command = tokens.value(1);
    if (command.toLower().contains(QLatin1String("e,null;pop")))
        return;
    writeItem(tokens[0], command);
}

void SbmReader::writeItem(const QString& label, const QString& command)
{
    TOvGridModel& grid = m_table.grid();
    grid.GoTo1stEmptyRow(true);
    // The row number is read only after the grid has moved to its first empty row; all cells of
    // the item go there.
    const int row = grid.row();
    if (!m_pendingColour.isEmpty()) {
        set(row, "menu kolor", m_pendingColour);
        // Cleared once used, so the colour marks a single row.
        m_pendingColour.clear();
    }
    set(row, "opis", label);
    set(row, "obiekt nadrzędny", withoutBlanks(m_parent));
    // A group gets no type and no settings, so it leaves before writeKeyin.
    if (const std::optional<QString> id = groupId(command)) {
        set(row, "id", withoutBlanks(*id));
        return;
    }
    writeKeyin(row, command);
}

void SbmReader::writeKeyin(int row, QString command)
{
    if (command.startsWith(QLatin1String("E,NULL;"), Qt::CaseInsensitive))
        command.remove(0, 7);
    ReplaceAll(command, QStringLiteral(";;"), QStringLiteral(";"));
    // A starting type only. The settings below may replace it, and the last one that applies wins.
    if (m_parent != DefaultAttrId)
        set(row, "typ", QStringLiteral("User"));

    QString value;
    auto take = [&](const char* key) {
        // The command is both input and remainder. This works because ExtractKeyinSetting has
        // copied the text before it assigns the shortened one.
        return ExtractKeyinSetting(command, QString::fromLatin1(key), value, command);
    };
    if (take("lv"))
        set(row, "warstwa", value);
    if (take("ac")) {
        set(row, "nazwa symbolu", value);
        set(row, "typ", QStringLiteral("Symbol"));
    }
    if (take("co"))
        set(row, "kolor", value);
    if (take("wt"))
        set(row, "nr grubości linii", value);
    if (take("lc"))
        set(row, "styl linii", value);
    if (take("tx")) {
        set(row, "wys. tekstu", value);
        set(row, "wys./szer. tekstu", QStringLiteral("1"));
    }

    if (take("dialogtext") && value.toUpper() == QLatin1String("TEXTEDIT"))
        set(row, "typ", QStringLiteral("Text"));
    // "BELOW" and "ABOVE" are kept as 3 and 4 in "inne atrybuty", whose first field
    // UserCommands::fieldNum reads as the text mode.
    if (take("place")) {
        const QString place = value.toUpper();
        if (place == QLatin1String("DIALOGTEXT") || place == QLatin1String("TEXT")) {
            set(row, "typ", QStringLiteral("Text"));
        } else if (place == QLatin1String("DIALOGTEXT BELOW")) {
            set(row, "typ", QStringLiteral("Text"));
            set(row, "inne atrybuty", QStringLiteral("3"));
        } else if (place == QLatin1String("DIALOGTEXT ABOVE")) {
            set(row, "typ", QStringLiteral("Text"));
            set(row, "inne atrybuty", QStringLiteral("4"));
        } else if (place == QLatin1String("SMARTLINE") ||
                   place == QLatin1String("SMARTLINE VERTEX") || place == QLatin1String("LINE")) {
            set(row, "typ", QStringLiteral("Line"));
        }
    }
    if (m_hasFont && take("ft"))
        set(row, "font", value);
    // Runs after the placement, so a point list makes the row a "Line" whatever type was set
    // before.
    const qsizetype pointList = command.indexOf(QLatin1String("P,PPTLST"), 0, Qt::CaseInsensitive);
    if (pointList >= 0) {
        command.remove(pointList, 8);
        set(row, "typ", QStringLiteral("Line"));
    }
    set(row, "komenda użytkownika", command);
}

} // namespace

bool ExtractKeyinSetting(const QString& text, const QString& key, QString& value, QString& rest)
{
    value.clear();
    rest = text;
    if (text.isEmpty() || key.isEmpty())
        return false;
    // With a ";" at both ends the first and last settings look like the middle ones, and "lv"
    // cannot match inside a longer key.
    const QString framed = u';' + text + u';';
    const QString lower = framed.toLower();
    const QString lowerKey = key.toLower();
    qsizetype pos = lower.indexOf(u';' + lowerKey + u'=');
    if (pos < 0)
        pos = lower.indexOf(u';' + lowerKey + u' ');
    if (pos < 0)
        return false;
    // For "lv=12;co=3" and key "co" the match is at 6 of the framed text, so start is 10, end is
    // 11, the value is "3" and the rest "lv=12".
    const qsizetype start = pos + 1 + lowerKey.size() + 1;
    const qsizetype end = framed.indexOf(u';', start); // the closing ";" is always there
    // Cut from the framed text rather than its lower-case copy, so the value keeps its letter
    // case.
    value = framed.mid(start, end - start);
    QString remaining = framed.left(pos) + framed.mid(end);
    if (remaining.startsWith(u';'))
        remaining.remove(0, 1);
    if (remaining.endsWith(u';'))
        remaining.chop(1);
    rest = remaining;
    return true;
}

GridFileStatus ImportSbmMenu(DefinitionTable& table, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return GridFileStatus::failure(LangMsg(QStringLiteral("DefMsgReadFailed"),
                                               QStringLiteral("Nie można odczytać pliku %1."))
                                           .arg(fileName));
    const QStringList lines = TextLines(platform::decodeText(file.readAll()));
    // A file picked by mistake (any file can be named .sbm) declares no menu: refused before
    // anything is appended.
    if (std::none_of(lines.begin(), lines.end(), [](const QString& line) {
            return line.contains(QLatin1String("_MENU")) && isMenuText(line);
        }))
        return GridFileStatus::failure(
            LangMsg(QStringLiteral("DefMsgNoMenu"),
                    QStringLiteral("Plik %1 nie jest menu: nie ma w nim żadnego wiersza z "
                                   "\"_MENU\"."))
                .arg(fileName));
    SbmReader reader(table);
    TOvGridModel::UpdateScope scope(&table.grid());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isMenuText(lines[i]))
            reader.readLine(lines[i]);
        else
            reader.passOver(int(i + 1));
    }
    // Skipped lines do not make the import fail: the readable rows stay in the table and the
    // status only gains a message.
    GridFileStatus status;
    if (reader.unreadable() > 0)
        status.message =
            LangMsg(QStringLiteral("DefMsgMenuUnreadable"),
                    QStringLiteral("Pominięto wiersze menu %1, których nie można odczytać: %2 "
                                   "(pierwszy to wiersz %3)."))
                .arg(fileName)
                .arg(reader.unreadable())
                .arg(reader.firstUnreadableLine());
    return status;
}
