// "Zoom do zlinkowanego obiektu": the element a link names, shown in the CAD.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/clock.h"
#include "platform/automationerror.h"

namespace {

// A handle as links hold them: a decimal element ID above 0 or a hexadecimal entity handle.
bool isSupportedLink(const QString& handle)
{
    bool ok = false;
    const qlonglong id = handle.toLongLong(&ok);
    if (ok && id > 0)
        return true;
    handle.toULongLong(&ok, 16);
    return ok;
}

} // namespace

void TVelmarFrm::ZoomToLinkedObject(const QString& handle)
{
    if (handle.isEmpty()) {
        vkShowPrompt(QString(), QStringLiteral("Pusty link. Nie można określić zlinkowanego obiektu."));
        return;
    }
    if (!isSupportedLink(handle)) {
        vkShowPrompt(QString(), QStringLiteral("Nieobsługiwany link. Nie można określić zlinkowanego obiektu."));
        return;
    }
    const CadOperation link;
    try {
        const platform::AutoValue element = vkElementFromHandle(handle);
        ElementRange range;
        if (element.isNotFound() || vkGetElementRange(element, range) != vkDone) {
            vkShowPrompt(QString(), QStringLiteral("Obiekt nie istnieje. Link do obiektu nie będzie uwzglęniony "
                                                   "podczas eksportu."));
            return;
        }
        // The view takes survey corners: X the CAD's y.
        vkZoomWindow(range.MaxY, range.MaxX, range.MinY, range.MinX);
        Clock::current().sleepMs(500);
        vkHighlightElement(element);
        vkShowPrompt(QString(), QStringLiteral("Wykonany zoom do obiektu."));
    } catch (const platform::AutomationError&) {
        vkShowPrompt(QString(), QStringLiteral("Obiekt nie istnieje. Link do obiektu nie będzie uwzglęniony "
                                               "podczas eksportu."));
    }
}
