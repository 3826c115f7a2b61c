/*
 * Counts and fetches model elements through automation, hiding the differences between the CAD
 * families.
 */
#include "tools/descriptions/modelreadback.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/automationsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "common/processes.h"

using platform::AutoValue;

namespace {

constexpr int kGstarPauseMs = 300;

} // namespace

bool DescriptionReadsBack()
{
    return vkUseOle && (vkIsAcadOrIcad() || vkCadKind == CadKind::Ustn);
}

int ModelElementCount()
{
    // Stays 0 when the CAD is of another kind or the automation call fails.
    int count = 0;
    if (!vkUseOle)
        return 0;
    vkIgnoringAutomationErrors([&] {
        if (vkIsAcadOrIcad())
            count = vkModelSpace.get(QStringLiteral("Count")).toInt();
        else if (vkCadKind == CadKind::Ustn)
            count = vkApp.get(QStringLiteral("ActiveModelReference"))
                        .get(QStringLiteral("GraphicalElementCache"))
                        .get(QStringLiteral("Count"))
                        .toInt();
    });
    return count;
}

AutoValue ModelElementAt(int index)
{
    // Collections may start at different numbers, hence vkIndexBase. Unlike its neighbours, this
    // call does not swallow automation errors.
    return vkModelSpace.call(QStringLiteral("Item"), {index + vkIndexBase});
}

void PauseForNewElement()
{
    if (vkCadSubVersion == CadSubVersion::GstarCad2010)
        SleepMs(kGstarPauseMs);
}

AutoValue NewestModelElement()
{
    PauseForNewElement();
    AutoValue element;
    // The pause must come first, or the handle could still be that of an earlier element. A
    // failure leaves `element` empty.
    vkIgnoringAutomationErrors([&] { element = vkElementFromHandle(vkGetNewestElementHandle()); });
    return element;
}
