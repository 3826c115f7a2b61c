#include "tools/leaders/drawleader.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/primitives/newelement.h"
#include "cadbridge/readback/picktext.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "platform/automationerror.h"
#include "tools/leaders/leadersymbology.h"
#include "tools/leaders/textbox.h"
#include "tools/shared/toolcontext.h"
#include "tools/shared/toolline.h"
#include "tools/shared/toolwarning.h"

#include <vector>

using platform::AutomationError;
using platform::AutoValue;

namespace {

QString number(double value)
{
    return FloatToStrDec(4, value);
}

// "easting,northing" of a survey point, as the CAD's command line and key-ins take it.
QString cadPair(PointXY p)
{
    return number(p.y) + u',' + number(p.x);
}

// MicroStation CONNECT: the smartline's first two vertices by key-in, the user's next input
// handed on to it, then the default command ends it.
int connectLeader(const LeaderBase& base)
{
    try {
        const AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
        queue.call(QStringLiteral("SendKeyin"),
                   {QStringLiteral("place smartline icon;xy=") + cadPair(base.from) +
                    QStringLiteral(";xy=") + cadPair(base.to)});
        queue.call(QStringLiteral("GetInput"), {kDataPointInput, kResetInput, kCommandInput});
        queue.call(QStringLiteral("SendLastInput"));
        vkApp.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

// MicroStation before CONNECT: the same through a BASIC macro.
int macroLeader(const LeaderBase& base)
{
    vkFrm->SetMacroLines({
        QStringLiteral("Sub Main"),
        QStringLiteral("Dim point as MbePoint"),
        QStringLiteral("MbeSendCommand \"place smartline\""),
        QStringLiteral("point.x=") + number(base.from.y),
        QStringLiteral("point.y=") + number(base.from.x),
        QStringLiteral("MbeSendDataPoint point"),
        QStringLiteral("point.x=") + number(base.to.y),
        QStringLiteral("point.y=") + number(base.to.x),
        QStringLiteral("MbeSendDataPoint point"),
        QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
        QStringLiteral("If MbeState.inputType = MBE_DataPointInput Then"),
        QStringLiteral("MbeSendLastInput"),
        QStringLiteral("MbeStartDefaultCommand"),
        QStringLiteral("End If"),
        QStringLiteral("If MbeState.inputType = MBE_ResetInput Then"),
        QStringLiteral("MbeStartDefaultCommand"),
        QStringLiteral("End If"),
        QStringLiteral("End Sub"),
    });
    return vkFrm->RunMacro() >= 1 ? vkDone : vkFailed;
}

QString pline(const LeaderBase& base)
{
    return QStringLiteral("_PLINE\r") + cadPair(base.from) + u'\r' + cadPair(base.to) + u'\r';
}

int snapMode()
{
    return vkDocument.call(QStringLiteral("GetVariable"), {QStringLiteral("OSMODE")}).toInt();
}

void setSnapMode(int mode)
{
    try {
        vkDocument.call(QStringLiteral("SetVariable"), {QStringLiteral("OSMODE"), mode});
    } catch (const AutomationError&) {
        vkSendCommand(QStringLiteral("OSMODE %1\r").arg(mode));
    }
}

// Puts the object snap back; the CAD may take a moment to accept it while the command ends,
// but not forever.
void restoreSnapMode(int saved)
{
    for (int attempt = 0; attempt < LeaderSnapRestoreTries; ++attempt) {
        setSnapMode(saved);
        try {
            if (snapMode() == saved)
                return;
        } catch (const AutomationError&) {
        }
        SleepMs(LeaderSnapRestorePauseMs);
    }
    ToolWarning(QStringLiteral("Nie udało się przywrócić trybu lokalizacji (OSMODE = %1). "
                               "Ustaw go w programie CAD.")
                    .arg(saved));
}

// AutoCAD R14 and the IntelliCAD family: the polyline command with the two vertices, which the
// user continues in the CAD.
int plineLeader(const LeaderBase& base)
{
    return vkSendCommandEx(pline(base), true) == vkDone ? vkDone : vkFailed;
}

// AutoCAD over automation: the anchor point asked here, the polyline drawn through all three
// (or along the base alone when no point came).
int acadAnchorLeader(const LeaderBase& base)
{
    // Plane points: x the easting.
    std::vector<PointXYZ> points{{base.from.y, base.from.x, 0.0}, {base.to.y, base.to.x, 0.0}};
    try {
        const AutoValue anchor = vkUtility.call(
            QStringLiteral("GetPoint"), {vkMakePoint(base.to.y, base.to.x, 0.0),
                                         QStringLiteral("Wskaż punkt zaczepienia odnośnika:")});
        // The CAD answers in its own axis order, as the plane points are.
        PointXYZ clicked;
        vkPointFromVariant(anchor, clicked.x, clicked.y, clicked.z);
        points.push_back({clicked.x, clicked.y, 0.0});
    } catch (const AutomationError&) {
    }
    vkSendCommand(vkCancelPrefix);
    return DrawToolPolyline(points);
}

int acadLeader(const LeaderBase& base)
{
    if (!vkUseOle) {
        vkSendCommand(QStringLiteral("OSMODE 0\r"));
        return plineLeader(base);
    }
    int saved = 0;
    try {
        saved = snapMode();
    } catch (const AutomationError&) {
    }
    setSnapMode(0);
    const int result = vkCadKind == CadKind::Acad ? acadAnchorLeader(base) : plineLeader(base);
    restoreSnapMode(saved);
    return result;
}

int drawBase(const LeaderBase& base)
{
    if (vkIsMicroStation())
        return vkCadVersion >= 10.0f ? connectLeader(base) : macroLeader(base);
    if (vkIsAcadFamily())
        return acadLeader(base);
    return vkNotSupported;
}

} // namespace

int DrawLeader(ToolContext&, int kind, bool repeat)
{
    const CadOperation link;
    int result = 0;
    do {
        PickedText picked;
        if (vkPickText(QStringLiteral("Wskaż tekst:"), picked) < 1)
            break;
        const LeaderText text{picked.text,
                              {picked.centreX, picked.centreY},
                              picked.rotation,
                              picked.height,
                              picked.charWidth};
        const std::optional<LeaderBase> base =
            PlaceUnderlinedText(text, kind, {picked.pickX, picked.pickY});
        if (!base) {
            ToolWarning(QStringLiteral("Wskazany tekst nie ma wymiarów (jest pusty albo ma zerową "
                                       "wysokość lub szerokość znaku). Nie narysowano odnośnika."));
            continue;
        }
        if (vkLeaderTextSymbology)
            TakeLeaderTextSymbology();
        const NewElementWatch watch;
        const int drawn = drawBase(*base);
        // The person may end the leader without a vertex of their own: only a new element counts.
        const NewElementWatch::Outcome outcome = watch.outcome();
        if (outcome.made && (!outcome.handle.isEmpty() || drawn == vkDone))
            result = 1;
    } while (repeat);
    return result;
}
