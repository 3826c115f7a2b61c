#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// A failed late-bound call or value conversion. Raised inside the seam and by the objects behind
// it; the bridge catches it at each call and turns it into a result.
class AutomationError : public std::exception
{
public:
    enum class Kind {
        MemberNotFound, // no property or method of that name
        BadArgument,    // missing, surplus or unconvertible argument, index out of range
        CallRejected,   // the callee refused the call outright
        RetryLater,     // the callee is busy and asks to be called again
        Failed,         // anything else the callee or the seam reports
    };

    AutomationError(Kind kind, const QString& message);

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

    static QString kindName(Kind kind);

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_what;
};

} // namespace platform
