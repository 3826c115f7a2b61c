/*
 * Builds the text of a MicroStation BASIC pick macro and runs it through the bridge window.
 * vkLocateMacroLines sets the operation's own functions, Dim lines, test and body among shared
 * lines that locate an element and tidy up. vkRunLocateMacro hands that text to vkFrm, waits for
 * the companion file and then reads the answer file. The companion is written last, so its arrival
 * means the macro has finished, whether or not an element was picked.
 */
#include "cadbridge/readback/locatemacro.h"

#include "cadbridge/commands/answerlines.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/files.h"
#include "common/processes.h"
#include "common/waitforfile.h"
#include "platform/codepage.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

constexpr int kPauseMs = 100;
constexpr int kPauseWithoutAutomationMs = 300;
constexpr int kWaitSeconds = 20;

// The last line leaves its If open, so the caller has to add the matching End If after its own
// lines. The text in otherwise is the statement that runs when the input was not a data point.
QStringList locateLines(const QString& prompt, const QString& otherwise)
{
    return {QStringLiteral("MbeWritePrompt  ") + vkBasicString(prompt),
            QStringLiteral("MbeStartLocate 0,0,0,FALSE"),
            QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
            QStringLiteral("If MbeState.inputType = MBE_DataPointInput Then"),
            QStringLiteral("stat = MbeState.getInputDataPoint (point, view, firstScreenPt)"),
            QStringLiteral("MbeSendLastInput"),
            QStringLiteral("Else"),
            otherwise,
            QStringLiteral("End If"),
            QStringLiteral("filePos = elem.fromLocate ()"),
            QStringLiteral("If filepos>=0 Then")};
}


} // namespace

QStringList vkAtn2FunctionLines()
{
    // Testing x = 0 first avoids dividing by zero. Atn covers only half the circle, so a negative
    // x adds half a turn with the sign of y: x = -1, y = 1 gives -0.785 + 3.142 = 2.356.
    return {QStringLiteral("Function Atn2(x As Double, y As Double) As Double"),
            QStringLiteral("If x = 0 Then"),
            QStringLiteral("Atn2 = Sgn(y) * 1.5707963267949"),
            QStringLiteral("ElseIf x > 0 Then"),
            QStringLiteral("Atn2 = Atn(y / x)"),
            QStringLiteral("Else"),
            QStringLiteral("Atn2 = Atn(y / x) + 3.14159265358979 * Sgn(y)"),
            QStringLiteral("End If"),
            QStringLiteral("End Function")};
}

QStringList vkLocateDims()
{
    return {QStringLiteral("Dim saveMsgs as Integer"),
            QStringLiteral("Dim elemSet as New MbeElementSet"),
            QStringLiteral("Dim elem as New MbeElement"),
            QStringLiteral("Dim filePos as Long"),
            QStringLiteral("Dim point as MbePoint"),
            QStringLiteral("Dim firstScreenPt as MbePoint"),
            QStringLiteral("Dim view as Integer"),
            QStringLiteral("Dim haveAcceptPoint as Integer")};
}

QStringList vkLocateMacroLines(const LocateMacro& macro, const QString& prompt,
                               const QString& answerFile, const QString& companionFile)
{
    QStringList lines = macro.functions;
    lines << QStringLiteral("Sub Main") << macro.dims;
    if (!macro.repeatUntilFits)
        lines << QStringLiteral("On Error resume next");
    lines << QStringLiteral("SaveMsgs=MbeState.messages") << QStringLiteral("MbeSendCommand \"NULL\"")
          << QStringLiteral("If elemSet.fromSelectionSet (1) = MBE_Success Then")
          << QStringLiteral("elemSet.clear") << QStringLiteral("End If")
          << QStringLiteral("MbeState.messages=0");
    const QString openAnswer =
        QStringLiteral("Open ") + vkBasicString(answerFile) + QStringLiteral(" For Output As #1");
    // The body puts the open line where it needs it. It must also close #1, because the ending
    // opens the companion file under the same number. A macro without a body function makes this
    // call throw.
    const QStringList body = macro.body(openAnswer);
    if (macro.repeatUntilFits) {
        // The test opens an If of its own, so the first End If closes the test and the second the
        // If left open by locateLines. A fitting element runs the body and leaves by Exit Do, as a
        // reset or a typed command does earlier; one that does not fit sets continueLocate and
        // goes round again.
        lines << QStringLiteral("continueLocate=FALSE") << QStringLiteral("Do")
              << locateLines(prompt, QStringLiteral("Exit Do")) << macro.test << body
              << QStringLiteral("Exit Do") << QStringLiteral("Else")
              << QStringLiteral("continueLocate = TRUE")
              << QStringLiteral("MbeWriteStatus ") + vkBasicString(macro.notThisKind)
              << QStringLiteral("End If") << QStringLiteral("End If")
              << QStringLiteral("loop while  continueLocate = TRUE");
    } else {
        // A reset or a typed command jumps to Lab1, past the element lines but ahead of the shared
        // ending, so the message setting is still restored and the companion file still written.
        lines << locateLines(prompt, QStringLiteral("GoTo Lab1"))
              << QStringLiteral(
                     "if MbeState.locateHeaderFilePos<>MbeState.locateComponentFilePos Then")
              << QStringLiteral(
                     "filePos = elem.fromFile (MbeState.locateHeaderFilePos, MbeState.locateFileNum)")
              << QStringLiteral("End If") << body << QStringLiteral("End If")
              << QStringLiteral("Lab1:");
    }
    lines << QStringLiteral("MbeState.messages   = saveMsgs") << QStringLiteral("MbeWriteStatus")
          << QStringLiteral("MbeWritePrompt") << QStringLiteral("MbeWriteCommand")
          << QStringLiteral("If MbeState.inputType = MBE_CommandInput Then")
          << QStringLiteral("If MbeState.getInputCommand (cmdString) = MBE_Success Then")
          << QStringLiteral("MbeSendCommand cmdString") << QStringLiteral("End If")
          << QStringLiteral("Else") << QStringLiteral("MbeStartDefaultCommand")
          << QStringLiteral("End If")
          << QStringLiteral("Open ") + vkBasicString(companionFile) +
                 QStringLiteral(" For Output As #1")
          << QStringLiteral("print #1, \"123\"") << QStringLiteral("Close #1")
          << QStringLiteral("End Sub");
    return lines;
}

LocateAnswer vkRunLocateMacro(const LocateMacro& macro, const QString& prompt,
                              const QString& timeoutText)
{
    LocateAnswer answer;
    if (!vkFrm)
        return answer;
    const QString base = GetTempFileNameEx();
    const QString answerFile = base + QStringLiteral(".tmp");
    // Both names come from one temporary base: "x" gives "x.tmp" and "x_.tmp".
    const QString companionFile = base + QStringLiteral("_.tmp");
    vkFrm->Macro->setPlainText(
        vkLocateMacroLines(macro, prompt, answerFile, companionFile).join(u'\n'));
    SleepMs(vkUseOle ? kPauseMs : kPauseWithoutAutomationMs);
    // When the macro does not start, waited stays 0, the same result as without a bridge window,
    // and nothing is waited for.
    if (vkFrm->RunMacroNoWait() > 0)
        answer.waited = WaitForFile(companionFile, 2, prompt, 1, kWaitSeconds, timeoutText);
    QFile::remove(companionFile);
    // The lines stay unset unless the wait succeeded. Reading has to come before the answer file
    // is removed below.
    if (answer.waited > 0)
        answer.lines = vkReadAnswerLines(answerFile);
    QFile::remove(answerFile);
    return answer;
}
