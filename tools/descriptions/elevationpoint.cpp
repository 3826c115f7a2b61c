/*
 * Asks for the insertion point, then draws the bottom texts, the top text and the line or leader
 * around it. DescribeAtPoint drives the run: insertionPoint picks the way of input that suits the
 * CAD, and each drawing step first activates its own definition. Sizes are read from
 * vkSymbologyCache, so they hold only for the definition active at that moment. Points keep the
 * northing in x, so a larger x is higher on the sheet and a text runs along y. Elements that can
 * be read back are stored in the run for its caller.
 */
#include "tools/descriptions/elevationrun.h"

#include "tools/descriptions/modelreadback.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/answermacro.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/placedelement.h"
#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/placement/startplacement.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/automationsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "common/tokenizer.h"
#include "definitions/activationhost.h"
#include "platform/automationerror.h"

#include <algorithm>
#include <array>

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kInsertText = QStringLiteral("TEXTEDITOR PLAYCOMMAND INSERT_TEXT ");

struct InputPoint
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// MicroStation before CONNECT: a macro shows both texts in the text placement at the cursor
// and writes the data point the user gives.
int pointByMacro(const ElevationRun& run, const QString& bottom, double height, InputPoint& p)
{
    const QString dialog =
        QStringLiteral(" MbeSendCommand \"PLACE DIALOGTEXT ICON;PLACE DIALOGTEXT TMATRIX\"");
    const QString first = QStringLiteral(" MbeSendAppMessage \"TEXTEDIT\", ") +
                          vkBasicString(QStringLiteral("FirstLine ") + run.top);
    const QString next = QStringLiteral(" MbeSendAppMessage \"TEXTEDIT\", ") +
                         vkBasicString(QStringLiteral("NextLine ") + bottom);
    // The "ls=" value of 0.4 text heights equals the gap DescribeAtPoint leaves between top and
    // bottom text, 0.2 on either side of the point. A height of 2 gives 0.8.
    QStringList prelude = {QStringLiteral(" Dim view as Integer"),
                           QStringLiteral(" Dim point As MbePoint"),
                           QStringLiteral(" Dim ok as Integer"),
                           QStringLiteral(" MbeSendKeyin \"active tnj=CC\""),
                           QStringLiteral(" MbeSendKeyin \"ls=") + FloatToStrDec(5, 0.4 * height) +
                               u'"'};
    for (int i = 0; i < 2; ++i)
        prelude << dialog << first << next;
    // ok is cleared before the input, so a reset or a command leaves it at 0 and only a data point
    // that was really fetched sets it.
    prelude << QStringLiteral(" ok=0")
            << QStringLiteral(" MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput")
            << QStringLiteral(" If MbeState.inputType = MBE_DataPointInput Then")
            << QStringLiteral("  If MbeState.getInputDataPoint(point, view) = MBE_Success Then")
            << QStringLiteral("    ok=1") << QStringLiteral("  End If") << QStringLiteral(" End If")
            << QStringLiteral(" MbeSendReset") << QStringLiteral(" MbeStartDefaultCommand");
    const QStringList body = {QStringLiteral(" If ok=1 Then"),  QStringLiteral("  print #1,1"),
                              QStringLiteral(" Else"),          QStringLiteral("  print #1,0"),
                              QStringLiteral(" End If"),        QStringLiteral(" print #1, point.x"),
                              QStringLiteral(" print #1, point.y"), QStringLiteral(" print #1, point.z")};
    const std::optional<QStringList> answer = vkRunAnswerMacro(prelude, body);
    // The flag comes first and three coordinates follow, so a shorter answer or any flag but 1
    // counts as no point.
    if (!answer || answer->size() < 4 || answer->at(0).trimmed() != u"1")
        return 0;
    // The macro prints its own x first, while here x is the northing, so the second and third
    // answers change places.
    p.x = StrToFloatTolerant(answer->at(2).trimmed());
    p.y = StrToFloatTolerant(answer->at(1).trimmed());
    p.z = StrToFloatTolerant(answer->at(3).trimmed());
    return 1;
}

// MicroStation CONNECT: the text editor shows the texts at the cursor through the input queue
// until the user gives the data point; a text the key-in cannot carry is left out of the view.
int pointByQueue(const ElevationRun& run, const QString& bottom, InputPoint& p)
{
    int result = 0;
    // An automation error at any step ends the preview. The result stays 0 unless the point had
    // already been stored.
    try {
        const AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
        queue.call(QStringLiteral("SendKeyin"), {QStringLiteral("TEXTEDITOR PLACE ")});
        if (const std::optional<QString> top = vkKeyinQuotedText(run.top))
            queue.call(QStringLiteral("SendKeyin"), {kInsertText + *top});
        queue.call(QStringLiteral("SendCommand"),
                   {QStringLiteral("TEXTEDITOR PLAYCOMMAND KEY_DOWN KEY_CODE 0x06 CONTROL_KEY_STATE "
                                   "UP SHIFT_KEY_STATE UP ALT_KEY_STATE UP"),
                    true});
        if (const std::optional<QString> lower = vkKeyinQuotedText(bottom))
            queue.call(QStringLiteral("SendKeyin"), {kInsertText + *lower});
        queue.call(QStringLiteral("SendCommand"),
                   {QStringLiteral("TEXTEDITOR PLAYCOMMAND CHANGE_STYLE SET_PROPERTIES "
                                   "JUSTIFICATION 7 NODE_JUSTIFICATION 7"),
                    true});
        const AutoValue input = queue.call(QStringLiteral("GetInput"),
                                           {kDataPointInput, kResetInput, kResetInput, kResetInput});
        if (input.get(QStringLiteral("InputType")).toInt() == kDataPointInput) {
            const platform::Point3 point = input.get(QStringLiteral("Point")).toPoint();
            // Same exchange of axes as in pointByMacro: the CAD's y becomes x.
            p = {point[1], point[0], point[2]};
            result = 1;
        }
        queue.call(QStringLiteral("SendReset"));
    } catch (const AutomationError&) {
    }
    // Outside the try block, so the text editor command is left even when the queue failed
    // halfway.
    vkStartDefaultCommand();
    return result;
}

// Returns 1 with p filled when a point was given, and 0 or less otherwise. MicroStation CONNECT
// can only be asked through automation, so without it the answer is 0.
int insertionPoint(ElevationRun& run, InputPoint& p)
{
    if (!vkIsMicroStation())
        return vkGetPoint(QStringLiteral("Wskaż punkt wstawienia opisu:"), p.x, p.y, p.z);
    // Must come before the preview: the texts at the cursor take the active settings, and the
    // TextHeight passed on below is read from them.
    run.activate(run.topDef);
    // The placement shows two lines even when there is no bottom text.
    const QString bottom = run.bottom.isEmpty() ? QStringLiteral(" ") : run.bottom;
    if (vkCadVersion < kUstnConnectVersion)
        return pointByMacro(run, bottom, vkSymbologyCache.TextHeight, p);
    return vkUseOle ? pointByQueue(run, bottom, p) : 0;
}

// A text width of 0 in the cache is replaced by the height, so the width estimates do not collapse
// to nothing.
double activeWidth()
{
    return vkSymbologyCache.TextWidth != 0.0 ? vkSymbologyCache.TextWidth
                                             : vkSymbologyCache.TextHeight;
}

// Draws the line centred on p, reaching `half` to both sides along y. The caller has already
// sorted out the kinds without a line, so what is neither Underline nor Right is Left here.
void drawLine(const ElevationRun& run, const InputPoint& p, double half)
{
    if (run.line == DescriptionLine::Underline) {
        vkDrawLine(p.x, p.y - half, 0, p.x, p.y + half, 0);
        return;
    }
    const bool right = run.line == DescriptionLine::Right;
    // The line ends on the side where the leader goes on. With p.y = 50 and half = 3, Right runs
    // from 47 to 53 and Left from 53 to 47.
    const double startY = right ? p.y - half : p.y + half;
    const double endY = right ? p.y + half : p.y - half;
    if (vkIsMicroStation()) {
        // The user goes on with the leader from the far end of the line.
        const bool saved = vkLockWhileDrawing;
        // The lock is off while the two points are sent and on while the user finishes the
        // element. The earlier value is put back afterwards, so callers find the setting as they
        // left it.
        vkLockWhileDrawing = false;
        vkStartPlaceSmartLine();
        vkSendDataPoint(p.x, startY, 0);
        vkSendDataPoint(p.x, endY, 0);
        vkLockWhileDrawing = true;
        vkWaitForPlacedElement();
        vkLockWhileDrawing = saved;
        return;
    }
    double ax = 0.0, ay = 0.0, az = 0.0;
    // Without an anchor point no line is drawn at all, but the texts placed before it stay.
    if (vkGetPoint(QStringLiteral("Wskaż punkt zaczepienia odnośnika:"), ax, ay, az) != 1)
        return;
    const std::array<double, 3> xs = {p.x, p.x, ax};
    const std::array<double, 3> ys = {startY, endY, ay};
    vkDrawPolyline(xs, ys, 3);
}

} // namespace

// Tokens are counted from 1. An empty text gives an empty list, which DescribeAtPoint takes as "no
// bottom part".
QStringList BottomLines(const QString& bottom)
{
    QStringList lines;
    const int count = TokenCount(bottom, 0);
    for (int k = 1; k <= count; ++k)
        lines.append(GetToken(bottom, 0, k));
    return lines;
}

// Uses the definition active at the time of the call, so activate the text's own definition first.
// Six characters at an active width of 2 give 6 * 2 * 0.75 = 9.
double EstimatedTextWidth(const QString& text)
{
    return double(text.size()) * activeWidth() * 0.75;
}

// Every way out closes the interaction opened here, with false when no point was given and true
// after drawing. The order of the drawing matters, as each text is measured and read back under
// its own definition.
int DescribeAtPoint(ElevationRun& run)
{
    run.host->BeginCadInteraction(true);
    InputPoint p;
    const int result = insertionPoint(run, p);
    if (result <= 0) {
        run.host->EndCadInteraction(false);
        return result;
    }
    // The texts and the line are laid out along the axes, so an angle left active from earlier
    // work must not turn them.
    vkSetActiveAngle(0);

    const QStringList lines = BottomLines(run.bottom);
    double bottomWidth = 0.0;
    if (!lines.isEmpty()) {
        run.activate(run.bottomDef);
        vkSetTextJustification(6);
        const double h = vkSymbologyCache.TextHeight;
        // The first bottom line alone, the one nearest the line, counts for the line's length.
        bottomWidth = EstimatedTextWidth(lines.first());
        double x = p.x - 0.2 * h;
        // Lines go downwards from p. With h = 2 and p.x = 100 they stand at 99.6, 97.2 and 94.8.
        for (const QString& line : lines) {
            vkDrawText(line, x, p.y, 0);
            // Read back straight after drawing, because the next text would then be the newest
            // element. One entry is stored for each line, even if it turns out empty.
            if (DescriptionReadsBack())
                run.bottomTexts.push_back(NewestModelElement());
            x -= 1.2 * h;
        }
    }
    run.activate(run.topDef);
    vkSetTextJustification(31);
    const double topWidth = EstimatedTextWidth(run.top);
    // The height is read again here, since activating the top definition may have changed it.
    vkDrawText(run.top, p.x + 0.2 * vkSymbologyCache.TextHeight, p.y, 0);
    if (DescriptionReadsBack())
        run.topText = NewestModelElement();

    // The wider of the two texts sets the line: estimates of 9 and 6 give a half length of 4.5.
    const double half = std::max(topWidth, bottomWidth) / 2;
    if (run.drawsLine()) {
        run.activate(run.lineDef);
        drawLine(run, p, half);
    }
    run.host->EndCadInteraction(false);
    return 1;
}
