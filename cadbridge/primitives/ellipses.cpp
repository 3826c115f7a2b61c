/*
 * Draws circles, ellipses and arcs, translating the map's clockwise degrees into the
 * counter-clockwise angles of each CAD. vkDrawEllipse picks the route: automation or a generated
 * macro for MicroStation, automation alone for the AutoCAD family and TurboCAD. vkDrawCircle has
 * its own AutoCAD path with a command-line fallback and elsewhere calls vkDrawEllipse with equal
 * radii. The MicroStation and AutoCAD ellipse routes share isWhole, which separates closed figures
 * from arcs, and cadArcAngles, which orders the ends of an arc. Points are passed with Y first
 * wherever the CAD expects its own x.
 */
#include "cadbridge/primitives/ellipses.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/primitives/primitiveroutes.h"
#include "cadbridge/primitives/primitivetexts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/numbers.h"

#include <cmath>
#include <numbers>

using platform::AutoValue;

namespace {

constexpr int kDecimals = 4;
constexpr double kDegree = std::numbers::pi / 180.0;

// The sine of half the sweep vanishes at every multiple of 360, 0 and negative ones included, and
// the tolerance absorbs rounding: 360 gives about 1e-16, 90 gives 0.71.
bool isWhole(double sweepAngle)
{
    return std::abs(std::sin(std::numbers::pi * sweepAngle / 360.0)) < 1e-12;
}

// The arc's start and end on the CAD's counter-clockwise angles from the first axis, in
// radians within 0 .. 2 pi: the map's clockwise angles from X mirrored about 45 degrees.
struct CadArcAngles
{
    double start = 0.0;
    double end = 0.0;
};

// Mirroring reverses the direction, so a positive sweep ends where the map's arc starts. Start 30
// with sweep 60 gives 0 to 60 degrees; start 30 with sweep -60 gives 60 to 120. After the
// reduction the end can be smaller than the start: start 90 with sweep 90 gives 270 to 0.
CadArcAngles cadArcAngles(double startAngle, double sweepAngle)
{
    const double from = sweepAngle > 0 ? 90.0 - startAngle - sweepAngle : 90.0 - startAngle;
    const double to = sweepAngle > 0 ? 90.0 - startAngle : 90.0 - startAngle - sweepAngle;
    return {FloatMod(true, from * kDegree, 2 * std::numbers::pi),
            FloatMod(true, to * kDegree, 2 * std::numbers::pi)};
}

int ustnEllipseByAutomation(double x, double y, double z, double a, double b, double rotation,
                            double startAngle, double sweepAngle)
{
    return vkTryAutomation("vkDrawEllipse", [&] {
        const bool whole = isWhole(sweepAngle);
        const CadArcAngles angles = cadArcAngles(startAngle, whole ? 360.0 : sweepAngle);
        // Taken modulo a full turn because the arc may cross angle zero: from 270 to 0 degrees the
        // difference is -270, which becomes 90. A whole ellipse is set apart first, as its two
        // ends coincide and the difference would come out as 0.
        const double sweep = whole ? 2 * std::numbers::pi
                                   : FloatMod(true, angles.end - angles.start, 2 * std::numbers::pi);
        // The rotation is negated since the map turns clockwise and the CAD counter-clockwise.
        const AutoValue arc = vkAppIntf.call(
            QStringLiteral("CreateArcElement"),
            {AutoValue(), vkUstnPoint(x, y, z), a, b,
             vkAppIntf.call(QStringLiteral("RotationAboutZ"), {-rotation * kDegree}),
             whole ? 0.0 : angles.start, sweep});
        vkUstnAddToModel(arc);
        // The redraw has its own vkTryAutomation, whose result is dropped, so that it does not
        // decide whether the ellipse counts as drawn.
        if (!vkBatchMode)
            vkTryAutomation("Redraw", [&] { arc.call(QStringLiteral("Redraw")); });
    });
}

// Builds a MicroStation BASIC macro that fixes both radii and the rotation in the ellipse tool, so
// that a single data point, the centre, completes the figure. It needs vkFrm to hold and run the
// macro and fails without it. The rotation stays in degrees here: 30 is sent as 330.
int ustnEllipseByMacro(double x, double y, double z, double a, double b, double rotation)
{
    if (!vkFrm)
        return vkFailed;
    auto number = [](double value) { return vkNumberText(NumberText::Fixed, kDecimals, value); };
    auto constrain = [&](const char* what, double value) {
        return QStringLiteral("MbeSendCommand \"IGEN CONSTRAIN %1 %2\"")
            .arg(QLatin1String(what), number(value));
    };
    vkFrm->SetMacroLines(
        {QStringLiteral("Sub main"), QStringLiteral("Dim startPoint As MbePoint"),
         QStringLiteral("Dim point As MbePoint, point2 As MbePoint"),
         QStringLiteral("MbeSetAppVariable \"IGEN\", "
                        "\"tcb->msToolSettings.igen.placeEllipseMode\", 0&"),
         QStringLiteral("MbeSendCommand \"PLACE ELLIPSE ICON \""), constrain("PRIMARY", a),
         constrain("SECONDARY", b), constrain("ROTATION", 360.0 - rotation),
         QStringLiteral("point.x = ") + number(y), QStringLiteral("point.y = ") + number(x),
         QStringLiteral("point.z = ") + number(z), QStringLiteral("MbeSendDataPoint point, 1%"),
         QStringLiteral("MbeStartDefaultCommand"), QStringLiteral("End Sub")});
    return vkFrm->RunMacro();
}

// The macro route's ellipse tool draws only whole ellipses; a circular arc goes through the
// arc tool by its start, a point halfway and its end, so that it is not drawn as a whole circle.
int ustnArcByMacro(double x, double y, double z, double radius, double rotation,
                   double startAngle, double sweepAngle)
{
    if (!vkFrm)
        return vkFailed;
    const CadArcAngles angles = cadArcAngles(startAngle, sweepAngle);
    // On a circle a rotation only shifts the angles, so it is subtracted here instead of being set
    // in the tool.
    const double from = angles.start - rotation * kDegree;
    const double sweep = FloatMod(true, angles.end - angles.start, 2 * std::numbers::pi);
    QStringList lines{QStringLiteral("Sub main"), QStringLiteral("Dim point As MbePoint"),
                      QStringLiteral("MbeSendCommand \"PLACE ARC EDGE \"")};
    // The centre comes back from three points: rounded to 4 places they would move it.
    auto number = [](double value) { return vkNumberText(NumberText::Fixed, 9, value); };
    // With radius 10, start 0, sweep 90 and no rotation, the points lie at 0, 45 and 90 degrees:
    // 10 along CAD x from the centre, then 7.07 along both axes, then 10 along CAD y. Angles
    // beyond a full turn need no reduction before the sine and cosine.
    for (const double t : {from, from + sweep / 2, from + sweep}) {
        lines << QStringLiteral("point.x = ") + number(y + radius * std::cos(t))
              << QStringLiteral("point.y = ") + number(x + radius * std::sin(t))
              << QStringLiteral("point.z = ") + number(z)
              << QStringLiteral("MbeSendDataPoint point, 1%");
    }
    lines << QStringLiteral("MbeStartDefaultCommand") << QStringLiteral("End Sub");
    vkFrm->SetMacroLines(lines);
    return vkFrm->RunMacro();
}

// The major axis is the longer one: with b the longer, the ellipse turns a quarter and its
// angles with it.
int acadEllipse(double x, double y, double z, double a, double b, double rotation,
                double startAngle, double sweepAngle)
{
    const CadOperation operation;
    // There is no typed fallback for ellipses, so without automation the call fails here.
    if (!vkIsAcadAutomation())
        return vkFailed;
    return vkTryAutomation("vkDrawEllipse", [&] {
        // AddEllipse takes the major axis and a ratio of minor to major that may not exceed 1.
        // With a 2, b 5 and no rotation, the axis becomes 5 long, turned to 450 degrees (the same
        // as 90), and the ratio 0.4.
        const bool swapped = b > a;
        const double t = (360.0 - rotation + (swapped ? 90.0 : 0.0)) * kDegree;
        const double major = swapped ? b : a;
        const AutoValue ellipse =
            vkDocument.get(QStringLiteral("ModelSpace"))
                .call(QStringLiteral("AddEllipse"),
                      {vkAcadPoint(x, y, z),
                       AutoValue::point(major * std::cos(t), major * std::sin(t), 0.0),
                       swapped ? a / b : b / a});
        vkApplyActiveLayerStyle(ellipse);
        // AddEllipse makes a closed ellipse, so the angles are set only for an arc. They count
        // from the major axis; when that has turned a quarter counter-clockwise, adding 90 to the
        // clockwise start takes the same quarter off both ends.
        if (!isWhole(sweepAngle)) {
            const CadArcAngles angles =
                cadArcAngles(startAngle + (swapped ? 90.0 : 0.0), sweepAngle);
            ellipse.put(QStringLiteral("StartAngle"), angles.start);
            ellipse.put(QStringLiteral("EndAngle"), angles.end);
        }
        ellipse.call(QStringLiteral("Update"));
    });
}

// Unlike acadEllipse, this goes on to the command line when automation is absent or does not
// report vkDone.
int acadCircle(double x, double y, double z, double radius)
{
    const CadOperation operation;
    if (vkIsAcadAutomation()) {
        const int result = vkTryAutomation("vkDrawCircle", [&] {
            const AutoValue circle = vkDocument.get(QStringLiteral("ModelSpace"))
                                         .call(QStringLiteral("AddCircle"),
                                               {vkAcadPoint(x, y, z), radius});
            vkApplyActiveLayerStyle(circle);
            circle.call(QStringLiteral("Update"));
        });
        if (result == vkDone)
            return vkDone;
    }
    return vkSendCommand(vkCancelPrefix + QStringLiteral("_CIRCLE ") +
                         vkPointText(NumberText::Fixed, kDecimals, x, y, z) + u' ' +
                         vkNumberText(NumberText::Fixed, kDecimals, radius) + u'\r');
}

} // namespace

int vkDrawCircle(double x, double y, double z, double radius)
{
    vkEnsureInitialized();
    if (vkIsAcadFamily())
        return acadCircle(x, y, z, radius);
    // The sweep of 0 counts as whole in isWhole, so the MicroStation routes close the figure.
    return vkDrawEllipse(x, y, z, radius, radius, 0.0, 0.0, 0.0);
}

int vkDrawEllipse(double x, double y, double z, double a, double b, double rotation,
                  double startAngle, double sweepAngle)
{
    vkEnsureInitialized();
    if (vkIsMicroStation()) {
        if (vkIsUstnAutomation())
            return ustnEllipseByAutomation(x, y, z, a, b, rotation, startAngle, sweepAngle);
        // Only a true arc of a circle goes to the arc tool. The exact comparison suits callers
        // that pass one radius twice; slightly different radii take the ellipse macro, which
        // ignores the start and sweep.
        if (a == b && !isWhole(sweepAngle))
            return ustnArcByMacro(x, y, z, a, rotation, startAngle, sweepAngle);
        return ustnEllipseByMacro(x, y, z, a, b, rotation);
    }
    if (vkIsAcadFamily())
        return acadEllipse(x, y, z, a, b, rotation, startAngle, sweepAngle);
    if (vkCadKind == CadKind::TurboCad) {
        const CadOperation operation;
        return vkTryAutomation("vkDrawEllipse", [&] {
            vkDocument.get(QStringLiteral("Graphics"))
                .call(QStringLiteral("AddEllipseRotatedEllipse"),
                      {y, x, 0.0, y, x + a, 0.0, y + b, x, 0.0});
        });
    }
    return vkNotSupported;
}
