/*
 * Starts the CAD's placement command for each kind of element. Most functions only fill a
 * Placement, the key-in, the AutoCAD-family command and the rules for catching, and start() picks
 * the half that fits the connected CAD. Arcs on MicroStation and multilines go their own way
 * because their commands are sent or built differently. Some functions open a CadOperation
 * themselves, while others rely on the caller's.
 */
#include "cadbridge/placement/startplacement.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/placement/placementcatch.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "common/numbers.h"

namespace {

constexpr int kStarted = 0;

enum class UstnCatch { WithLock, Always };

struct Placement
{
    const char* keyin;      // MicroStation
    UstnCatch ustnCatch;    // on V8 and later over automation
    const char* acad;       // AutoCAD-family command
    bool acadCatchByCount;  // with automation and the lock
};

int start(const Placement& p)
{
    // Cleared before the command goes out, so that a placement the user gives up does not leave
    // the handle of an earlier element.
    vkPlacedHandle.clear();
    if (vkIsMicroStation()) {
        vkSendPlacementKeyin(QLatin1String(p.keyin));
        if (vkIsUstnAutomation() && (p.ustnCatch == UstnCatch::Always || vkLockWhileDrawing))
            vkCatchPlacedElement();
        return kStarted;
    }
    if (vkIsAcadFamily()) {
        vkStartAcadPlacement(QLatin1String(p.acad), p.acadCatchByCount);
        return kStarted;
    }
    return vkNotSupported;
}

// The start commands that hold the link for the time of the placement.
int startWithLink(const Placement& p)
{
    const CadOperation operation;
    return start(p);
}

} // namespace

int vkStartPlaceSmartLine()
{
    return startWithLink({"PLACE SMARTLINE VERTEX", UstnCatch::WithLock,
                          vkUse3DPoly ? "_3DPOLY" : "_PLINE", true});
}

int vkStartPlaceCurve()
{
    return startWithLink({"PLACE CURVE POINT", UstnCatch::Always, "_SPLINE", true});
}

int vkStartPlaceCircle()
{
    return startWithLink({"PLACE CIRCLE ICON", UstnCatch::Always, "_CIRCLE", true});
}

int vkStartPlacePoint()
{
    return start({"PLACE POINT ICON", UstnCatch::Always, "_POINT", false});
}

int vkStartPlaceEllipse()
{
    return start({"PLACE ELLIPSE ICON", UstnCatch::Always, "_ELLIPSE", false});
}

int vkStartPlaceShape()
{
    // The smart line brings its own CadOperation and also gives vkNotSupported for unknown kinds.
    // The empty AutoCAD command below is therefore never sent.
    if (!vkIsMicroStation())
        return vkStartPlaceSmartLine();
    return start({"PLACE SHAPE ICON", UstnCatch::Always, "", false});
}

int vkStartPlaceArc()
{
    if (vkIsMicroStation()) {
        vkPlacedHandle.clear();
        // Sent directly and not through vkSendPlacementKeyin, so the arc does not use the input
        // queue.
        vkSendCommandEx(QStringLiteral("PLACE ARC ICON"), false);
        vkCatchPlacedElement(); // nothing to wait for on V7 or without automation
        return kStarted;
    }
    return start({"", UstnCatch::Always, "_ARC", false});
}

int vkStartPlaceMLine(int justification, const QString& style, double scale)
{
    const CadOperation operation;
    if (!vkIsAcadFamily())
        return vkNotSupported;
    vkPlacedHandle.clear();
    // The name is checked before a command is built, since it would stand among the other answers
    // on the same command line.
    const std::optional<QString> name = vkCommandLineName(style);
    if (!name) {
        DebugLog(QStringLiteral("Nazwa stylu multilinii nie mieści się w poleceniu: ") + style);
        return vkFailed;
    }
    const QString scaleText = FloatToStrDec(4, scale);
    QString command;
    if (vkCadName == QLatin1String("Bricscad")) {
        // Bricscad gets the settings as system variables before the command starts. The CR closes
        // the style name, and the justification goes in as its number, while the other programs
        // take an option word.
        command = QStringLiteral("CMLJUST %1 CMLSCALE %2 CMLSTYLE %3\r_mline")
                      .arg(QString::number(justification), scaleText, *name);
    } else {
        const QString word = justification == 0   ? QStringLiteral("_t")
                             : justification == 2 ? QStringLiteral("_b")
                                                  : QStringLiteral("_z");
        // The style name stands last, so the CR added by vkStartAcadPlacement ends it.
        command = QStringLiteral("_mline _s %1 _j %2 _st %3").arg(scaleText, word, *name);
    }
    vkStartAcadPlacement(command, true);
    return kStarted;
}
