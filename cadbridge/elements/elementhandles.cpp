/*
 * Converts between handle text, element objects and MicroStation file positions by asking the
 * connected CAD. The conversions chain: a file position becomes an element through the model's
 * graphical cache and then a handle, while a handle becomes an element first and then a position.
 * The shared vkUseOle and vkCadKind decide the branch. Automation errors end here as an empty
 * text, 0 or the not-found marker.
 */
#include "cadbridge/elements/elementhandles.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/elements/ustnmodels.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

// MicroStation's element ID of a handle text, as the application reads it.
AutoValue elementId(const QString& handle)
{
    return vkAppIntf.call(QStringLiteral("ElementIdFromText"), {handle});
}

} // namespace

AutoValue vkElementFromHandle(const AutoValue& handle)
{
    return vkElementFromHandleInModel(handle, QString());
}

// The model reference matters to MicroStation alone; the AutoCAD family looks the handle up in the
// whole document. A reference that is no number raises in vkUstnModel and so also comes back as
// not found.
AutoValue vkElementFromHandleInModel(const AutoValue& handle, const QString& modelRef)
{
    if (!vkUseOle)
        return AutoValue::notFound();
    try {
        switch (vkCadKind) {
        case CadKind::Ustn:
            return vkUstnModel(modelRef).call(QStringLiteral("GetElementByID"),
                                              {elementId(handle.toText())});
        case CadKind::Acad:
        case CadKind::Icad: return vkDocument.call(QStringLiteral("HandleToObject"), {handle});
        default: return AutoValue::notFound();
        }
    } catch (const AutomationError&) {
        return AutoValue::notFound();
    }
}

QString vkHandleFromElement(const AutoValue& element)
{
    if (!vkUseOle)
        return {};
    try {
        switch (vkCadKind) {
        case CadKind::Ustn:
            return vkAppIntf.call(QStringLiteral("ElementIdToText"), {element.get(QStringLiteral("ID"))})
                .toText();
        case CadKind::Acad:
        case CadKind::Icad: return element.get(QStringLiteral("Handle")).toText();
        default: return {};
        }
    } catch (const AutomationError&) {
        return {};
    }
}

QString vkHandleFromFilePos(qint64 filePos, qint64 modelRef)
{
    // Here the model reference plays no part: position 4711 gives "4711" whatever the model.
    if (vkCadKind == CadKind::Ustn7 || !vkUseOle)
        return QString::number(filePos);
    try {
        const AutoValue cache =
            vkUstnModel(modelRef).get(QStringLiteral("GraphicalElementCache"));
        // The cache hands out elements by index, so the position has to be turned into an index
        // first.
        const AutoValue index = cache.call(QStringLiteral("IndexOfFilePosition"), {filePos});
        return vkHandleFromElement(cache.call(QStringLiteral("GetElement"), {index}));
    } catch (const AutomationError&) {
        return {};
    }
}

qint64 vkFilePosFromHandle(const QString& handle)
{
    if (vkCadKind == CadKind::Ustn7 || !vkUseOle) {
        bool ok = false;
        const qint64 position = handle.trimmed().toLongLong(&ok);
        // Blanks around the number are accepted, so " 4711 " gives 4711, while "47x" gives 0.
        return ok ? position : 0;
    }
    try {
        return vkUstnModel(0)
            .call(QStringLiteral("GetElementByID"), {elementId(handle)})
            .get(QStringLiteral("FilePosition"))
            .toInt64();
    } catch (const AutomationError&) {
        return 0;
    }
}

QString vkGetNewestElementHandle()
{
    // Lives until the function returns, so the link stays open for the calls below.
    const CadOperation operation;
    if (!vkUseOle)
        return {};
    try {
        if (vkCadKind == CadKind::Ustn) {
            return vkHandleFromElement(vkApp.get(QStringLiteral("ActiveModelReference"))
                                           .get(QStringLiteral("GraphicalElementCache"))
                                           .call(QStringLiteral("GetLastValidElement")));
        }
        if (vkIsAcadOrIcad()) {
            // Has to run before vkIndexBase is read for the last item.
            vkDetectModelSpaceIndexBase();
            const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
            const int count = modelSpace.get(QStringLiteral("Count")).toInt();
            // With 5 entities the last one is item 4 at base 0 and item 5 at base 1.
            return vkHandleFromElement(modelSpace.item(count - 1 + vkIndexBase));
        }
    } catch (const AutomationError&) {
    }
    return {};
}
