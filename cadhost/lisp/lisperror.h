#pragma once

#include <QString>

#include <stdexcept>

namespace cadhost::lisp {

// An error of LISP evaluation: it ends the expression evaluated at the top and goes to the
// *error* function with its message. Raised and caught inside the interpreter only.
class LispError : public std::runtime_error
{
public:
    enum class Kind { Error, Cancel, Exit };

    explicit LispError(const QString& message, Kind kind = Kind::Error)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_kind(kind)
    {
    }

    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

} // namespace cadhost::lisp
