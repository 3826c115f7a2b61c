/*
 * Builds the source of two BASIC macros and converts the plain files they exchange with the
 * program. The read macro prints three lines per text, which ParseHeightTextReadFile turns into
 * elements; the changes go through HeightTextUpdateFile into the file that the update macro reads
 * field by field. The functions only return strings and lists, so running the macros and storing
 * the files is up to the caller. The update file does not describe its own layout, so it and its
 * macro must be made with the same `move`.
 */
#include "tools/heights/heighttextfiles.h"

#include "cadbridge/commands/escaping.h"
#include "common/numbers.h"

#include <cmath>

namespace {

// Str$ writes a number with a blank before it when positive.
bool readNumber(const QString& text, double* value)
{
    // Trimming removes the blank that Str$ puts first, and the finite test keeps an infinity or
    // NaN out of the coordinates.
    return TryStrToFloatDot(text.trimmed(), value) && std::isfinite(*value);
}

// Gives a complete macro statement, ready to stand as a line of its own; vkBasicString turns the
// text into a BASIC literal.
QString status(const QString& text)
{
    return QStringLiteral("MbeWriteStatus ") + vkBasicString(text);
}

QString prompt(const QString& text)
{
    return QStringLiteral("MbeWritePrompt ") + vkBasicString(text);
}

} // namespace

std::vector<HeightTextElement> ParseHeightTextReadFile(const QStringList& lines)
{
    std::vector<HeightTextElement> elements;
    for (qsizetype i = 0; i + 2 < lines.size(); i += 3) {
        HeightTextElement e;
        double position = 0;
        // The macro puts a blank between the numbers and Str$ adds its own, so " 10  20 -3" has a
        // double blank; skipping empty parts still gives three.
        const QStringList xyz = lines[i + 1].split(u' ', Qt::SkipEmptyParts);
        // The range is tested before the whole-number test: a double beyond it has no qint64.
        if (!readNumber(lines[i], &position) || position < 0 || position > 2147483647.0 ||
            position != std::floor(position) || xyz.size() != 3 || !readNumber(xyz[0], &e.x) ||
            !readNumber(xyz[1], &e.y) || !readNumber(xyz[2], &e.z))
            continue;
        // The cast is exact: the position has passed as a whole number from 0 to 2147483647, the
        // range of a BASIC Long.
        e.filePosition = qint64(position);
        e.text = lines[i + 2];
        elements.push_back(std::move(e));
    }
    return elements;
}

QString HeightTextUpdateFile(const std::vector<HeightTextChange>& changes, bool move)
{
    QString text;
    for (const HeightTextChange& change : changes) {
        text += QString::number(change.filePosition) + QStringLiteral("\r\n");
        // Input # takes a quoted field whole; the texts are numbers, so no quote is inside.
        QString wording = change.text;
        wording.remove(u'"');
        // The quotes also protect a decimal comma: unquoted, Input # would split 12,55 into two
        // fields and every later read would be out of step.
        text += u'"' + wording + QStringLiteral("\"\r\n");
        if (move)
            text += RoundFloatToStr(4, change.raise) + QStringLiteral("\r\n");
    }
    // The -1 ends the macro's loop, which works because a real position is never negative. Without
    // changes it is the only line, and the macro then reports 0 and 0.
    return text + QStringLiteral("-1\r\n");
}

// The selection is tried first and the fence only when there is none. With neither, the Open
// statement is skipped, so a file already at `readFile` stays as it was. The three lines of a
// record are printed only after both the origin and the string were obtained, which keeps the
// records whole.
QStringList HeightTextReadMacro(const QString& readFile)
{
    return {QStringLiteral("Option Base 1"),
            QStringLiteral("Sub main"),
            QStringLiteral("Dim element As New MbeElement"),
            QStringLiteral("Dim elemSet As New MbeElementSet"),
            QStringLiteral("Dim setMember As MbeSetMember"),
            QStringLiteral("Dim point As MbePoint"),
            QStringLiteral("Dim elemText As String"),
            QStringLiteral("Dim status As Integer, haveSet As Integer"),
            QStringLiteral("haveSet = TRUE"),
            QStringLiteral("If elemSet.fromSelectionSet(1) = MBE_Success Then"),
            status(QStringLiteral("Czytanie zaznaczonych elementów...")),
            QStringLiteral("ElseIf elemSet.fromFence() = MBE_Success Then"),
            status(QStringLiteral("Czytanie zawartości ogrodzenia...")),
            QStringLiteral("Else"),
            QStringLiteral("haveSet = FALSE"),
            prompt(QStringLiteral("Nie zaznaczono żadnych elementów i nie zdefiniowano ogrodzenia")),
            QStringLiteral("End If"),
            QStringLiteral("If haveSet Then"),
            QStringLiteral("Open ") + vkBasicString(readFile) + QStringLiteral(" For Output As #1"),
            QStringLiteral("status = elemSet.getFirst(setMember)"),
            QStringLiteral("Do While status = MBE_Success"),
            QStringLiteral("If element.fromFile(setMember.filePos, setMember.fileNum) >= 0 Then"),
            QStringLiteral("If (element.isFromActiveModel)and(element.type=MBE_Text) Then"),
            QStringLiteral("If element.getOrigin(point) = MBE_Success And element.getString(elemText) = MBE_Success Then"),
            QStringLiteral("print #1, Trim$(Str$(element.filePos))"),
            QStringLiteral("Print #1, Str$(point.x);\" \";Str$(point.y);\" \";Str$(point.z)"),
            QStringLiteral("Print #1, elemText"),
            QStringLiteral("End If"),
            QStringLiteral("End If"),
            QStringLiteral("End If"),
            QStringLiteral("status = elemSet.getNext(setMember)"),
            QStringLiteral("Loop"),
            QStringLiteral("Close #1"),
            QStringLiteral("End If"),
            status(QStringLiteral("Trwa analiza elementów")),
            prompt(QStringLiteral("Proszę czekać")),
            QStringLiteral("End Sub")};
}

// Each record read ends in exactly one of the two counters, so their sum is the number of records
// handled. The "mark" command comes before the first rewrite, so that one undo can go back to it.
QStringList HeightTextUpdateMacro(const QString& updateFile, const QString& answerFile, bool move)
{
    // Under "on error resume next" a call that fails leaves its variable as it was: each is
    // reset first, so a failure is counted and never read as the last success.
    QStringList lines{QStringLiteral("Sub main"),
                      QStringLiteral("Dim element As New MbeElement"),
                      QStringLiteral("Dim filepos As Long, fp As Long"),
                      QStringLiteral("Dim elemText As String"),
                      QStringLiteral("Dim z As Double"),
                      QStringLiteral("Dim pt As MbePoint"),
                      QStringLiteral("Dim status As Integer, ok As Integer"),
                      QStringLiteral("Dim done As Long, failed As Long"),
                      QStringLiteral("on error resume next"),
                      QStringLiteral("MbeSendCommand \"mark\""),
                      status(QStringLiteral(" Aktualizuję rzędne...")),
                      QStringLiteral("Open ") + vkBasicString(updateFile) + QStringLiteral(" For Input As #1"),
                      // A file cut short ends the loop at its end, not at a -1 it never reads.
                      QStringLiteral("filepos = -1"),
                      QStringLiteral("If Not EOF(1) Then Input #1,filepos"),
                      QStringLiteral("Do While filepos <> -1"),
                      QStringLiteral("ok = FALSE"),
                      QStringLiteral("elemText = \"\""),
                      QStringLiteral("If Not EOF(1) Then Input #1,elemText")};
    // The raise is read before the element is looked up, so a record whose element cannot be
    // changed is still consumed whole and the next read starts at a position.
    if (move)
        lines << QStringLiteral("z = 0") << QStringLiteral("If Not EOF(1) Then Input #1,z");
    // An element deleted meanwhile gives the next one: it is not touched.
    lines << QStringLiteral("fp = -1") << QStringLiteral("fp=element.fromFile(filepos)")
          << QStringLiteral("If fp = filepos Then") << QStringLiteral("If element.type = MBE_Text Then")
          << QStringLiteral("status = -1") << QStringLiteral("status=element.SetString(elemText)")
          << QStringLiteral("ok = (status = MBE_Success)");
    // Move takes an offset, not a target: x and y of 0 keep the place in plan, and a text at
    // 100.00 meant for 100.25 gets z = 0.25.
    if (move)
        lines << QStringLiteral("pt.x=0") << QStringLiteral("pt.y=0") << QStringLiteral("pt.z=z")
              << QStringLiteral("status = -1") << QStringLiteral("status=element.Move(pt)")
              << QStringLiteral("ok = ok And (status = MBE_Success)");
    // The rewrite is what stores the element in the design file. It runs only when the string, and
    // the move if asked for, succeeded, so a half-changed text is not stored. The answer file is
    // opened after the last record, when both counts are final.
    lines << QStringLiteral("If ok Then") << QStringLiteral("status = -1")
          << QStringLiteral("status=element.rewrite()") << QStringLiteral("ok = (status = MBE_Success)")
          << QStringLiteral("End If") << QStringLiteral("End If") << QStringLiteral("End If")
          << QStringLiteral("If ok Then") << QStringLiteral("done = done + 1") << QStringLiteral("Else")
          << QStringLiteral("failed = failed + 1") << QStringLiteral("End If")
          << QStringLiteral("filepos = -1") << QStringLiteral("If Not EOF(1) Then Input #1,filepos")
          << QStringLiteral("Loop") << QStringLiteral("Close #1")
          << QStringLiteral("Open ") + vkBasicString(answerFile) + QStringLiteral(" For Output As #2")
          << QStringLiteral("Print #2, done") << QStringLiteral("Print #2, failed") << QStringLiteral("Close #2")
          << status(QStringLiteral("Zakończono")) << prompt(QString()) << QStringLiteral("MbeStartDefaultCommand")
          << QStringLiteral("End Sub");
    return lines;
}
