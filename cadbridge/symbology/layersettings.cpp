/*
 * Sets the line weight and colour of the active layer on the AutoCAD family. Each setter tries the
 * layer object first when vkUseOle is on, and falls back to a typed layer command when that is off
 * or raises. The automation path returns vkDone; the typed path returns vkFailed even after
 * sending, because nothing reads back what the CAD made of it.
 */
#include "cadbridge/symbology/layersettings.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/weighttables.h"
#include "common/numbers.h"
#include "common/windowutils.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The layer command, the option and its value, then Enter for the current layer and to end.
void sendLayerOption(const QString& option, const QString& value)
{
    const QString command = vkCadKind == CadKind::Icad ? QStringLiteral("(command \"_layer\")")
                                                       : QStringLiteral("_-Layer");
    vkSendCommand(vkCancelPrefix + command + u'\r' + option + u'\r' + value +
                  QStringLiteral("\r\r\r"));
}

// IntelliCAD programs type a line weight without its decimal point ("025"), except these.
bool typesWeightWithPoint()
{
    return vkCadKind != CadKind::Icad || vkCadSubVersion == CadSubVersion::ZwCad2007 ||
           vkCadSubVersion == CadSubVersion::ZwCad2008 || vkCadName == QLatin1String("ZwCAD") ||
           FindWindowByTitle(QStringLiteral("GStarICAD 2008"), 1) != 0;
}

} // namespace

int vkSetLayerWeight(int weight)
{
    const CadOperation operation;
    if (!vkIsAcadFamily())
        return vkNotSupported;
    // The table's weight is in hundredths of a millimetre: 25 becomes "0.25". The automation path
    // turns that text back into 25, and the command path types it as "0.25" or, without the point,
    // "025".
    const QString millimetres = RoundFloatToStr(2, vkLineWeightFromUstnWeight(weight) / 100.0);
    if (vkUseOle) {
        try {
            // The product needs rounding, not truncation: 0.29 * 100.0 is slightly below 29 in
            // binary floating point and a plain cast would give 28.
            vkDocument.get(QStringLiteral("ActiveLayer"))
                .put(QStringLiteral("Lineweight"),
                     int(std::lround(StrToFloatDot(millimetres) * 100.0)));
            return vkDone;
        } catch (const AutomationError&) {
        }
    }
    sendLayerOption(QStringLiteral("_LW"),
                    typesWeightWithPoint() ? millimetres : QString(millimetres).remove(u'.'));
    return vkFailed;
}

int vkSetLayerColor(int color)
{
    const CadOperation operation;
    if (!vkIsAcadFamily())
        return vkNotSupported;
    if (vkUseOle) {
        try {
            vkSetEntityColor(vkDocument.get(QStringLiteral("ActiveLayer")), color);
            return vkDone;
        } catch (const AutomationError&) {
        }
    }
    // Reached when automation is off or has raised; for colour 3 the option sent is "_C" followed
    // by "3".
    sendLayerOption(QStringLiteral("_C"), QString::number(color));
    return vkFailed;
}
