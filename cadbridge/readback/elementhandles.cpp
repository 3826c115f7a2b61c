/*
 * Translates between handles, element objects and file positions over the automation link. The
 * functions branch on the CAD kind and on vkUseOle, and they turn an AutomationError into an empty
 * result: the not-found marker, a cleared handle or 0. The file position functions build on the
 * handle functions, going through the element object when automation is on.
 */
#include "cadbridge/readback/elementhandles.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The model of a reference value; the active model for 0.
AutoValue ustnModel(qint64 modelRef)
{
    if (modelRef != 0)
        return vkApp.call(QStringLiteral("MdlGetModelReferenceFromModelRefP"), {modelRef});
    return vkAppIntf.get(QStringLiteral("ActiveModelReference"));
}

} // namespace

void vkElementFromHandle(const AutoValue& handle, AutoValue& element)
{
    vkElementFromHandleInModel(handle, QString(), element);
}

void vkElementFromHandleInModel(const AutoValue& handle, const QString& modelRef,
                                AutoValue& element)
{
    // Set before anything else, so that the early return and a CAD kind without a case leave the
    // marker and not the caller's old element.
    element = AutoValue::notFound();
    if (!vkUseOle)
        return;
    try {
        switch (vkCadKind) {
        case CadKind::Ustn: {
            const AutoValue id =
                vkAppIntf.call(QStringLiteral("ElementIdFromText"), {handle.toText()});
            // Text that is not a number converts to 0, which ustnModel takes as the active model,
            // so an empty reference needs no case of its own.
            const AutoValue model = ustnModel(modelRef.trimmed().toLongLong());
            element = model.call(QStringLiteral("GetElementByID"), {id});
            break;
        }
        case CadKind::Acad:
        case CadKind::Icad:
            element = vkDocument.call(QStringLiteral("HandleToObject"), {handle.toText()});
            break;
        default: break;
        }
    } catch (const AutomationError&) {
        element = AutoValue::notFound();
    }
}

void vkHandleFromElement(const AutoValue& element, QString& handle)
{
    handle.clear();
    if (!vkUseOle)
        return;
    try {
        switch (vkCadKind) {
        case CadKind::Ustn:
            handle = vkAppIntf
                         .call(QStringLiteral("ElementIdToText"),
                               {element.get(QStringLiteral("ID"))})
                         .toText();
            break;
        case CadKind::Acad:
        case CadKind::Icad: handle = element.get(QStringLiteral("Handle")).toText(); break;
        default: break;
        }
    } catch (const AutomationError&) {
        handle.clear();
    }
}

void vkHandleFromFilePos(qint64 filePos, QString& handle, qint64 modelRef)
{
    handle.clear();
    // The position is its own handle here: 4096 becomes "4096", and vkFilePosFromHandle turns it
    // back under the same condition.
    if (vkCadKind == CadKind::Ustn7 || !vkUseOle) {
        handle = QString::number(filePos);
        return;
    }
    try {
        const AutoValue cache = ustnModel(modelRef).get(QStringLiteral("GraphicalElementCache"));
        const AutoValue index = cache.call(QStringLiteral("IndexOfFilePosition"), {filePos});
        vkHandleFromElement(cache.call(QStringLiteral("GetElement"), {index}), handle);
    } catch (const AutomationError&) {
        // vkHandleFromElement catches its own errors, so this covers the steps before it: finding
        // the model, its cache and the element.
        handle.clear();
    }
}

qint64 vkFilePosFromHandle(const QString& handle)
{
    if (vkCadKind == CadKind::Ustn7 || !vkUseOle)
        return handle.trimmed().toLongLong();
    try {
        AutoValue element;
        // The lookup is in the active model, since a handle carries no model with it.
        vkElementFromHandle(handle, element);
        return element.get(QStringLiteral("FilePosition")).toInt64();
    } catch (const AutomationError&) {
        return 0;
    }
}
