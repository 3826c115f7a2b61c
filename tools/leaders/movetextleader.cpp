/*
 * Runs a loop that picks a text, lets the user move it in the CAD, and draws a three-point leader
 * from its new place to an anchor point. Each CAD family has its own way of moving, but all of
 * them hand back the same thing: the shift in survey coordinates, or nothing, which ends the loop.
 * The shift is applied to the picked data instead of picking the text again. vkLastPickHandle
 * links the steps, since the moves and the symbology copy both find the text through it. Survey
 * pairs hold the northing first and CAD points the easting first, so coordinates swap wherever the
 * two meet.
 */
#include "tools/leaders/movetextleader.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/picktext.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "common/waitforfile.h"
#include "definitions/pointlabels.h"
#include "platform/automationerror.h"
#include "tools/leaders/leadersymbology.h"
#include "tools/leaders/textbox.h"
#include "tools/shared/toolcontext.h"
#include "tools/shared/toolline.h"

#include <QFile>
#include <QTextStream>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kMoveCommandInput = 1;
constexpr double kTablePointRadius = 20.0;

// How far the text moved, in survey coordinates; nothing when it did not.
using Move = std::optional<PointXY>;

// CONNECT: the selected text moved by "move element" from its origin to the user's point.
Move moveByQueue(const AutoValue& element, const PickedText& picked, bool takeTextSymbology)
{
    Move moved;
    try {
        const AutoValue model = vkApp.get(QStringLiteral("ActiveModelReference"));
        const AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
        model.call(QStringLiteral("SelectElement"), {element, true});
        queue.call(QStringLiteral("SendCommand"), {QStringLiteral("move element"), true});
        queue.call(QStringLiteral("SendDataPoint"), {element.get(QStringLiteral("Origin"))});
        const AutoValue input = queue.call(QStringLiteral("GetInput"),
                                           {kDataPointInput, kResetInput, kMoveCommandInput});
        if (input.get(QStringLiteral("InputType")).toInt() == kDataPointInput) {
            const platform::Point3 p = input.get(QStringLiteral("Point")).toPoint();
            // CAD x is the easting and y the northing, hence the crossed indices: with picked.X =
            // 100 and picked.Y = 200, a click at CAD (205, 103) gives the shift (3, 5). The move
            // starts at the element's Origin, so the shift holds only if picked.X and picked.Y are
            // that same point.
            moved = PointXY{p[1] - picked.X, p[0] - picked.Y};
            // GetInput took the click out of the queue; handing it on is what lets the waiting
            // move command finish. After a reset nothing is sent and the shift stays empty.
            queue.call(QStringLiteral("SendLastInput"));
        }
        model.call(QStringLiteral("UnselectAllElements"));
        vkApp.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
    } catch (const AutomationError&) {
        // The move command may still be active when a call fails, so it is ended here as well.
        vkStartDefaultCommand();
        return std::nullopt;
    }
    if (moved && takeTextSymbology)
        TakeLeaderTextSymbology();
    return moved;
}

// Builds the program that moves the text and answers through two files. The origin file appears
// only if the user gave a point and the new origin could be read; the end file is written in
// either case and tells the waiting side that the program has finished.
QStringList moveMacro(qint64 position, const QString& originFile, const QString& endFile,
                      bool takeTextSymbology)
{
    // The element is loaded a second time after the move, because the first copy still holds the
    // old origin.
    QStringList lines{
        QStringLiteral("Sub Main"),
        QStringLiteral("Dim elem as New MbeElement"),
        QStringLiteral("Dim origin as MbePoint"),
        QStringLiteral("Dim filePos as Long"),
        QStringLiteral("filePos = elem.fromFile(%1)").arg(position),
        QStringLiteral("MbeSendCommand \"move element\""),
        QStringLiteral("MbeLocateElement elem.filePos"),
        QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
        QStringLiteral("If MbeState.inputType = MBE_DataPointInput Then"),
        QStringLiteral("MbeSendLastInput"),
        QStringLiteral("MbeStartDefaultCommand"),
        QStringLiteral("filePos = elem.fromFile(%1)").arg(position),
        QStringLiteral("If (elem.getOrigin (origin) = MBE_Success) Then"),
        QStringLiteral("Open %1 For Output As #1").arg(vkBasicString(originFile)),
        QStringLiteral("print #1,origin.x"),
        QStringLiteral("print #1,origin.y"),
        QStringLiteral("print #1,origin.z"),
        QStringLiteral("Close #1"),
    };
    // These lines fall inside both open If blocks, so the active settings change only when the
    // text was moved.
    if (takeTextSymbology) {
        lines << QStringLiteral("MbeSettings.level=elem.level")
              << QStringLiteral("MbeSettings.color=elem.color")
              << QStringLiteral("MbeSettings.weight=elem.weight")
              << QStringLiteral("MbeSettings.class=elem.class")
              << QStringLiteral("MbeSettings.lineStyle=0");
    }
    // Both blocks are closed before the end file is written, so a reset also ends the wait. Its
    // content is never read here.
    lines << QStringLiteral("End If") << QStringLiteral("End If")
          << QStringLiteral(" Open %1 For Output As #1").arg(vkBasicString(endFile))
          << QStringLiteral(" print #1, \"123\"") << QStringLiteral(" Close #1")
          << QStringLiteral("End Sub");
    return lines;
}

// The first two lines of the answer file: the new origin's CAD x and y.
std::optional<PointXY> readOrigin(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    double x = 0.0, y = 0.0;
    // The second line is read only if the first one parsed; either failing makes the whole answer
    // empty.
    const bool read = TryStrToFloatDot(in.readLine().trimmed(), &x) &&
                      TryStrToFloatDot(in.readLine().trimmed(), &y);
    file.close();
    QFile::remove(fileName);
    // The pair is still in CAD order, easting in x, unlike the other PointXY values here; the
    // caller swaps it.
    return read ? std::optional<PointXY>(PointXY{x, y}) : std::nullopt;
}

// MicroStation before CONNECT: the BASIC program moves the text and writes its new origin.
Move moveByMacro(const PickedText& picked, bool takeTextSymbology)
{
    const QString originFile = GetTempFileNameEx() + QStringLiteral(".tmp");
    const QString endFile = GetTempFileNameEx() + QStringLiteral(".tmp");
    // A file left under either name would pass for this run's answer, so both are removed before
    // the macro starts.
    QFile::remove(originFile);
    QFile::remove(endFile);
    vkFrm->SetMacroLines(moveMacro(vkFilePosFromHandle(vkLastPickHandle), originFile, endFile,
                                   takeTextSymbology));
    SleepMs(vkUseOle ? 100 : 300);
    // The macro itself waits for the user's click, so it is started without waiting and its end is
    // learned from the end file.
    vkFrm->RunMacroNoWait();
    const QString waiting = QStringLiteral("Czekam na przeniesienie tekstu.");
    const int waited = WaitForFile(endFile, 2, waiting, 1, 20, waiting);
    QFile::remove(endFile);
    // An end file without an origin file means the program finished but gave no new origin, as
    // after a reset.
    const std::optional<PointXY> origin =
        waited > 0 && QFile::exists(originFile) ? readOrigin(originFile) : std::nullopt;
    QFile::remove(originFile);
    if (!origin) {
        vkStartDefaultCommand();
        return std::nullopt;
    }
    return PointXY{origin->y - picked.X, origin->x - picked.Y};
}

// The text's insertion or alignment point, in survey coordinates.
std::optional<PointXY> textVertex(const AutoValue& element)
{
    // Only the first vertex is used. Taking the same one before and after the move makes their
    // difference the shift, whichever point of the text it is.
    std::vector<double> x(2), y(2), z(2);
    int typeCode = 0, count = 0;
    vkGetEntityVertices(element, x, y, z, typeCode, count);
    if (count < 1)
        return std::nullopt;
    return PointXY{x[0], y[0]};
}

// The AutoCAD family: MOVE from the clicked point to the point the user gives.
Move moveByCommand(const AutoValue& element, PickedText& picked, bool takeTextSymbology)
{
    try {
        const std::optional<PointXY> before = textVertex(element);
        if (!before)
            return std::nullopt;
        // Written back to the caller's record, so that anchorOf later searches around this vertex
        // as it was before the move.
        picked.X = before->x;
        picked.Y = before->y;
        // The empty string closes the selection and the click, easting first, is the base point.
        // The destination is left out, so MOVE asks the user for it.
        const QString command =
            QStringLiteral("(command \"_MOVE\" (handent %1) \"\" %2)\r")
                .arg(vkLispString(vkLastPickHandle),
                     vkLispString(FloatToStrDec(6, picked.pickY) + u',' +
                                  FloatToStrDec(6, picked.pickX) + QStringLiteral(",0")));
        if (vkSendCommandEx(command, true) <= 0)
            return std::nullopt;
        const std::optional<PointXY> after = textVertex(element);
        if (!after)
            return std::nullopt;
        if (takeTextSymbology)
            TakeLeaderTextSymbology();
        return PointXY{after->x - before->x, after->y - before->y};
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

// Where the leader ends: the table point of the text's number near its former place, or the
// point the user clicks.
std::optional<PointXY> anchorOf(const PointTables* tables, const PickedText& picked)
{
    QString number = picked.text;
    double x = 0.0, y = 0.0, h = 0.0;
    // picked.X and picked.Y still hold the former place, as the caller shifts only the centre and
    // the click. Without tables the user is asked at once.
    if (tables && tables->FindNearestTablePoint(false, number, picked.X, picked.Y,
                                                kTablePointRadius, x, y, h))
        return PointXY{x, y};
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (vkGetPoint(QStringLiteral("Nie znaleziono punktu w tabeli. Wskaż punkt zaczepienia "
                                  "odnosnika:"),
                   X, Y, Z) != 1)
        return std::nullopt;
    return PointXY{X, Y};
}

} // namespace

void MoveTextWithLeader(const ToolContext& context, const PointTables* tables)
{
    const CadOperation link;
    if (vkCadKind == CadKind::Acad && !vkUseOle)
        return;
    // An unset callback counts as "no", so the text's symbology is taken unless the context
    // explicitly asks for the active one.
    const bool takeTextSymbology =
        !(context.leaderActiveSymbology && context.leaderActiveSymbology());
    for (;;) {
        // Cleared so that a handle from an earlier pick cannot be mistaken for this one; a pick
        // that leaves it empty ends the tool.
        vkLastPickHandle.clear();
        PickedText picked;
        if (vkPickText(QStringLiteral("Wskaż tekst:"), picked) < 1 || vkLastPickHandle.isEmpty())
            return;
        if (!vkLastPickModel.isEmpty())
            continue; // a text of a reference stays where it is
        // Stays empty without automation; the macro route works from the handle alone.
        AutoValue element;
        if (vkUseOle) {
            try {
                element = vkElementFromHandle(vkLastPickHandle);
            } catch (const AutomationError&) {
                return;
            }
        }
        Move moved;
        if (vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn)
            moved = vkCadVersion >= 10.0f ? moveByQueue(element, picked, takeTextSymbology)
                                          : moveByMacro(picked, takeTextSymbology);
        else if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad)
            moved = moveByCommand(element, picked, takeTextSymbology);
        // Also reached with a CAD kind that has no way of moving above, so the loop cannot spin on
        // it.
        if (!moved)
            return;
        // The centre and the click shift together, so the click keeps its position relative to the
        // text: a centre of (100, 200) moved by (3, 5) becomes (103, 205).
        picked.centreX += moved->x;
        picked.centreY += moved->y;
        picked.pickX += moved->x;
        picked.pickY += moved->y;
        const LeaderText text{picked.text, {picked.centreX, picked.centreY}, picked.rotation,
                              picked.height, picked.charWidth};
        // Kind 1 fixes the line to the lower side of the box; the click only decides which end the
        // line runs toward, and the leader goes on from that end.
        const std::optional<LeaderBase> base =
            PlaceUnderlinedText(text, 1, {picked.pickX, picked.pickY});
        const std::optional<PointXY> anchor = anchorOf(tables, picked);
        // A text without a box or a cancelled anchor gives no leader, but the text stays moved and
        // the next pick follows.
        if (!base || !anchor)
            continue;
        // Swapped to easting first for the CAD. The order is the far end of the base line, the end
        // nearer the click, then the anchor.
        DrawToolPolyline({{base->from.y, base->from.x, 0.0},
                          {base->to.y, base->to.x, 0.0},
                          {anchor->y, anchor->x, 0.0}});
    }
}
