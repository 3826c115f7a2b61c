/*
 * Turns key-in text into actions on the host: settings, files, selection and tools. keyin records
 * the text, runKeyins splits it and follows "@" files by recursion, and runOneKeyin tries one
 * piece against a fixed order of forms: text and points, settings and files, the other key-in
 * handlers, and last a table of tools. True means the piece was recognised, even if it was refused
 * with an error. On false, a waiting tool that takes text gets the piece, else it is reported as
 * unknown. The order of the tests matters wherever one form is the beginning of another.
 */
#include "cadhost/ustn/ustnhost.h"

#include "cadhost/ustn/calculator.h"
#include "cadhost/ustn/keyintext.h"
#include "cadhost/ustn/symbology.h"

#include "platform/automationerror.h"
#include "platform/codepage.h"
#include "platform/transcript.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace cadhost::ustn {

namespace {

// "@file" tails may name further files; a file naming itself stops here.
constexpr int maximumFileDepth = 8;

std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<bool> onOff(const QString& word, bool current)
{
    const QString w = word.trimmed().toUpper();
    if (w == QLatin1String("ON")) {
        return true;
    }
    if (w == QLatin1String("OFF")) {
        return false;
    }
    // No word at all counts as TOGGLE, so a bare "ACTIVE FILL" flips the setting.
    if (w == QLatin1String("TOGGLE") || w.isEmpty()) {
        return !current;
    }
    return std::nullopt;
}

// A colour or weight: a number in range, or "bylevel" / "bycell".
// A colour or weight of the key-in; "BYLEVEL" and "BYCELL" only where the edition knows them
// (V8 and later).
std::optional<int> symbologyNumber(const QString& text, int highest, bool byLevelKnown)
{
    const QString t = text.trimmed().toUpper();
    if (byLevelKnown && t == QLatin1String("BYLEVEL")) {
        return ByLevel;
    }
    if (byLevelKnown && t == QLatin1String("BYCELL")) {
        return ByCell;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    // The upper limit is included: with highest at 31, "31" passes and "32" gives nothing.
    return ok && n >= 0 && n <= highest ? std::optional(n) : std::nullopt;
}

// "SET XOR": a colour of the first seven by name, or any by number.
std::optional<int> xorColorOf(const QString& text)
{
    // The position in the array is the colour number: "RED" stands at 3, so "SET XOR RED" and "SET
    // XOR 3" mean the same. The loop's limit of 7 must match the number of names.
    static const char* const names[] = {"WHITE", "BLUE", "GREEN", "RED", "YELLOW", "VIOLET", "ORANGE"};
    const QString t = text.trimmed().toUpper();
    for (int i = 0; i < 7; ++i) {
        if (t == QLatin1String(names[i])) {
            return i;
        }
    }
    return symbologyNumber(t, 255, false);
}

} // namespace

void UstnHost::keyin(const QString& text)
{
    // Recorded before it runs, so a key-in that fails is in the transcript too, and the content of
    // a command file follows the "@" text that named it.
    platform::Transcript::instance().recordCommand(text);
    runKeyins(text, 0);
}

// The pieces run in order, and an error in one does not stop those after it. "CO=3; ;@a.txt" sets
// the colour, skips the blank piece, and then runs the content of a.txt one level deeper.
void UstnHost::runKeyins(const QString& text, int depth)
{
    // Key-ins end at a ";" outside double quotes, and at a line end.
    for (const QString& part : splitOutsideQuotes(text, QStringLiteral(";\r\n"), false)) {
        const QString keyin = part.trimmed();
        if (keyin.isEmpty()) {
            continue;
        }
        if (keyin.startsWith(QLatin1Char('@'))) {
            const QString fileName = unquoted(keyin.mid(1));
            QFile file(fileName);
            // The text given to keyin has depth 0, and a file's content has one more than the text
            // naming it. Eight nested files can therefore run, and a ninth is refused before it is
            // opened.
            if (depth >= maximumFileDepth) {
                showError(
                    QStringLiteral("Zbyt wiele zagnieżdżonych plików poleceń: %1").arg(fileName));
            } else if (!file.open(QIODevice::ReadOnly)) {
                showError(QStringLiteral("Nie można odczytać pliku poleceń %1").arg(fileName));
            } else {
                const QString content = platform::decodeMarkedText(file.readAll());
                // Closed before its key-ins run, so a chain of nested files does not hold them all
                // open.
                file.close();
                platform::Transcript::instance().recordCommand(content);
                runKeyins(content, depth + 1);
            }
            continue;
        }
        try {
            if (!runOneKeyin(keyin)) {
                // Only what runOneKeyin does not recognise comes here as text. A text that reads
                // like a command runs as that command unless it is sent with "T," in front. Being
                // inside the try, an AutomationError from the tool is shown as well.
                if (m_tool && m_tool->takesKeyinText()) {
                    textInput(keyin);
                } else {
                    showError(QStringLiteral("Nieznane polecenie: %1").arg(keyin));
                }
            }
        } catch (const platform::AutomationError& error) {
            showError(error.message()); // a key-in fails in the CAD, never at its sender
        }
    }
}

// One key-in; false when the CAD does not know it.
bool UstnHost::runOneKeyin(const QString& keyin)
{
    // Matching is done on the upper-case copy, while names, texts and values are cut from keyin so
    // that they keep their case.
    const QString upper = keyin.toUpper();
    const int equals = keyin.indexOf(QLatin1Char('='));
    // The first "=" divides key from value and needs something before it. "co = 3" gives the key
    // "CO" and the value " 3", whose space number() and symbologyNumber() trim.
    const QString key = equals > 0 ? upper.left(equals).trimmed() : QString();
    const QString value = equals > 0 ? keyin.mid(equals + 1) : QString();
    // For "Level Create Walls", words(2) is "LEVEL CREATE" and rest(2) is "Walls": the first is
    // for comparing, the second for use.
    auto words = [&](int count) {
        return upper.section(QLatin1Char(' '), 0, count - 1, QString::SectionSkipEmpty);
    };
    auto rest = [&](int count) {
        return keyin.section(QLatin1Char(' '), count, -1, QString::SectionSkipEmpty);
    };
    // Returns true although the key-in failed: it was recognised, so runKeyins must neither pass
    // it to a waiting tool as text nor report it a second time as unknown.
    auto refuse = [this](const QString& message) {
        showError(message);
        return true;
    };

    // Tested before everything else, so what follows "T," may look like any command and still
    // reach the tool as text: "t,Move" sends "Move" and starts nothing.
    if (upper.startsWith(QLatin1String("T,"))) {
        textInput(keyin.mid(2));
        return true;
    }
    // The form is recognised first and the coordinates are read after it. A point with bad numbers
    // is thus refused as a point instead of falling through to the other forms.
    if (isPrecisionKeyin(keyin)) {
        const std::optional<Point3> point = precisionPoint(keyin);
        if (!point) {
            return refuse(QStringLiteral("Nieprawidłowy punkt: %1").arg(keyin));
        }
        dataPoint(*point);
        return true;
    }
    // From here on the code may count on an active design file, since drawing() raises an
    // AutomationError without one. Texts and points above go to the tool even when none is open.
    if (!hasDesignFile()) {
        return refuse(QStringLiteral("Nie otwarto żadnego pliku projektu"));
    }
    // A V7 has its fixed levels (with names from its table) and no text editor to play into.
    if (m_identity.isV7() && (words(2) == QLatin1String("LEVEL CREATE") ||
                              words(2) == QLatin1String("MODEL ACTIVE") ||
                              upper.startsWith(QLatin1String("TEXTEDITOR ")))) {
        // False, not a refusal: on a V7 these are unknown key-ins, so a waiting tool that takes
        // text may still receive them.
        return false;
    }
    if (key == QLatin1String("LV")) {
        if (!setActiveLevel(value)) {
            showError(QStringLiteral("Nie ma poziomu %1").arg(unquoted(value)));
        }
        return true;
    }
    if (words(2) == QLatin1String("LEVEL CREATE")) {
        if (!createLevel(rest(2))) {
            showError(QStringLiteral("Nie podano nazwy poziomu"));
        }
        return true;
    }
    if (words(2) == QLatin1String("SET LEVELS")) {
        const QString how = words(3).section(QLatin1Char(' '), 2);
        // Any word other than ON or OFF gives Toggle here. The test that follows must stay before
        // startTool, as it is what turns away a missing or misspelt word.
        const LevelSwitch which = how == QLatin1String("ON")    ? LevelSwitch::On
                                  : how == QLatin1String("OFF") ? LevelSwitch::Off
                                                                : LevelSwitch::Toggle;
        if (how != QLatin1String("ON") && how != QLatin1String("OFF") &&
            how != QLatin1String("TOGGLE")) {
            return refuse(QStringLiteral("Nieprawidłowa opcja: %1").arg(keyin));
        }
        startTool(makeSetLevelsTool(*this, which, rest(3)));
        return true;
    }
    if (words(2) == QLatin1String("SET XOR")) {
        const auto color = xorColorOf(rest(2));
        if (!color) {
            return refuse(QStringLiteral("Nieprawidłowy kolor: %1").arg(keyin));
        }
        m_settings.xorColor = *color;
        return true;
    }
    if (key == QLatin1String("CO") || key == QLatin1String("WT")) {
        const bool color = key == QLatin1String("CO");
        // The highest number is 255 for a colour and 31 for a weight, so "CO=40" is taken and
        // "WT=40" is refused. On a V7 "BYLEVEL" and "BYCELL" are read as numbers, which fails.
        const auto n = symbologyNumber(value, color ? 255 : 31, !m_identity.isV7());
        if (!n) {
            return refuse(QStringLiteral("Nieprawidłowa wartość: %1").arg(keyin));
        }
        color ? setActiveColor(*n) : setActiveWeight(*n);
        return true;
    }
    if (key == QLatin1String("LC")) {
        if (!setActiveLineStyle(value)) {
            showError(QStringLiteral("Nie ma stylu linii %1").arg(unquoted(value)));
        }
        return true;
    }
    if (key == QLatin1String("TH") || key == QLatin1String("TW") || key == QLatin1String("LS")) {
        const auto n = number(value);
        // Zero is allowed for the line spacing alone: "LS=0" passes while "TH=0" and "TW=0" are
        // refused, and a negative value is refused for all three. The conditional below then
        // yields the setting itself, not a copy, and assigns to it.
        if (!n || *n < 0 || (*n == 0 && key != QLatin1String("LS"))) {
            return refuse(QStringLiteral("Nieprawidłowa wartość: %1").arg(keyin));
        }
        (key == QLatin1String("TH")   ? m_settings.text.height
         : key == QLatin1String("TW") ? m_settings.text.width
                                      : m_settings.text.lineSpacing) = *n;
        return true;
    }
    if (key == QLatin1String("FT")) {
        bool ok = false;
        const int font = value.trimmed().toInt(&ok);
        if (!ok || !setActiveFont(font)) {
            showError(QStringLiteral("Nie ma czcionki %1").arg(value.trimmed()));
        }
        return true;
    }
    if (key == QLatin1String("AS")) {
        const auto n = number(value);
        // Only zero is refused, so "AS=-2" sets all three axes to -2. "ACTIVE SCALE" further down
        // differs: it takes only factors above zero.
        if (!n || *n == 0) {
            return refuse(QStringLiteral("Nieprawidłowa skala: %1").arg(keyin));
        }
        m_settings.scale = {*n, *n, *n};
        return true;
    }
    if (key == QLatin1String("AR") || key == QLatin1String("AC")) {
        const QString cell = unquoted(value);
        // The cell must be available in the drawing before it becomes the active one. When it is
        // not found, the former active cell and the running command stay as they were.
        if (!m_cells.provide(drawing(), cell)) {
            return refuse(QStringLiteral("Nie znaleziono komórki %1").arg(cell));
        }
        m_settings.cell = cell;
        startTool(makePlaceCellTool(*this));
        return true;
    }
    // Saves the design file's changes now (they are kept anyway when it is left).
    if (upper.simplified() == QLatin1String("FILEDESIGN") || upper.simplified() == QLatin1String("SAVE DESIGN")) {
        if (Drawing* d = activeDrawing(); !d || d->fullName().isEmpty()) {
            showError(QStringLiteral("Plik projektu nie ma nazwy"));
        } else {
            saveDesignFile();
        }
        return true;
    }
    if (key == QLatin1String("RD") || key == QLatin1String("XD")) {
        openDesignFile(unquoted(value), key == QLatin1String("XD"));
        return true;
    }
    if (key == QLatin1String("RF")) {
        const QStringList f = splitOutsideQuotes(value, QStringLiteral(","), true);
        QString message;
        // value() gives an empty string past the end of the list, so "RF=a.dgn" attaches the file
        // with an empty logical name and "RF=a.dgn,plan" with "plan".
        if (!attachReference(f.value(0).trimmed(), f.value(1).trimmed(), &message)) {
            showError(message);
        }
        return true;
    }
    if (words(2) == QLatin1String("IGEN CONSTRAIN")) {
        const QString what = words(3).section(QLatin1Char(' '), 2);
        const auto n = number(rest(3));
        EllipseConstraints& c = m_settings.ellipse;
        // Points at the constraint to set, or is null for an unknown word. Comparing it with
        // &c.rotation below also tells the angle from the two sizes.
        std::optional<double>* locked = what == QLatin1String("PRIMARY")     ? &c.primary
                                        : what == QLatin1String("SECONDARY") ? &c.secondary
                                        : what == QLatin1String("ROTATION")  ? &c.rotation
                                                                             : nullptr;
        // PRIMARY and SECONDARY must be above zero, while ROTATION may be any finite number. It is
        // typed in degrees and kept in radians: 90 is stored as about 1.571.
        if (!locked || !n || (locked != &c.rotation && !(*n > 0))) {
            return refuse(QStringLiteral("Nieprawidłowe ograniczenie: %1").arg(keyin));
        }
        *locked = locked == &c.rotation ? *n * std::numbers::pi / 180.0 : *n;
        return true;
    }
    if (upper.startsWith(QLatin1String("ACTIVE TXJ")) || upper.startsWith(QLatin1String("ACTIVE TNJ"))) {
        // Both names are ten characters long, so mid(10) leaves the letters for either one.
        // Dropping the "=" makes "ACTIVE TXJ=LC" and "ACTIVE TXJ LC" both give "LC".
        const QString letters = upper.mid(10).remove(QLatin1Char('=')).trimmed();
        const auto j = justificationFromKeyin(letters);
        if (!j) {
            return refuse(QStringLiteral("Nieznane wyrównanie tekstu: %1").arg(keyin));
        }
        (upper.startsWith(QLatin1String("ACTIVE TXJ")) ? m_settings.text.justification
                                                       : m_settings.text.nodeJustification) = *j;
        return true;
    }
    if (words(2) == QLatin1String("ACTIVE TXSLANT") || words(2) == QLatin1String("ACTIVE ANGLE") ||
        words(2) == QLatin1String("ACTIVE LINESTYLESCALE") ||
        words(2) == QLatin1String("ACTIVE SCALE") || words(2) == QLatin1String("ACTIVE XSCALE") ||
        words(2) == QLatin1String("ACTIVE YSCALE") || words(2) == QLatin1String("ACTIVE ZSCALE")) {
        const auto n = number(rest(2));
        if (!n) {
            return refuse(QStringLiteral("Nieprawidłowa wartość: %1").arg(keyin));
        }
        // Slant and angle stand before the test for zero and below because they may be any finite
        // number. The scales come after it; one moved in front of the test would accept "ACTIVE
        // SCALE 0".
        if (words(2) == QLatin1String("ACTIVE TXSLANT")) {
            m_settings.text.slant = *n;
        } else if (words(2) == QLatin1String("ACTIVE ANGLE")) {
            // Given in the file's angle format and mode; kept counter-clockwise from x.
            double degrees = *n;
            // Format 2 counts 200 units to 180 degrees, so 100 becomes 90. Format 3 is radians,
            // and any other format takes the number as degrees.
            if (m_settings.angleFormat == 2) {
                degrees = *n * 180.0 / 200.0;
            } else if (m_settings.angleFormat == 3) {
                degrees = *n * 180.0 / std::numbers::pi;
            }
            // Mode 1 measures clockwise from the y axis, so 30 becomes 60 counter-clockwise from
            // x. This has to follow the format conversion, because the 90 it subtracts from is in
            // degrees.
            if (m_settings.angleMode == 1) {
                degrees = 90.0 - degrees;
            }
            m_settings.angle = degrees * std::numbers::pi / 180.0;
        } else if (*n <= 0) {
            return refuse(QStringLiteral("Skala musi być większa od zera"));
        } else if (words(2) == QLatin1String("ACTIVE SCALE")) {
            m_settings.scale = {*n, *n, *n};
        } else if (words(2) == QLatin1String("ACTIVE XSCALE")) {
            m_settings.scale.x = *n;
        } else if (words(2) == QLatin1String("ACTIVE YSCALE")) {
            m_settings.scale.y = *n;
        } else if (words(2) == QLatin1String("ACTIVE ZSCALE")) {
            m_settings.scale.z = *n;
        } else {
            // What remains here is "ACTIVE LINESTYLESCALE". A further name added to the outer
            // condition without a branch of its own would change this setting.
            m_settings.lineStyleScale = *n;
        }
        return true;
    }
    if (words(2) == QLatin1String("ACTIVE TXUNDERLINE") ||
        words(2) == QLatin1String("ACTIVE FILL")) {
        // A reference to the setting itself: onOff reads the present state through it for a
        // toggle, and the new state is written back through it. A refused word leaves the setting
        // unchanged.
        bool& flag =
            words(2) == QLatin1String("ACTIVE FILL") ? m_settings.fill : m_settings.text.underline;
        const auto on = onOff(rest(2), flag);
        if (!on) {
            return refuse(QStringLiteral("Nieprawidłowa wartość: %1").arg(keyin));
        }
        flag = *on;
        return true;
    }
    if (words(2) == QLatin1String("ACTIVE CLASS")) {
        const QString which = rest(2).trimmed().toUpper();
        if (which == QLatin1String("PRIMARY")) {
            m_settings.elementClass = 0;
        } else if (which == QLatin1String("CONSTRUCTION")) {
            m_settings.elementClass = 2;
        } else {
            return refuse(QStringLiteral("Nieznana klasa elementów: %1").arg(keyin));
        }
        return true;
    }
    // While the application is not loaded the test fails and the key-in goes on to the later
    // forms, so it can end as text for the tool or as an unknown key-in.
    if ((words(1) == QLatin1String("CALCULAT") || words(1) == QLatin1String("CALCULATOR")) &&
        isApplicationLoaded(QStringLiteral("CALCULAT"))) {
        if (const auto error = Calculator(m_settings).run(rest(1))) {
            showError(*error);
        }
        return true;
    }
    if (upper.simplified() == QLatin1String("MBE1 CLOSEMODAL OK")) {
        return true; // the preferences' modal dialog, had it opened, is closed with OK
    }
    if (upper.startsWith(QLatin1String("TEXTEDITOR PLAYCOMMAND INSERT_TEXT"))) {
        // The text fills the editor's current line.
        QStringList lines = m_textEditor.split(QLatin1Char('\n'));
        // split() gives one empty line for an empty editor, so last() exists. The 34 is the length
        // of the command words tested above. The last line is replaced, not extended: with the
        // lines "a" and "b", inserting "c" leaves "a" and "c".
        lines.last() = unquoted(keyin.mid(34));
        m_textEditor = lines.join(QLatin1Char('\n'));
        return true;
    }
    if (upper.simplified() == QLatin1String("TEXTEDITOR PLACE")) {
        // CONNECT's text placement with an empty editor; the text follows at the cursor.
        m_textEditor.clear();
        startTool(makePlaceTextTool(*this, TextPlacement::Free, true));
        return true;
    }
    if (upper.startsWith(QLatin1String("TEXTEDITOR PLAYCOMMAND KEY_DOWN "))) {
        // The editor's key of a new line; the others move nothing it holds.
        if (upper.simplified().section(QLatin1Char(' '), 3, 4) == QLatin1String("KEY_CODE 0X06")) {
            // The line break makes an empty last line, which the next INSERT_TEXT fills; without
            // it that text would replace the line before. The comparison is in upper case, so
            // "0x06" as typed matches.
            m_textEditor += QLatin1Char('\n');
        }
        return true;
    }
    if (upper.startsWith(QLatin1String("TEXTEDITOR PLAYCOMMAND CHANGE_STYLE SET_PROPERTIES "))) {
        // Property and value pairs of the text being placed.
        const QStringList pairs = upper.simplified().split(QLatin1Char(' ')).mid(4);
        // Four words name the command and were cut off by mid(4). Property and value alternate
        // after them, so an odd count means that one lacks its partner.
        if (pairs.isEmpty() || pairs.size() % 2 != 0) {
            return refuse(QStringLiteral("Nieprawidłowe właściwości tekstu: %1").arg(keyin));
        }
        return true;
    }
    if (words(2) == QLatin1String("ATTACH LIBRARY")) {
        attachCellLibrary(unquoted(rest(2)));
        return true;
    }
    if (words(2) == QLatin1String("MODEL ACTIVE")) {
        const QString name = unquoted(rest(2));
        if (name.isEmpty()) {
            return refuse(QStringLiteral("Nie podano nazwy modelu"));
        }
        if (!activateModel(name)) {
            return refuse(QStringLiteral("Nie znaleziono modelu %1").arg(name));
        }
        return true;
    }
    // The handlers are tried from left to right, and the first to return true ends the search.
    // Standing before the tool table, they take precedence over a tool name they also recognise.
    if (runApplicationKeyin(keyin) || runReferenceKeyin(keyin) || runLineStyleKeyin(keyin)) {
        return true;
    }
    if (upper.simplified() == QLatin1String("CHOOSE ALL")) {
        chooseAll();
        return true;
    }
    if (upper.simplified() == QLatin1String("CHOOSE NONE")) {
        clearSelection();
        return true;
    }
    if (words(1) == QLatin1String("MACRO")) {
        runMacroFile(unquoted(rest(1)));
        return true;
    }
    if (words(1) == QLatin1String("VBA")) {
        return refuse(QStringLiteral("Projekty VBA nie są dostępne: %1").arg(keyin));
    }
    if (upper == QLatin1String("MARK")) {
        drawing().undoMark();
        return true;
    }
    // Must come before the "UNDO " test below, which would read "MARK" as a number of steps and
    // refuse it.
    if (upper == QLatin1String("UNDO MARK")) {
        drawing().undoBack();
        return true;
    }
    if (upper == QLatin1String("UNDO")) {
        // While an element is under way its last point goes back first.
        if (m_tool && m_tool->undoPoint()) {
            // The tool has gone back a step, so its prompt is read again; the drawing's own undo
            // is not called.
            afterToolCall();
            return true;
        }
        drawing().undo(1);
        return true;
    }
    if (upper.startsWith(QLatin1String("UNDO "))) {
        // UNDO n: the last n steps.
        bool whole = false;
        const int steps = upper.mid(5).trimmed().toInt(&whole);
        // "UNDO 3" takes back three steps, while "UNDO 0" and "UNDO x" are refused. Unlike a plain
        // "UNDO", the count goes to the drawing without asking the tool for its last point.
        if (!whole || steps < 1) {
            return refuse(QStringLiteral("Nieznany parametr polecenia undo: %1").arg(keyin.mid(5).trimmed()));
        }
        drawing().undo(steps);
        return true;
    }
    if (upper == QLatin1String("NULL") || upper == QLatin1String("NOCOMMAND") ||
        upper.simplified() == QLatin1String("CHOOSE ELEMENT")) {
        // Goes through startTool with the old tool still in place, so that tool is interrupted;
        // Esc drops it without that call.
        startDefaultCommand();
        return true;
    }
    if (upper == QLatin1String("RESET")) {
        resetInput();
        return true;
    }
    if (upper == QLatin1String("ECHO") || upper == QLatin1String("NOECHO")) {
        return true; // the key-in echo of the command line is not kept
    }
    if (upper == QLatin1String("DELETE SCDEFS ALL")) {
        deleteUnusedSharedCells();
        return true;
    }
    if (words(3) == QLatin1String("CHANGE LINESTYLE SCALE")) {
        const auto n = number(rest(3));
        // Checked before startTool, so a missing scale or one of zero or less does not interrupt
        // the running command.
        if (!n || *n <= 0) {
            return refuse(QStringLiteral("Nieprawidłowa skala: %1").arg(keyin));
        }
        startTool(makeChangeLineStyleScaleTool(*this, *n));
        return true;
    }
    if (upper == QLatin1String("P,PTEXT")) {
        startTool(makePlaceTextTool(*this, TextPlacement::Free, false));
        return true;
    }
    // Each tool with the words it takes after its name; a view number is taken by the view
    // commands. A tool that gives nothing has done its work at once.
    const QStringList icon{QStringLiteral("ICON")};
    const QStringList views{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                            QStringLiteral("7"), QStringLiteral("8")};
    // Takes the list by value and adds to that copy, so icon and views stay unchanged for the
    // other rows of the table.
    auto also = [](QStringList words, std::initializer_list<const char*> more) {
        for (const char* w : more) {
            words << QLatin1String(w);
        }
        return words;
    };
    // Rows are tried from the top and the first fitting name wins, so a longer name must stand
    // before its own beginning: "PLACE BLOCK ROTATED" before "PLACE BLOCK", "SCALE COPY" before
    // "SCALE". If "MOVE" came before "MOVE PARALLEL", the latter would be refused, since PARALLEL
    // is not among the words "MOVE" takes.
    const struct
    {
        const char* prefix;
        QStringList takes;
        std::function<std::unique_ptr<Tool>()> make;
    } commands[] = {
        {"PLACE SMARTLINE", also(icon, {"VERTEX"}), [this] { return makePlaceSmartlineTool(*this); }},
        {"PLACE LINE", also(icon, {"CONSTRAINED"}), [this] { return makePlaceLineTool(*this); }},
        {"PLACE LSTRING", also(icon, {"POINT", "SPACE", "STREAM"}),
         [this] { return makePlaceLineStringTool(*this); }},
        {"PLACE POINT", icon, [this] { return makePlacePointTool(*this); }},
        {"PLACE SHAPE", also(icon, {"CONSTRAINED", "ORTHOGONAL"}),
         [this] { return makePlaceShapeTool(*this); }},
        {"PLACE CURVE", also(icon, {"POINT", "SPACE", "STREAM"}),
         [this] { return makePlaceCurveTool(*this); }},
        {"PLACE CIRCLE", also(icon, {"CENTER"}), [this] { return makePlaceCircleTool(*this); }},
        {"PLACE ELLIPSE", also(icon, {"CENTER"}), [this] { return makePlaceEllipseTool(*this); }},
        {"PLACE ARC", also(icon, {"EDGE"}), [this] { return makePlaceArcTool(*this); }},
        {"PLACE BLOCK ROTATED", {}, [this] { return makePlaceBlockTool(*this, true); }},
        {"PLACE BLOCK", also(icon, {"ORTHOGONAL"}),
         [this] { return makePlaceBlockTool(*this, false); }},
        {"PLACE FENCE", also(icon, {"BLOCK", "SHAPE"}), [this] { return makePlaceFenceTool(*this); }},
        {"PLACE CELL", also(icon, {"INTERACTIVE", "RELATIVE", "ABSOLUTE"}),
         [this] { return makePlaceCellTool(*this); }},
        {"WINDOW AREA", also(icon + views, {"EXTENDED"}),
         [this] { return makeWindowAreaTool(*this); }},
        {"FIT VIEW", also(views, {"EXTENDED", "ALL", "ACTIVE", "REFERENCE"}),
         [this]() -> std::unique_ptr<Tool> {
             // The null result leaves the running tool in place, so the view can be fitted while a
             // command waits for its next point.
             drawing().zoomExtents();
             return nullptr;
         }},
        {"ROTATE", also(icon, {"ORIGINAL"}), [this] { return makeRotateTool(*this); }},
        {"CHANGE COLOR", icon, [this] { return makeChangeTool(*this, ElementChange::Color); }},
        {"CHANGE WEIGHT", icon, [this] { return makeChangeTool(*this, ElementChange::Weight); }},
        {"CHANGE LEVEL", icon, [this] { return makeChangeTool(*this, ElementChange::Level); }},
        {"CHANGE STYLE", icon, [this] { return makeChangeTool(*this, ElementChange::Style); }},
        {"DELETE", also(icon, {"ELEMENT"}), [this] { return makeDeleteTool(*this); }},
        {"MOVE PARALLEL", also(icon, {"OFFSET", "DISTANCE", "KEYIN"}),
         [this] { return makeMoveParallelTool(*this); }},
        {"COPY PARALLEL", also(icon, {"KEYIN", "DISTANCE"}),
         [this] { return makeCopyParallelKeyinTool(*this); }},
        {"MOVE", also(icon, {"ELEMENT", "EXTENDED"}), [this] { return makeMoveTool(*this, false); }},
        {"CREATE REGION", icon, [this] { return makeCreateRegionTool(*this); }},
        {"MEASURE DISTANCE", also(icon, {"POINTS"}), [this] { return makeMeasureDistanceTool(*this); }},
        {"SCALE COPY", icon, [this] { return makeScaleTool(*this, true); }},
        {"SCALE", also(icon, {"ORIGINAL"}), [this] { return makeScaleTool(*this, false); }},
        {"CREATE SHAPE", also(icon, {"AUTOMATIC", "MANUAL"}),
         [this] { return makeCreateShapeTool(*this); }},
        {"COPY", also(icon, {"ELEMENT", "EXTENDED"}), [this] { return makeMoveTool(*this, true); }},
        {"PLACE DIALOGTEXT BELOW", icon,
         [this] { return makePlaceTextTool(*this, TextPlacement::Below, true); }},
        {"PLACE DIALOGTEXT ABOVE", icon,
         [this] { return makePlaceTextTool(*this, TextPlacement::Above, true); }},
        {"PLACE DIALOGTEXT ON", icon,
         [this] { return makePlaceTextTool(*this, TextPlacement::On, true); }},
        {"PLACE DIALOGTEXT", also(icon, {"TMATRIX"}),
         [this] { return makePlaceTextTool(*this, TextPlacement::Free, true); }},
        {"PLACE TEXT BELOW", icon,
         [this] { return makePlaceTextTool(*this, TextPlacement::Below, false); }},
        {"PLACE TEXT ABOVE", icon,
         [this] { return makePlaceTextTool(*this, TextPlacement::Above, false); }},
        {"PLACE TEXT ON", icon,
         [this] { return makePlaceTextTool(*this, TextPlacement::On, false); }},
        {"PLACE TEXT", also(icon, {"VI"}),
         [this] { return makePlaceTextTool(*this, TextPlacement::Free, false); }},
    };
    const QString command = upper.simplified();
    for (const auto& c : commands) {
        const QString prefix = QLatin1String(c.prefix);
        // The name must be the whole command or be followed by a space, so "MOVEX" does not match
        // "MOVE". Extra spaces between the words were removed by simplified().
        if (command != prefix && !command.startsWith(prefix + QLatin1Char(' '))) {
            continue;
        }
        // A word after the name that the tool does not take is reported; the tool stays off.
        const QStringList typed = keyin.simplified().split(QLatin1Char(' '));
        // A name has one word more than it has spaces, so the loop starts at the first word after
        // it. "PLACE LINE" has one space, so i starts at 2, and "place line foo" is refused with
        // "foo" shown as typed.
        for (int i = static_cast<int>(prefix.count(QLatin1Char(' '))) + 1; i < typed.size(); ++i) {
            if (!c.takes.contains(typed[i].toUpper())) {
                return refuse(QStringLiteral("Nieznany parametr polecenia %1: %2")
                                  .arg(prefix.toLower(), typed[i]));
            }
        }
        // Reached only after the extra words have passed, so a refused key-in neither makes a tool
        // nor interrupts the running one.
        if (auto tool = c.make()) {
            startTool(std::move(tool));
        }
        return true;
    }
    return false;
}

} // namespace cadhost::ustn

