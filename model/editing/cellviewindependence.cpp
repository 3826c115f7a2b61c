/*
 * Puts together the lines of a MicroStation BASIC macro that tests an element's type and sets or
 * clears one property bit, then has the macro run on the selection.
 */
#include "model/editing/cellviewindependence.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "model/editing/selectionmacro.h"

int SetCellsViewIndependent(bool viewIndependent, bool texts, bool cells)
{
    vkEnsureInitialized();
    if ((vkCadKind != CadKind::Ustn7 && vkCadKind != CadKind::Ustn) || vkCadVersion >= kUstnConnectVersion)
        return vkNotSupported;
    SelectionMacroParts parts;
    // The lines form one closed If block. `or` sets the bit and `and not` clears it, whatever it
    // was before; without rewrite the change would stay in the macro's copy of the element.
    parts.body << (texts && cells ? QStringLiteral("If elem.type=MBE_Text or elem.type = MBE_CellHeader  Then")
                   : texts        ? QStringLiteral("If elem.type=MBE_Text Then")
                                  : QStringLiteral("If elem.type=MBE_CellHeader Then"))
               << (viewIndependent ? QStringLiteral("elem.properties = elem.properties or MBE_ViewIndProp")
                                   : QStringLiteral("elem.properties = elem.properties and not MBE_ViewIndProp"))
               << QStringLiteral("stat=elem.rewrite()") << QStringLiteral("End If");
    return RunEditingMacro(SelectionMacro(parts));
}
