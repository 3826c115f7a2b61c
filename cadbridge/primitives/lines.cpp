/*
 * Draws single lines and points by the route that fits the connected CAD. MicroStation gets
 * automation or key-ins, the AutoCAD family automation with the command line as fallback, and
 * TurboCAD, DesignCAD and CorelDRAW their own object models. Interface X is the northing, so the
 * direct object-model calls pass Y before X. A line drawn by automation in MicroStation or the
 * AutoCAD family also joins an open entity group, while the typed routes add nothing to it. Each
 * automation call runs inside vkTryAutomation under a CadOperation that lives until the function
 * returns.
 */
#include "cadbridge/primitives/lines.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/entities/grouping.h"
#include "cadbridge/primitives/primitiveroutes.h"
#include "cadbridge/primitives/primitivetexts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/coordinates.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/placement/entitysettings.h"
#include "platform/automationerror.h"

using platform::AutoValue;

namespace {

constexpr int kLineDecimals = 4;
constexpr int kLinePointDecimals = 6;

// Automation is used in batch mode only; otherwise the line is sent as a key-in, even when
// automation is available.
int ustnLine(double x1, double y1, double z1, double x2, double y2, double z2)
{
    if (vkIsUstnAutomation() && vkBatchMode) {
        const CadOperation operation;
        return vkTryAutomation("vkDrawLine", [&] {
            const AutoValue line =
                vkAppIntf.call(QStringLiteral("CreateLineElement"),
                               {AutoValue(), vkUstnPoint(x1, y1, z1), vkUstnPoint(x2, y2, z2)});
            // The new line is not yet in the model. A group that accepts it takes charge of it; if
            // none is open or the group declines, it has to be added here or it would never appear
            // in the drawing.
            if (!vkCollecting || !vkAddToEntityGroup(line, x1, y1, z1, x2, y2, z2))
                vkUstnAddToModel(line);
        });
    }
    // The heights are left out only when both are exactly zero. One end with a height makes both
    // points carry three coordinates, so the two never differ in form.
    const bool flat = z1 == 0.0 && z2 == 0.0;
    auto point = [flat](double x, double y, double z) {
        return QStringLiteral("xy=") +
               (flat ? vkPointText(NumberText::Rounded, kLineDecimals, x, y)
                     : vkPointText(NumberText::Rounded, kLineDecimals, x, y, z));
    };
    // Both points and the closing "nocommand" travel in one key-in, which leaves no line tool
    // waiting for a further point.
    return vkSendCommandEx(QStringLiteral("place line;") + point(x1, y1, z1) + u';' +
                               point(x2, y2, z2) + QStringLiteral(";nocommand"),
                           true);
}

int acadLine(double x1, double y1, double z1, double x2, double y2, double z2)
{
    const CadOperation operation;
    if (vkIsAcadAutomation()) {
        // Declared outside the lambda because the group needs the element after the drawing step
        // has reported success.
        AutoValue line;
        const int result = vkTryAutomation("vkDrawLine", [&] {
            line = vkDocument.get(QStringLiteral("ModelSpace"))
                       .call(QStringLiteral("AddLine"),
                             {vkAcadPoint(x1, y1, z1), vkAcadPoint(x2, y2, z2)});
            vkApplyActiveLayerStyle(line);
            line.call(QStringLiteral("Update"));
        });
        if (result == vkDone) {
            // AddLine has already placed the line in model space, so the group's answer does not
            // matter here, unlike in ustnLine.
            if (vkCollecting)
                vkAddToEntityGroup(line, x1, y1, z1, x2, y2, z2);
            return vkDone;
        }
    }
    // LINE keeps asking for further points: the first return enters the second point and the next
    // one ends the command.
    return vkSendCommand(QStringLiteral("_LINE ") +
                         vkPointText(NumberText::Rounded, kLineDecimals, x1, y1, z1) + u' ' +
                         vkPointText(NumberText::Rounded, kLineDecimals, x2, y2, z2) +
                         QStringLiteral("\r\r"));
}

// DesignCAD draws through a command object of the document with its points.
void designCadCommand(const QString& command, std::initializer_list<SurveyPoint> points)
{
    vkDocument.put(QStringLiteral("SilentMode"), true);
    const AutoValue object = vkDocument.get(command);
    const AutoValue cmdPoints = object.get(QStringLiteral("CmdPoints"));
    for (const SurveyPoint& p : points) {
        // The old object model takes two coordinates per point, so the height is dropped there.
        if (vkDcadOldObjectModel)
            cmdPoints.call(QStringLiteral("SetCommandPoint"), {p.Y, p.X});
        else
            cmdPoints.call(QStringLiteral("SetCommandPoint"), {p.Y, p.X, p.Z});
    }
    object.call(QStringLiteral("Draw"));
    vkDocument.put(QStringLiteral("SilentMode"), false);
}

// IntelliCAD programs without AddPoint have AddPointEntity.
AutoValue addAcadPoint(const AutoValue& modelSpace, const AutoValue& at)
{
    try {
        return modelSpace.call(QStringLiteral("AddPoint"), {at});
    } catch (const platform::AutomationError&) {
        // AutoCAD itself gets no second attempt: the error goes on to vkTryAutomation in
        // vkDrawPoint, which can then fall back to the command line. For the other kinds an error
        // from AddPointEntity leaves by the same way.
        if (vkCadKind == CadKind::Acad)
            throw;
        return modelSpace.call(QStringLiteral("AddPointEntity"), {at});
    }
}

} // namespace

// MicroStation and the AutoCAD family are tested first because each covers more than one route;
// the remaining kinds have a single one, chosen by vkCadKind.
int vkDrawLine(double x1, double y1, double z1, double x2, double y2, double z2)
{
    vkEnsureInitialized();
    if (vkIsMicroStation())
        return ustnLine(x1, y1, z1, x2, y2, z2);
    if (vkIsAcadFamily())
        return acadLine(x1, y1, z1, x2, y2, z2);
    switch (vkCadKind) {
    case CadKind::DesignCad: {
        const CadOperation operation;
        vkTryAutomation("vkDrawLine", [&] {
            designCadCommand(QStringLiteral("Line"), {{x1, y1, z1}, {x2, y2, z2}});
        });
        return vkFailed;
    }
    case CadKind::TurboCad: {
        const CadOperation operation;
        vkTryAutomation("vkDrawLine", [&] {
            vkDocument.get(QStringLiteral("Graphics"))
                .call(QStringLiteral("AddLineSingle"), {y1, x1, z1, y2, x2, z2});
        });
        return vkFailed;
    }
    case CadKind::CorelDraw: {
        const CadOperation operation;
        vkTryAutomation("vkDrawLine", [&] {
            // CreateLineSegment works on a flat page, so both heights are dropped.
            vkDocument.get(QStringLiteral("ActiveLayer"))
                .call(QStringLiteral("CreateLineSegment"), {y1, x1, y2, x2});
            // A newly created shape becomes the selected one; deselecting it keeps a series of
            // lines from leaving the last one marked.
            vkDocument.get(QStringLiteral("ActiveShape")).put(QStringLiteral("Selected"), false);
        });
        return vkFailed;
    }
    default: return vkNotSupported;
    }
}

int vkDrawPoint(double x, double y, double z)
{
    vkEnsureInitialized();
    if (vkIsMicroStation()) {
        if (vkIsUstnAutomation()) {
            const CadOperation operation;
            // Both ends are the same point. Going through vkDrawLine brings its rules along: in
            // batch mode the line is made by automation and can join an open group, otherwise it
            // is sent as a key-in.
            return vkDrawLine(x, y, z, x, y, z);
        }
        return vkSendCommand(QStringLiteral("place point;xy=") +
                             vkPointText(NumberText::Fixed, kLinePointDecimals, x, y, z) +
                             QStringLiteral(";nocommand"));
    }
    if (vkIsAcadFamily()) {
        const CadOperation operation;
        if (vkIsAcadAutomation()) {
            const int result = vkTryAutomation("vkDrawPoint", [&] {
                const AutoValue modelSpace = vkApp.get(QStringLiteral("ActiveDocument"))
                                                 .get(QStringLiteral("ModelSpace"));
                const AutoValue at = vkAcadPoint(x, y, z);
                // Creation, styling and update share one attempt, so an error in any of them
                // counts as a failure of the whole and leads to the typed command below.
                const AutoValue point = addAcadPoint(modelSpace, at);
                vkApplyActiveLayerStyle(point);
                point.call(QStringLiteral("Update"));
            });
            if (result == vkDone)
                return vkDone;
        }
        // Reached without automation or after it failed. The cancel prefix ends a command still
        // running, which would otherwise take this text as its input.
        return vkSendCommand(vkCancelPrefix + QStringLiteral("_POINT ") +
                             vkPointText(NumberText::Fixed, kLinePointDecimals, x, y, z) +
                             QStringLiteral("\r"));
    }
    switch (vkCadKind) {
    case CadKind::TurboCad: {
        const CadOperation operation;
        vkTryAutomation("vkDrawPoint", [&] {
            vkDocument.get(QStringLiteral("Graphics")).call(QStringLiteral("AddDot"), {y, x, z});
        });
        return vkFailed;
    }
    case CadKind::DesignCad: {
        const CadOperation operation;
        // One point is enough for PointMark, so the list passed to designCadCommand has a single
        // entry.
        vkTryAutomation("vkDrawPoint",
                        [&] { designCadCommand(QStringLiteral("PointMark"), {{x, y, z}}); });
        return vkFailed;
    }
    default: return vkNotSupported;
    }
}
