/*
 * Builds the error's text once, as the kind's name, a colon and the message.
 */
#include "platform/automationerror.h"

namespace platform {

AutomationError::AutomationError(Kind kind, const QString& message)
    : m_kind(kind)
    , m_message(message)
    , m_what((kindName(kind) + QStringLiteral(": ") + message).toUtf8())
{
}

QString AutomationError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::MemberNotFound: return QStringLiteral("member not found");
    case Kind::BadArgument: return QStringLiteral("bad argument");
    case Kind::CallRejected: return QStringLiteral("call rejected");
    case Kind::RetryLater: return QStringLiteral("retry later");
    case Kind::Failed: return QStringLiteral("failed");
    }
    return {};
}

} // namespace platform
