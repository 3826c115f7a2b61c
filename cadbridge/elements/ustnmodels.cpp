/*
 * Finds the model object behind a reference value. The text form parses its argument and hands
 * over to the numeric form.
 */
#include "cadbridge/elements/ustnmodels.h"

#include "cadbridge/state/bridgestate.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

AutoValue vkUstnModel(qint64 modelRef)
{
    if (modelRef == 0)
        return vkAppIntf.get(QStringLiteral("ActiveModelReference"));
    return vkApp.call(QStringLiteral("MdlGetModelReferenceFromModelRefP"), {modelRef});
}

AutoValue vkUstnModel(const QString& modelRef)
{
    const QString text = modelRef.trimmed();
    if (text.isEmpty())
        return vkUstnModel(qint64(0));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Raises instead of falling back to the active model, which would let a mistyped reference
    // reach the wrong elements.
    if (!ok)
        throw AutomationError(AutomationError::Kind::BadArgument,
                              QStringLiteral("Nieprawidłowy numer modelu ") + text);
    return vkUstnModel(value);
}
