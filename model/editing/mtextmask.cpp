/*
 * Switches the text background on the current selection through automation, with one routine for
 * MicroStation and one for the AutoCAD family. SetMTextMask picks the routine by CAD kind and
 * holds a CadOperation around it. Both routines report through the CAD's prompt, but they treat
 * refusals differently: the MicroStation one stops, the other goes on to the next entity.
 */
#include "model/editing/mtextmask.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/selection/selectionsets.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "model/editing/editedentities.h"
#include "platform/automationerror.h"

using platform::AutoValue;
using platform::AutomationError;

namespace {

const QString kMaskCommand = QStringLiteral("Maska tekstu");

QString maskProcessedText(int count)
{
    return QStringLiteral("Przetworzono %1 elementów.").arg(count);
}

// A selection that cannot be read leaves the list empty and so ends like an empty one. Elements of
// other types are skipped without being counted.
int ustnMask(bool on)
{
    std::vector<AutoValue> selected;
    try {
        selected = UstnSelectedElements();
    } catch (const AutomationError&) {
    }
    if (selected.empty()) {
        vkShowPrompt(kMaskCommand, QStringLiteral("Nie zaznaczono żadnych elementów."));
        return vkFailed;
    }
    int count = 0;
    for (const AutoValue& element : selected) {
        try {
            const int type = element.get(QStringLiteral("Type")).toInt();
            if (type != kUstnText && type != kUstnTextNode)
                continue;
            const AutoValue style = element.get(QStringLiteral("TextStyle"));
            style.put(QStringLiteral("BackgroundFill"), on);
            // The colours and border width are written only when switching on; switching off
            // clears the fill and leaves them as they are.
            if (on) {
                style.put(QStringLiteral("BackgroundFillColor"), 255);
                style.put(QStringLiteral("BackgroundBorderColor"), 255);
                style.put(QStringLiteral("BackgroundBorderWidth"), 0.0);
            }
            // The style was changed through its own object; the element is rewritten afterwards,
            // and only then counted.
            element.call(QStringLiteral("Rewrite"));
            ++count;
        } catch (const AutomationError&) {
            vkShowPrompt(kMaskCommand, QStringLiteral("Nie mogę zmienić maski. Przerwano przetwarzanie."));
            // Elements rewritten before this one keep their change, and no count is shown for
            // them.
            return vkFailed;
        }
    }
    vkShowPrompt(kMaskCommand, maskProcessedText(count));
    return vkDone;
}

int acadMask(bool on)
{
    AutoValue set;
    int count = 0;
    if (!vkGetSelectionSet(set, count)) {
        vkShowPrompt(kMaskCommand, QStringLiteral("Nie zaznaczono żadnych MTextów."));
        // The set is released on this path too, as at the normal end; a new early return has to do
        // the same.
        vkReleaseSelectionSet(set);
        return vkFailed;
    }
    vkDetectModelSpaceIndexBase();
    const bool forward = vkCadName == QLatin1String("Bricscad") || vkCadKind == CadKind::Icad;
    int changed = 0;
    for (int i = 1; i <= count; ++i) {
        try {
            // Bricscad and the Icad kind are read upwards from the index base, the others
            // downwards from zero-based indexes: with 3 entities, 2, 1, 0.
            const AutoValue item =
                set.call(QStringLiteral("Item"), {forward ? vkIndexBase + i - 1 : count - i});
            // Only multiline texts have the mask; the others refuse it.
            item.put(QStringLiteral("BackgroundFill"), on);
            item.call(QStringLiteral("Update"));
            // Counts an entity only after both calls went through, so the number shown leaves out
            // those that refused.
            ++changed;
        } catch (const AutomationError&) {
        }
    }
    vkShowPrompt(kMaskCommand, maskProcessedText(changed));
    vkReleaseSelectionSet(set);
    return vkDone;
}

} // namespace

int SetMTextMask(int on)
{
    vkEnsureInitialized();
    if (!vkUseOle)
        return vkNotSupported;
    switch (vkCadKind) {
    case CadKind::Ustn: {
        const CadOperation link;
        // Any value of `on` other than 1 switches the mask off. The link has to outlive the call,
        // hence the braces around each case.
        return vkConnected ? ustnMask(on == 1) : vkFailed;
    }
    case CadKind::Acad:
    case CadKind::Icad: {
        const CadOperation link;
        return vkConnected ? acadMask(on == 1) : vkFailed;
    }
    default:
        return vkNotSupported;
    }
}
