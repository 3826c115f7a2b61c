/*
 * Sets the colour for new elements, by automation where the link has it and otherwise by a key-in
 * or command line. vkSetActiveColorUstn translates a MicroStation colour and hands it to
 * vkSetActiveColor, which checks the symbology cache, opens the link and branches on the kind.
 */
#include "cadbridge/symbology/colorsetter.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colortables.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "platform/automationerror.h"

using platform::AutomationError;

namespace {

int setUstnColor(int color)
{
    if (vkIsUstnAutomation()) {
        try {
            vkAppIntf.get(QStringLiteral("ActiveSettings")).put(QStringLiteral("Color"), color);
            return vkDone;
        } catch (const AutomationError&) {
        }
    }
    // By level has a word of its own in the key-in from V8 on; V7 has no by-level colour.
    if (color == -1 && vkCadKind == CadKind::Ustn)
        return vkSendCommand(QStringLiteral("co=bylevel"));
    return vkSendCommand(QStringLiteral("co=") + QString::number(color));
}

// Turns an automation error into false, so that the caller can try another value.
bool setColorVariable(const QString& value)
{
    try {
        vkDocument.call(QStringLiteral("SetVariable"), {QStringLiteral("CECOLOR"), value});
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

int setAcadColor(int color)
{
    const QString text = color == -1 ? QStringLiteral("bylayer") : QString::number(color);
    // For -1 "bylayer" is tried first, then "256"; if both are refused, or the CAD is NanoCad, the
    // command line below is used.
    if (vkUseOle && vkCadSubVersion != CadSubVersion::NanoCad) {
        // Some CADs take the by-layer colour only as its number.
        if (setColorVariable(text) || (color == -1 && setColorVariable(QStringLiteral("256"))))
            return vkDone;
    }
    const QString command = vkCadKind == CadKind::Icad && vkCadSubVersion != CadSubVersion::NanoCad
                                ? QStringLiteral("(command \"_COLOR\")")
                                : QStringLiteral("_-Color");
    // Each carriage return enters one part: colour 7 is sent as the cancel prefix, the command, 7.
    // The result is vkFailed although a command went out.
    vkSendCommand(vkCancelPrefix + command + u'\r' + text + u'\r');
    return vkFailed;
}

} // namespace

int vkSetActiveColor(int color)
{
    // Checked before the CadOperation, so a skipped colour opens no link.
    if (vkSkipCachedValue(vkSymbologyCache.Color, color))
        return vkFailed;
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return setUstnColor(color);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return setAcadColor(color);
    default: return vkNotSupported;
    }
}

void vkSetActiveColorUstn(int color)
{
    // The kind must be known before the test below, or an AutoCAD-family CAD would get the colour
    // untranslated. MicroStation's 3 goes there as 1, and -1 as 256.
    vkEnsureInitialized();
    vkSetActiveColor(vkIsAcadFamily() ? vkAcadColorFromUstnColor(color) : color);
}
