#include "tools/stairs/drawstairs.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/vertexedits.h"
#include "cadbridge/placement/startplacement.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/processes.h"
#include "platform/automationerror.h"
#include "tools/shared/elementvertices.h"
#include "tools/shared/fillbatch.h"
#include "tools/shared/toolline.h"
#include "tools/shared/toolwarning.h"
#include "tools/stairs/stairsmacro.h"
#include "tools/stairs/stairsteps.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// MicroStation CONNECT takes a moment before batch mode and a group hold.
void connectPause()
{
    if (vkCadKind == CadKind::Ustn && vkCadVersion >= 10.0f)
        SleepMs(200);
}

// The outline the user draws now, unless the caller made one for this command.
bool obtainOutline()
{
    if (vkLastElementHandle.isEmpty()) {
        const bool savedWait = vkWaitForPlacement;
        vkWaitForPlacement = true;
        vkStartPlaceSmartLine();
        vkWaitForPlacement = savedWait;
    }
    return !vkLastElementHandle.isEmpty();
}

// MicroStation replaces the outline by a closed shape, which then is the placed element.
void closeOutline()
{
    try {
        platform::AutoValue element = vkElementFromHandle(vkLastElementHandle);
        if (vkSetElementClosed(element) == vkDone) {
            const QString handle = vkHandleFromElement(element);
            if (!handle.isEmpty())
                vkLastElementHandle = handle;
        }
    } catch (const platform::AutomationError&) {
    }
}

int automationStairs(bool reverse, double spacing)
{
    const CadOperation link;
    if (!obtainOutline())
        return 0;
    const StairSteps steps = ComputeStairSteps(ReadToolElementVertices(vkLastElementHandle), reverse, spacing);
    if (steps.status == StairSteps::Status::TooFewVertices) {
        ToolWarning(QStringLiteral("Obrys schodów musi mieć minimum 3 werteksy"));
        return 0;
    }
    closeOutline();
    if (steps.status == StairSteps::Status::TooManySteps) {
        ToolWarning(QStringLiteral("Schody miałyby zbyt wiele stopni (najwięcej %1).").arg(StairStepLimit));
        return 0;
    }
    FillBatch batch(QStringLiteral("Schody"), connectPause);
    for (const auto& [from, to] : steps.lines)
        batch.line(from, to);
    return batch.result();
}

} // namespace

int DrawStairs(bool reverse, double spacing)
{
    if (!(spacing > 0.0) || !std::isfinite(spacing)) {
        ToolWarning(QStringLiteral("Odległość między stopniami musi być większa od zera."));
        return 0;
    }
    // MicroStation V7 has the program of its own; the sides are the person's order there.
    if (vkCadKind == CadKind::Ustn7)
        return DrawStairsByMacro(spacing);
    if ((vkCadKind != CadKind::Ustn && !vkIsAcadOrIcad()) || !vkUseOle)
        return vkNotSupported;
    return automationStairs(reverse, spacing);
}
