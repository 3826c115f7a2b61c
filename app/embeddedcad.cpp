#include "app/embeddedcad.h"

#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/commandlineswitches.h"

int EmbeddedCadKind(const QStringList& arguments)
{
    if (!arguments.isEmpty()) {
        if (arguments.first() == QLatin1String("USTN7"))
            return CadKind::Ustn7;
        if (arguments.first() == QLatin1String("USTNXM"))
            return CadKind::Ustn;
        const std::optional<int> named = vkCommandLineCadKind(arguments);
        if (!named)
            return CadKind::Ustn;
        if (*named != CadKind::None)
            return *named;
    }
    // The bridge detects the running CAD in the order of its preferred platforms.
    vkLoadBridgeSettings();
    for (const int kind : vkPlatform) {
        if (vkIsCadKindAllowed(kind))
            return kind;
    }
    return CadKind::Ustn;
}
