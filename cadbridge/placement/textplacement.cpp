/*
 * Sorts out whether the user is to type the text, then hands over to the half for the connected
 * CAD.
 */
#include "cadbridge/placement/textplacement.h"

#include "cadbridge/placement/textplacementsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"


int vkPlaceTextInteractive(const QString& text, int mode, bool multi)
{
    vkEnsureInitialized();
    const QString marker = QStringLiteral("$?");
    const bool askText = text.isEmpty() || text.contains(marker);
    // "$?Room" asks with "Room" as the default; an empty text asks with none.
    const QString given = QString(text).remove(marker);
    if (vkIsMicroStation())
        return placeUstnText(given, askText, mode, multi);
    if (vkIsAcadFamily())
        return placeAcadText(given, askText, mode, multi);
    return vkNotSupported;
}
