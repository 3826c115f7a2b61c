/*
 * Turns the drawing's angle base into prompt text held in vkAngleBaseText. The exported function
 * opens a connect-only operation and checks the kind; the helper then reads ANGBASE, ANGDIR and
 * AUNITS from vkDocument and formats the result. For kinds outside the three accepted ones the
 * text stays as it was.
 */
#include "cadbridge/attach/anglebase.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

#include <numbers>

using platform::AutomationError;

namespace {

// AUNITS
constexpr int kDecimalDegrees = 0;
constexpr int kDegreesMinutesSeconds = 1;
constexpr int kGrads = 2;
constexpr int kRadians = 3;
constexpr int kSurveyorsUnits = 4;

platform::AutoValue variable(const char* name)
{
    return vkDocument.call(QStringLiteral("GetVariable"), {QString::fromLatin1(name)});
}

QString angleBaseText()
{
    // A failed read of ANGBASE alone counts as base 0, while a failure on ANGDIR or AUNITS leaves
    // this function and makes the caller store "0".
    double angle = 0.0;
    try {
        angle = variable("ANGBASE").toDouble();
    } catch (const AutomationError&) {
    }
    // Written as a negated range test so that NaN, which fails both comparisons, is reset too,
    // along with negative, tiny and huge values.
    if (!(angle >= 1e-100 && angle <= 1e100))
        angle = 0.0;
    if (variable("ANGDIR").toInt() == 0)
        angle = -angle;
    const double degrees = -angle * 180.0 / std::numbers::pi;
    switch (variable("AUNITS").toInt()) {
    case kDecimalDegrees:
    // Both read a decimal number at their prompts as degrees.
    case kDegreesMinutesSeconds:
    case kSurveyorsUnits: return FloatToStrDec(6, degrees);
    // A quarter turn, pi/2 radians, is 100 grads in size.
    case kGrads: return FloatToStrDec(6, -angle * 200.0 / std::numbers::pi);
    case kRadians: return FloatToStrDec(6, -angle);
    default: return QStringLiteral("0");
    }
}

} // namespace

void vkReadAngleBase()
{
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad && vkCadKind != CadKind::AcadR14)
        return;
    try {
        vkAngleBaseText = angleBaseText();
    } catch (const AutomationError&) {
        vkAngleBaseText = QStringLiteral("0");
    }
}
