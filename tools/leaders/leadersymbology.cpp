/*
 * Copies the symbology of the element named by vkLastPickHandle into the CAD's active settings, so
 * that whatever is drawn next takes it. The connected CAD decides the route: automation calls for
 * AutoCAD, the ActiveSettings object for MicroStation from version 10, a BASIC macro for earlier
 * ones. Callers must come here after the pick and before drawing, while the handle still names the
 * text. No route reports a failure to the caller.
 */
#include "tools/leaders/leadersymbology.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/weightsetter.h"
#include "cadbridge/windows/vkfrm.h"
#include "model/pickproperties.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The properties are read in one go before any setter runs, so an automation error while reading
// leaves the active settings untouched.
void takeAcad()
{
    try {
        ElementProperties properties;
        vkGetEntityProperties(vkElementFromHandle(vkLastPickHandle), properties);
        vkSetActiveLevel(properties.layer);
        vkSetActiveColorUstn(properties.color);
        vkSetActiveWeight(int(std::lround(properties.weight)));
        vkSetActiveLineStyle(properties.lineStyle);
    } catch (const AutomationError&) {
    }
}

// Settings are written one at a time: an error part way keeps those already copied and skips the
// rest.
void takeConnect()
{
    try {
        const AutoValue element = vkElementFromHandle(vkLastPickHandle);
        AutoValue settings = vkUstnApplication.get(QStringLiteral("ActiveSettings"));
        settings.put(QStringLiteral("Level"), element.get(QStringLiteral("Level")));
        settings.put(QStringLiteral("Color"), element.get(QStringLiteral("Color")));
        settings.put(QStringLiteral("LineWeight"), element.get(QStringLiteral("LineWeight")));
        settings.put(QStringLiteral("ElementClass"), element.get(QStringLiteral("Class")));
        vkSetActiveLineStyle(QStringLiteral("0"));
    } catch (const AutomationError&) {
    }
}

// The macro loads the element again from its file position, which is derived from the handle.
void takeByMacro()
{
    vkFrm->SetMacroLines({
        QStringLiteral("Sub Main"),
        QStringLiteral("Dim elem as New MbeElement"),
        QStringLiteral("Dim filePos as Long"),
        QStringLiteral("filePos = elem.fromFile(%1)").arg(vkFilePosFromHandle(vkLastPickHandle)),
        QStringLiteral("MbeSettings.level=elem.level"),
        QStringLiteral("MbeSettings.color=elem.color"),
        QStringLiteral("MbeSettings.weight=elem.weight"),
        QStringLiteral("MbeSettings.class=elem.class"),
        QStringLiteral("MbeSettings.lineStyle=0"),
        QStringLiteral("End Sub"),
    });
    vkFrm->RunMacro();
}

} // namespace

void TakeLeaderTextSymbology()
{
    if (vkIsAcadAutomation()) {
        takeAcad();
    } else if (vkIsMicroStation() && !vkLastPickHandle.isEmpty()) {
        if (vkCadVersion >= 10.0f)
            takeConnect();
        else
            takeByMacro();
    }
}
