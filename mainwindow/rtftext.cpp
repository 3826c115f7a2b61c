/*
 * Turns RTF bytes into formatted text in one forward pass over the buffer. Each opening brace
 * copies the formatting state and each closing brace drops the copy; control words change the top
 * one, whose destination decides whether bytes become text, a font name, a colour entry or
 * nothing. Shown characters gather in a run that has the format of its first character, so the run
 * must be flushed to the cursor before the format changes. The font and colour tables fill lookups
 * used later by number, so a table has to come before the words that refer to it.
 */
#include "mainwindow/rtftext.h"

#include "platform/codepage.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Deeper groups than this are read as text of the deepest one: no document needs them, and
// a damaged file must not exhaust the reader.
constexpr int kMaxDepth = 200;
constexpr int kDefaultCodePage = 1252;

// Where the bytes of a group go. Skip drops text and formatting words alike, and as a nested group
// starts as a copy of its parent, the groups inside a skipped one are skipped too.
enum class Destination { Text, FontTable, ColorTable, Skip };

struct Font
{
    QString name;
    int codePage = 0; // 0: the document's
};

// What a closing brace undoes. The code page, the two tables and the default font belong to the
// reader instead and outlast the group that set them.
struct GroupState
{
    Destination destination = Destination::Text;
    QTextCharFormat format;
    QTextBlockFormat block;
    int unicodeSkip = 1; // \ucN: characters that stand for each \u
    // The number last given by \f, kept even when the table has no such font; -1 matches no entry,
    // so bytes are then read in the document's code page.
    int font = -1;
    bool hidden = false;
};

// The code page a font's character set (\fcharsetN) stands for.
int codePageOfCharset(int charset)
{
    // Only the two pages textByte can decode are named; any other charset gives 0 and leaves the
    // choice to the document.
    switch (charset) {
    case 238: return 1250;
    case 0: return 1252;
    default: return 0;
    }
}

// The characters of code page 1252 at 0x80-0x9F; the rest is Latin-1.
QChar cp1252Char(uchar byte)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Byte 0x80 takes entry 0, the euro sign, and 0x9F takes entry 31; 0xE9 lies outside the table
    // and is its own code, é.
    return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
}

// Control words whose group holds no text to show.
bool isSkippedDestination(const QByteArray& word)
{
    // fldinst is listed but fldrslt is not, so a field shows its result and not its instruction.
    static const QList<QByteArray> skipped = {
        "stylesheet", "info",    "pict",    "object",  "header",   "headerl",  "headerr",
        "headerf",    "footer",  "footerl", "footerr", "footerf",  "footnote", "annotation",
        "listtable",  "listoverridetable",  "revtbl",  "rsidtbl",  "filetbl",  "xmlnstbl",
        "themedata",  "colorschememapping", "datastore", "latentstyles", "pgdsctbl", "shp",
        "nonshppict", "fldinst", "bkmkstart", "bkmkend", "generator", "atnid", "atnauthor"};
    return skipped.contains(word);
}

// Good for one pass: the position only moves forward and the tables are not reset, so another
// document needs a new reader. The buffer is held by reference and must outlive the reader.
class RtfReader
{
public:
    RtfReader(const QByteArray& rtf, QTextDocument& document)
        : m_rtf(rtf)
        , m_cursor(&document)
    {
        // The base state lies beneath all groups and is not popped, so state() has an element to
        // return even when braces do not balance. Its 12 points are also what \plain returns to.
        GroupState base;
        base.format.setFontPointSize(12);
        m_states.push_back(base);
    }

    void read()
    {
        m_cursor.beginEditBlock();
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos];
            if (c == '{') {
                ++m_pos;
                flushText();
                m_pendingSkip = 0;
                openGroup();
            } else if (c == '}') {
                ++m_pos;
                flushText();
                m_pendingSkip = 0;
                closeGroup();
            } else if (c == '\\') {
                ++m_pos;
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                // A bare line break only lays out the source; paragraphs and lines come from
                // control words or from an escaped line break.
                ++m_pos;
            } else {
                ++m_pos;
                textByte(uchar(c));
            }
        }
        // The last run may have no brace or paragraph end after it, as in a truncated file.
        flushText();
        m_cursor.endEditBlock();
    }

private:
    GroupState& state() { return m_states.back(); }

    void openGroup()
    {
        // Groups past the limit are only counted, so that as many closing braces are swallowed
        // before a stored state is popped: with 203 groups open, the first three closings just
        // lower m_overflow.
        if (m_depth >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        ++m_depth;
        m_states.push_back(m_states.back());
    }

    void closeGroup()
    {
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_depth == 0)
            return;
        // The last entry may lack its semicolon. The test has to come before pop_back, which
        // brings back the outer destination.
        if (state().destination == Destination::FontTable)
            endFontEntry();
        --m_depth;
        m_states.pop_back();
        // Paragraph settings are part of the group as well, so the current block goes back to
        // those of the outer group.
        applyBlockFormat();
    }

    // Reads what follows a backslash: a letter starts a word with an optional signed number,
    // anything else is a one-character symbol. \fs24 gives the word fs and the value 24; \b gives
    // no parameter, which controlWord must tell apart from \b0.
    void controlSequence()
    {
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        if (!std::isalpha(uchar(c))) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_rtf.size() && m_pos - start < 32 && std::isalpha(uchar(m_rtf[m_pos])))
            ++m_pos;
        const QByteArray word = m_rtf.mid(start, m_pos - start);
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        const qsizetype digits = m_pos;
        while (m_pos < m_rtf.size() && m_pos - digits < 10 && std::isdigit(uchar(m_rtf[m_pos]))) {
            parameter = parameter * 10 + (m_rtf[m_pos] - '0');
            ++m_pos;
        }
        hasParameter = m_pos > digits;
        if (negative)
            parameter = -parameter;
        // One space ends the word and belongs to it; a second one is text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        // At most ten digits were read, which a long long holds, and the clamp brings them into
        // int: 9999999999 becomes 2147483647.
        const int value = int(std::clamp<long long>(parameter, -2147483647LL, 2147483647LL));
        if (m_pendingSkip > 0 && word != "bin") {
            --m_pendingSkip;
            return;
        }
        controlWord(word, hasParameter, value);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            // A byte of the code page, given in hex.
            if (m_pos + 2 > m_rtf.size()) {
                m_pos = m_rtf.size();
                return;
            }
            bool ok = false;
            const uint byte = m_rtf.mid(m_pos, 2).toUInt(&ok, 16);
            // Both characters are consumed even when they are not hex digits; then nothing is
            // added to the text.
            m_pos += 2;
            if (ok)
                textByte(uchar(byte));
            return;
        }
        case '*':
            // An optional destination this reader does not know: its group is skipped.
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                return;
            }
            // With Skip set, controlWord returns before it looks at the word that follows, so even
            // a destination it knows is skipped when marked this way.
            state().destination = Destination::Skip;
            return;
        case '\r':
        case '\n': endParagraph(); return;
        default: break;
        }
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}': textChar(QChar::fromLatin1(c)); break;
        case '~': textChar(QChar(0x00A0)); break;
        case '_': textChar(QChar(0x2011)); break;
        case '-': break; // an optional hyphen
        case '\t': textChar(u'\t'); break;
        default: break;
        }
    }

    // The order of the tests matters: \bin, Skip, the words that change the destination, the words
    // inside the two tables, and only then those that act on text. The reference s stays valid
    // because nothing called from here pushes or pops a state.
    void controlWord(const QByteArray& word, bool hasParameter, int value)
    {
        GroupState& s = state();
        const bool on = !hasParameter || value != 0;
        // Tested ahead of Skip, since the data in a skipped group may contain braces that would
        // upset the nesting. The clamp keeps the position inside the buffer when the length is
        // negative or too large.
        if (word == "bin") {
            // Binary data: skipped byte for byte.
            m_pos += std::clamp<qsizetype>(value, 0, m_rtf.size() - m_pos);
            return;
        }
        if (s.destination == Destination::Skip)
            return;
        if (word == "fonttbl") {
            flushText();
            s.destination = Destination::FontTable;
            return;
        }
        if (word == "colortbl") {
            flushText();
            s.destination = Destination::ColorTable;
            m_color = QColor(0, 0, 0);
            m_colorSet = false;
            return;
        }
        if (isSkippedDestination(word)) {
            flushText();
            s.destination = Destination::Skip;
            return;
        }
        if (s.destination == Destination::FontTable) {
            fontTableWord(word, value);
            return;
        }
        if (s.destination == Destination::ColorTable) {
            const int component = std::clamp(value, 0, 255);
            if (word == "red")
                m_color.setRed(component);
            else if (word == "green")
                m_color.setGreen(component);
            else if (word == "blue")
                m_color.setBlue(component);
            else
                return;
            m_colorSet = true;
            return;
        }
        if (word == "ansicpg") {
            // Other pages leave the current one in force, as textByte decodes no others.
            if (value == 1250 || value == 1252)
                m_codePage = value;
            return;
        }
        if (word == "uc") {
            s.unicodeSkip = std::clamp(value, 0, 10);
            return;
        }
        if (word == "u") {
            textChar(QChar(char16_t(value < 0 ? value + 65536 : value)));
            m_pendingSkip = s.unicodeSkip;
            return;
        }
        if (word == "par" || word == "sect") {
            endParagraph();
            return;
        }
        // As \cell gives a tab, a row of two cells reads as text, tab, text, tab and then a new
        // paragraph.
        if (word == "row") {
            endParagraph();
            return;
        }
        if (word == "line") {
            textChar(QChar(QChar::LineSeparator));
            return;
        }
        if (word == "tab" || word == "cell") {
            textChar(u'\t');
            return;
        }
        static const QHash<QByteArray, char16_t> symbols = {
            {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
            {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
            {"enspace", 0x2002}};
        if (const auto symbol = symbols.constFind(word); symbol != symbols.constEnd()) {
            textChar(QChar(*symbol));
            return;
        }
        // The words below may change the format, so the pending run goes out in its old one first.
        // The symbols above leave the format alone and simply join the run.
        flushText();
        QTextCharFormat& f = s.format;
        if (word == "plain") {
            f = QTextCharFormat();
            f.setFontPointSize(12);
            s.hidden = false;
            // Has to follow the replacement of the format, which also dropped the font family.
            applyFont(m_defaultFont);
        } else if (word == "b") {
            f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (word == "i") {
            f.setFontItalic(on);
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw") {
            f.setFontUnderline(on);
        } else if (word == "ulnone") {
            f.setFontUnderline(false);
        } else if (word == "strike") {
            f.setFontStrikeOut(on);
        } else if (word == "super") {
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (word == "sub") {
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (word == "nosupersub") {
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        } else if (word == "fs") {
            // The parameter counts half points: \fs24 gives 12, and the clamp keeps sizes between
            // 1 and 400 points.
            f.setFontPointSize(std::clamp(hasParameter ? value : 24, 2, 800) / 2.0);
        } else if (word == "cf") {
            // Entry 0, an unknown number and an entry without components mean the default colour,
            // so the property is cleared rather than set to black.
            if (value > 0 && value < m_colors.size() && m_colors[value].isValid())
                f.setForeground(m_colors[value]);
            else
                f.clearForeground();
        } else if (word == "cb" || word == "highlight") {
            if (value > 0 && value < m_colors.size() && m_colors[value].isValid())
                f.setBackground(m_colors[value]);
            else
                f.clearBackground();
        } else if (word == "f") {
            applyFont(value);
        } else if (word == "deff") {
            m_defaultFont = value;
        } else if (word == "v") {
            s.hidden = on;
        } else if (word == "pard") {
            s.block = QTextBlockFormat();
            applyBlockFormat();
        } else if (word == "ql" || word == "qr" || word == "qc" || word == "qj") {
            s.block.setAlignment(word == "qr"   ? Qt::AlignRight
                                 : word == "qc" ? Qt::AlignHCenter
                                 : word == "qj" ? Qt::AlignJustify
                                                : Qt::AlignLeft);
            applyBlockFormat();
        } else if (word == "li") {
            // Twentieths of a point: \li720 gives 36. A negative left indent becomes 0, whereas
            // \fi may be negative for a hanging first line.
            s.block.setLeftMargin(std::clamp(value, 0, 31680) / 20.0);
            applyBlockFormat();
        } else if (word == "fi") {
            s.block.setTextIndent(std::clamp(value, -31680, 31680) / 20.0);
            applyBlockFormat();
        }
    }

    void fontTableWord(const QByteArray& word, int value)
    {
        if (word == "f") {
            endFontEntry();
            m_fontNumber = value;
            m_fontName.clear();
            m_fontCodePage = 0;
        } else if (word == "fcharset") {
            m_fontCodePage = codePageOfCharset(value);
        }
    }

    // Runs at a semicolon, at the next \f and when a group of the table closes; the number -1 says
    // that no entry is open, so a repeated call does nothing. {\f0\fcharset238 Arial CE;} stores
    // font 0 as "Arial CE" with page 1250.
    void endFontEntry()
    {
        if (m_fontNumber < 0)
            return;
        const QString name = m_fontName.trimmed();
        // An entry without a name does not replace one stored before.
        if (!name.isEmpty() || !m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, Font{name, m_fontCodePage});
        m_fontNumber = -1;
        m_fontName.clear();
    }

    // A font that is unknown or nameless leaves the family as it was, but its number is still
    // recorded for codePage().
    void applyFont(int number)
    {
        GroupState& s = state();
        s.font = number;
        const auto font = m_fonts.constFind(number);
        if (font != m_fonts.constEnd() && !font->name.isEmpty())
            s.format.setFontFamilies({font->name});
    }

    // Asked for each byte, since the page may change with the font: 0xB9 is ą in 1250 and ¹ in
    // 1252.
    int codePage()
    {
        const auto font = m_fonts.constFind(state().font);
        if (font != m_fonts.constEnd() && font->codePage != 0)
            return font->codePage;
        return m_codePage;
    }

    void textByte(uchar byte)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        const QChar c = codePage() == 1250 ? platform::fromCp1250(QByteArray(1, char(byte))).at(0) : cp1252Char(byte);
        switch (state().destination) {
        case Destination::FontTable:
            if (c == u';')
                endFontEntry();
            else
                m_fontName += c;
            return;
        case Destination::ColorTable:
            if (c == u';') {
                // A semicolon with no components before it stores an invalid colour, the automatic
                // one. The table ;\red255\green0\blue0; gives an invalid entry 0 and red as entry
                // 1, so \cf1 is red.
                m_colors.append(m_colorSet ? m_color : QColor());
                m_color = QColor(0, 0, 0);
                m_colorSet = false;
            }
            return;
        case Destination::Skip: return;
        case Destination::Text: textChar(c); return;
        }
    }

    void textChar(QChar c)
    {
        const GroupState& s = state();
        if (s.destination != Destination::Text || s.hidden)
            return;
        if (m_text.isEmpty())
            m_textFormat = s.format;
        m_text += c;
    }

    void flushText()
    {
        if (m_text.isEmpty())
            return;
        m_cursor.insertText(m_text, m_textFormat);
        m_text.clear();
    }

    void endParagraph()
    {
        if (state().destination != Destination::Text)
            return;
        flushText();
        // The new paragraph starts with the settings in force now; the one just ended keeps what
        // was applied to it.
        m_cursor.insertBlock(state().block, state().format);
    }

    // Alignment and indents act on the current paragraph at once, even when they come after its
    // text. Inside a table or a skipped group they leave it alone.
    void applyBlockFormat()
    {
        if (state().destination == Destination::Text)
            m_cursor.setBlockFormat(state().block);
    }

    const QByteArray& m_rtf;
    QTextCursor m_cursor;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_states;
    // m_states holds one state more than this, the base.
    int m_depth = 0;
    int m_overflow = 0;
    int m_pendingSkip = 0;
    int m_codePage = kDefaultCodePage;
    QHash<int, Font> m_fonts;
    int m_defaultFont = 0;
    int m_fontNumber = -1;
    QString m_fontName;
    int m_fontCodePage = 0;
    QList<QColor> m_colors;
    QColor m_color;
    bool m_colorSet = false;
    QString m_text;
    QTextCharFormat m_textFormat;
};

} // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& document)
{
    document.clear();
    if (!rtf.trimmed().startsWith("{\\rtf"))
        return false;
    // One edit block, without undo steps: the document is laid out once at the end rather than
    // after every insertion, so the reading takes time linear in the text.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    {
        // The inner block destroys the reader and its cursor before the undo setting is restored.
        RtfReader reader(rtf, document);
        reader.read();
    }
    document.setUndoRedoEnabled(undo);
    return true;
}
