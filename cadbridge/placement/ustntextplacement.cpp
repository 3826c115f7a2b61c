/*
 * Places texts in MicroStation in one of three ways. Without the lock, except for rotated text,
 * startText only sends the command and returns. Otherwise versions before CONNECT run a BASIC
 * macro built by textMacro, while CONNECT is driven through its input queue by placeTextsByQueue,
 * which waits for each text and can turn it. All three take their key-ins from keyinsOf, and
 * placeUstnText sets the angle, the background mask and the catching around them.
 */
#include "cadbridge/placement/textplacementsteps.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/macros.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/placedelement.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/placement/lastelement.h"
#include "cadbridge/placement/textplacement.h"
#include "cadbridge/state/automationsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/debuglog.h"
#include "common/processes.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kPauseWithOleMs = 100;
constexpr int kPauseWithoutOleMs = 300;
// The space at the end separates the key-in from the quoted text that is appended to it.
const QString kEditorKeyin = QStringLiteral("TEXTEDITOR PLAYCOMMAND INSERT_TEXT ");

struct TextKeyins
{
    QString dialog;  // the user types the text in the dialog
    QString command; // CONNECT: the placement, the text follows as a key-in
    QString text;    // followed by the text
};

TextKeyins keyinsOf(int mode)
{
    // Rotate has no key-ins of its own: it is placed like plain text and turned afterwards, so it
    // falls to the default.
    switch (mode) {
    case TextMode::Below:
        return {QStringLiteral("PLACE DIALOGTEXT BELOW"), QStringLiteral("PLACE TEXT BELOW"),
                QStringLiteral("PLACE TEXT BELOW;T,")};
    case TextMode::Above:
        return {QStringLiteral("PLACE DIALOGTEXT ABOVE"), QStringLiteral("PLACE TEXT ABOVE"),
                QStringLiteral("PLACE TEXT ABOVE;T,")};
    case TextMode::On:
        return {QStringLiteral("PLACE DIALOGTEXT ON"), QStringLiteral("PLACE TEXT ON"),
                QStringLiteral("PLACE TEXT ON;T,")};
    default:
        return {QStringLiteral("PLACE DIALOGTEXT ICON;PLACE DIALOGTEXT TMATRIX"),
                QStringLiteral("P,PTEXT"), QStringLiteral("P,PTEXT;T,")};
    }
}

bool connectEdition()
{
    return vkCadVersion >= kUstnConnectVersion;
}

// The background of the active text style for a masked text, and the old values back when
// the bridge waited for the placement.
class TextBackground
{
public:
    TextBackground()
    {
        // The old values are read before the first write further down. Each access ignores errors
        // by itself, so a property that cannot be read or written does not keep the others from
        // being handled.
        vkIgnoringAutomationErrors([this] {
            m_style = vkApp.get(QStringLiteral("ActiveSettings")).get(QStringLiteral("TextStyle"));
        });
        vkIgnoringAutomationErrors(
            [this] { m_fill = m_style.get(QStringLiteral("BackgroundFill")).toBool(); });
        vkIgnoringAutomationErrors(
            [this] { m_fillColor = m_style.get(QStringLiteral("BackgroundFillColor")).toInt(); });
        vkIgnoringAutomationErrors([this] {
            m_borderColor = m_style.get(QStringLiteral("BackgroundBorderColor")).toInt();
        });
        vkIgnoringAutomationErrors(
            [this] { m_borderWidth = m_style.get(QStringLiteral("BackgroundBorderWidth")); });
        vkIgnoringAutomationErrors(
            [this] { m_margin = m_style.get(QStringLiteral("BackgroundMargin")); });
        // The margin follows the text height: a height of 2.5 gives 0.5. When the height cannot be
        // read, the assignment is not reached and 0.3 stays.
        double margin = 0.3;
        vkIgnoringAutomationErrors(
            [&] { margin = 0.2 * m_style.get(QStringLiteral("Height")).toDouble(); });
        vkIgnoringAutomationErrors([this] { m_style.put(QStringLiteral("BackgroundFill"), true); });
        vkIgnoringAutomationErrors(
            [this] { m_style.put(QStringLiteral("BackgroundFillColor"), 255); });
        vkIgnoringAutomationErrors(
            [this] { m_style.put(QStringLiteral("BackgroundBorderColor"), 255); });
        vkIgnoringAutomationErrors(
            [this] { m_style.put(QStringLiteral("BackgroundBorderWidth"), 0); });
        vkIgnoringAutomationErrors([&] {
            m_style.call(QStringLiteral("SetBackgroundMargin"), {margin, margin});
        });
    }
    // Must run after the text is placed. Values that already matched the mask are not written
    // again; the margin is written back in any case, because it depends on the height and is not
    // compared.
    void restore() const
    {
        if (!m_fill)
            vkIgnoringAutomationErrors(
                [this] { m_style.put(QStringLiteral("BackgroundFill"), false); });
        if (m_fillColor != 255)
            vkIgnoringAutomationErrors(
                [this] { m_style.put(QStringLiteral("BackgroundFillColor"), m_fillColor); });
        if (m_borderColor != 255)
            vkIgnoringAutomationErrors(
                [this] { m_style.put(QStringLiteral("BackgroundBorderColor"), m_borderColor); });
        if (m_borderWidth.toDouble() != 0)
            vkIgnoringAutomationErrors(
                [this] { m_style.put(QStringLiteral("BackgroundBorderWidth"), m_borderWidth); });
        vkIgnoringAutomationErrors(
            [this] { m_style.put(QStringLiteral("BackgroundMargin"), m_margin); });
    }

private:
    AutoValue m_style;
    bool m_fill = false;
    int m_fillColor = 0;
    int m_borderColor = 0;
    // Starts as a number so that restore() can compare it even when the old width could not be
    // read; it then counts as 0 and is not written.
    AutoValue m_borderWidth = 0.0;
    AutoValue m_margin;
};

// Builds the macro line by line: start the text command, wait for the user's input, pass the click
// on and, for rotated text, take a second click for the angle. The text enters as a BASIC string
// literal in elemText, and the later lines use that variable.
QStringList textMacro(const QString& text, bool askText, int mode, bool multi)
{
    const TextKeyins keyins = keyinsOf(mode);
    QStringList lines = {QStringLiteral("Sub Main"),
                         QStringLiteral(" Dim view as Integer"),
                         QStringLiteral(" Dim elemText as String"),
                         QStringLiteral(" Dim point As MbePoint"),
                         QStringLiteral(" Dim element as New MbeElement"),
                         QStringLiteral(" Dim filePos as Long"),
                         QStringLiteral(" Dim fp2 as Long"),
                         QStringLiteral(" elemText=") + vkBasicString(text)};
    // The label comes after the assignment of elemText, so another round keeps the value the
    // variable has by then. BASIC ignores case, so "goto lab1" finds it.
    if (multi)
        lines << QStringLiteral(" Lab1:");
    const QString dialog = QStringLiteral("MbeSendCommand ") + vkBasicString(keyins.dialog);
    const QString editor =
        QStringLiteral("  MbeSendAppMessage \"TEXTEDIT\", \"FirstLine \"+elemText");
    // Whether there is a default to offer is tested in the macro at run time and not here, because
    // in a later round elemText can hold the text read back from the last placed element.
    if (askText)
        lines << dialog << QStringLiteral(" if elemText<>\"\" then") << editor << dialog << editor
              << QStringLiteral(" End If");
    else
        lines << QStringLiteral("MbeSendCommand ") + vkBasicString(keyins.text) +
                     QStringLiteral(" & elemText");
    // Command input is awaited too, so that the macro ends when the user starts another command
    // instead of holding on to the input.
    lines << QStringLiteral(" MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput")
          << QStringLiteral(" If MbeState.inputType = MBE_DataPointInput Then")
          << QStringLiteral("  If MbeState.getInputDataPoint(point, view) = MBE_Success Then")
          << QStringLiteral("   MbeSendDataPoint point, 1%");
    // Below, Above and On (3 to 5) work with an existing element and get the same point twice;
    // plain and rotated text get it once.
    if (mode >= TextMode::Below)
        lines << QStringLiteral("   MbeSendDataPoint point, 1%");
    lines << QStringLiteral("   MbeSendReset");
    // The new text is the last element of the file, so the loop walks to the end and fp2 keeps the
    // last valid position. With elements at 0, 100 and 250 it stops with fp2 = 250 and filePos
    // negative, which is why the element is read again from fp2. Its string goes back into
    // elemText for a next round.
    if (mode == TextMode::Rotate)
        lines << QStringLiteral("   filePos = element.fromFile(0)")
              << QStringLiteral("   Do While filePos >= 0") << QStringLiteral("    fp2=filepos")
              << QStringLiteral("    filePos = element.fromFile(filePos + element.fileSize)")
              << QStringLiteral("   Loop") << QStringLiteral("   filePos = element.fromFile(fp2)")
              << QStringLiteral("   if element.getString(elemText)<>MBE_Success then")
              << QStringLiteral("    elemText=\"\"") << QStringLiteral("   End If")
              << QStringLiteral("   MbeSendCommand \"ROTATE ICON \"")
              << QStringLiteral(
                     "   MbeSetAppVariable \"TRANSFRM\", \"msToolSettings.rotate.method\", 1&")
              << QStringLiteral(
                     "   MbeSetAppVariable \"TRANSFRM\", \"tcb->msToolSettings.rotate.method\", 1&")
              << QStringLiteral("   MbeLocateElement fp2, element.componentFilePos,0, point")
              << QStringLiteral("   MbeSendDataPoint point, 1%")
              << QStringLiteral(
                     "   MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput")
              << QStringLiteral("   If MbeState.inputType = MBE_DataPointInput Then")
              << QStringLiteral("    If MbeState.getInputDataPoint(point, view) = MBE_Success Then")
              << QStringLiteral("     MbeSendDataPoint point, 1%") << QStringLiteral("    End If")
              << QStringLiteral("   Else")
              << QStringLiteral("    If MbeState.inputType = MBE_CommandInput Then")
              << QStringLiteral("    goto lab2") << QStringLiteral("    End If")
              << QStringLiteral("   End If");
    // A reset starts the default command before leaving; a command the user gave must not be
    // replaced by it, so that case only jumps to the end. After a placed text the macro either
    // loops or finishes with the default command.
    lines << QStringLiteral("  End If") << QStringLiteral(" Else")
          << QStringLiteral("  If MbeState.inputType = MBE_ResetInput Then")
          << QStringLiteral("   MbeStartDefaultCommand") << QStringLiteral("  End If")
          << QStringLiteral(" goto lab2") << QStringLiteral(" End If")
          << (multi ? QStringLiteral(" goto lab1") : QStringLiteral("   MbeStartDefaultCommand"))
          << QStringLiteral(" lab2:") << QStringLiteral("End Sub");
    return lines;
}

// Without waiting: only the placement command.
void startText(const QString& text, bool askText, int mode)
{
    const TextKeyins keyins = keyinsOf(mode);
    if (askText) {
        vkSendCommand(keyins.dialog);
        if (!text.isEmpty()) {
            vkFillTextEditor(text);
            // vkFillTextEditor itself starts PLACE DIALOGTEXT ICON. In CONNECT, sending the dialog
            // key-in again brings back the command of the mode, for example PLACE DIALOGTEXT
            // BELOW.
            vkSendCommand(keyins.dialog);
            if (!connectEdition())
                vkFillTextEditor(text);
        }
        return;
    }
    const std::optional<QString> given = vkKeyinTail(text);
    if (!given) {
        DebugLog(QStringLiteral("Tekst nie mieści się w poleceniu MicroStation: ") + text);
        return;
    }
    // Before CONNECT the text travels in the same key-in, as in "P,PTEXT;T,Room". CONNECT gets the
    // command first and the text as a key-in of its own.
    if (!connectEdition()) {
        vkSendCommand(keyins.text + *given);
        return;
    }
    vkIgnoringAutomationErrors([&] {
        const AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
        queue.call(QStringLiteral("SendCommand"), {keyins.command, false});
        queue.call(QStringLiteral("SendKeyin"), {*given});
    });
}

// The user turns the placed text about its origin with one more click.
void rotatePlacedText(const AutoValue& queue, const AutoValue& model, const AutoValue& text)
{
    // Selected first so that the rotate command started next works on this text; the data point at
    // its origin then gives the centre of the turn.
    model.call(QStringLiteral("SelectElement"), {text, false});
    queue.call(QStringLiteral("SendKeyin"), {QStringLiteral("ROTATE ICON ")});
    queue.call(QStringLiteral("SendDataPoint"), {text.get(QStringLiteral("Origin"))});
    const auto set = [](const QString& expression, int value) {
        // Each setting ignores errors by itself, so an expression the program does not know does
        // not stop the rotation. Errors of the other calls go up to placeTextsByQueue and end the
        // run there.
        vkIgnoringAutomationErrors([&] {
            vkApp.call(QStringLiteral("SetCExpressionValue"),
                       {expression, value, QStringLiteral("TRANSFRM")});
        });
    };
    set(QStringLiteral("tcb->msToolSettings.rotate.method"), 1);
    set(QStringLiteral("settings.aboutOrigin"), 0);
    // Waits for the user's click. A reset leaves the text at the angle it was placed with; a data
    // point is passed on to the rotate command.
    const AutoValue input = queue.call(QStringLiteral("GetInput"), {kDataPointInput, kResetInput});
    if (input.get(QStringLiteral("InputType")).toInt() != kResetInput)
        queue.call(QStringLiteral("SendLastInput"));
    // Undoes the selection made above, so that the next text or command does not start with this
    // one selected.
    model.call(QStringLiteral("UnselectElement"), {text});
}

// CONNECT, waiting for each text. A text the user typed comes back for the next one; one that
// cannot stand in the key-in ends the run.
void placeTextsByQueue(QString text, bool askText, int mode, bool multi)
{
    const TextKeyins keyins = keyinsOf(mode);
    try {
        const AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
        for (;;) {
            if (askText) {
                std::optional<QString> editor;
                // Checks and keeps the quoted form in one step, before any key-in goes out, so a
                // refused text leaves no dialog open. With an empty text the editor stays unset
                // and the dialog starts without a default.
                if (!text.isEmpty() && !(editor = vkKeyinQuotedText(text))) {
                    DebugLog(QStringLiteral("Tekst nie mieści się w poleceniu MicroStation: ") +
                             text);
                    return;
                }
                queue.call(QStringLiteral("SendKeyin"), {keyins.dialog});
                if (editor)
                    queue.call(QStringLiteral("SendKeyin"), {kEditorKeyin + *editor});
            } else {
                // Checked in every round, because from the second one on the text comes from the
                // placed element and not from the caller.
                const std::optional<QString> given = vkKeyinTail(text);
                if (!given) {
                    DebugLog(QStringLiteral("Tekst nie mieści się w poleceniu MicroStation: ") +
                             text);
                    return;
                }
                queue.call(QStringLiteral("SendKeyin"), {keyins.text + *given});
            }
            if (!vkWaitForPlacedElement())
                return; // the user stopped
            // Recorded before the rotation, so the handle and attributes are in place even when
            // the turn fails or the user gives it up. With multi each text gets the attributes,
            // and vkPlacedHandle ends with the last one.
            vkGetLastElementHandle(QString());
            const AutoValue model = vkApp.get(QStringLiteral("ActiveModelReference"));
            const AutoValue placed = model.call(QStringLiteral("GetLastValidGraphicalElement"));
            if (mode == TextMode::Rotate)
                rotatePlacedText(queue, model, placed);
            if (!multi) {
                // Ends the placement command, which would otherwise wait for the next point.
                queue.call(QStringLiteral("SendReset"));
                return;
            }
            // Read from the drawing because the user may have changed the text in the dialog: the
            // default "Room" edited to "Room 2" is offered as "Room 2" next.
            text = placed.get(QStringLiteral("Text")).toText();
        }
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Wstawianie tekstu przerwane: ") + error.message());
    }
}

} // namespace

int vkFillTextEditor(const QString& text)
{
    vkEnsureInitialized();
    if (!vkIsMicroStation())
        return vkNotSupported;
    if (connectEdition()) {
        const std::optional<QString> editor = vkKeyinQuotedText(text);
        if (!editor)
            return vkFailed;
        // The semicolon puts two key-ins into one command, so the editor is open when the text
        // arrives. The editor key-in takes a quoted text, hence vkKeyinQuotedText and not
        // vkKeyinTail.
        return vkSendCommand(QStringLiteral("PLACE DIALOGTEXT ICON;") + kEditorKeyin + *editor);
    }
    const QString message = QStringLiteral("MbeSendAppMessage \"TEXTEDIT\", ") +
                            vkBasicString(QStringLiteral("FirstLine ") + text);
    // The message goes out both before and after the dialog command, the same order that textMacro
    // uses for a default.
    return vkRunMacroLines({QStringLiteral("Sub main"), message,
                            QStringLiteral("MbeSendCommand \"PLACE DIALOGTEXT ICON\""), message,
                            QStringLiteral("End Sub")});
}

int placeUstnText(const QString& text, bool askText, int mode, bool multi)
{
    const CadOperation operation;
    // The text is placed at angle 0 in every mode; Rotate turns it only after the placement. The
    // pause that follows is longer without automation, 300 ms against 100.
    vkSetActiveAngle(0.0);
    SleepMs(vkUseOle ? kPauseWithOleMs : kPauseWithoutOleMs);
    vkActivateCadWindow();
    // Rotate goes on even without the lock, because its second step has to follow the finished
    // placement and a single start command cannot do that.
    if (!vkLockWhileDrawing && mode != TextMode::Rotate) {
        startText(text, askText, mode);
        return 0;
    }
    // Refused before the text style is touched. Only a fixed text is checked here; one the user
    // edits is checked where it is put into the editor key-in.
    if (!askText && !vkKeyinTail(text)) {
        DebugLog(QStringLiteral("Tekst nie mieści się w poleceniu MicroStation: ") + text);
        return 0;
    }
    const bool automation = vkIsUstnAutomation();
    // Noted before the macro runs, to tell afterwards whether it placed anything.
    const QString before = automation ? vkGetNewestElementHandle() : QString();
    std::optional<TextBackground> background;
    if (automation && vkTextMask)
        background.emplace();
    if (!connectEdition()) {
        if (vkFrm) {
            vkFrm->SetMacroLines(textMacro(text, askText, mode, multi));
            if (vkLockWhileDrawing) {
                vkFrm->RunMacro();
                // An unchanged newest handle means the user placed nothing. Recording it all the
                // same would hang the pending attributes on an older element.
                if (automation && vkGetNewestElementHandle() != before)
                    vkGetLastElementHandle(QString());
            } else {
                vkFrm->RunMacroNoWait();
            }
        }
    } else if (vkUseOle) {
        placeTextsByQueue(text, askText, mode, multi);
    }
    // RunMacroNoWait returns while the user may still be placing, and restoring then could take
    // the mask away too early. Without the lock the changed style therefore stays.
    if (background && vkLockWhileDrawing)
        background->restore();
    return 0;
}
