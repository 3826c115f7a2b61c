#pragma once

#include <QString>

#include <stdexcept>

namespace cadhost::basic {

// Run-time error numbers of the language, as Err gives them.
enum ErrorNumber {
    IllegalCall = 5,
    Overflow = 6,
    SubscriptRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    ResumeWithoutError = 20,
    BadFileNumber = 52,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    PastEndOfFile = 62,
    ObjectNotSet = 91,
    UnknownMember = 438,
    CadFailed = 1000, // a call into the CAD refused what it was given
};

// An error of a macro: at compile time (the macro does not run at all) or while it runs.
// A trappable one goes to the procedure's On Error handler; the others (limits, syntax) end
// the macro. Raised and caught inside the interpreter only; line 0 is filled in by the
// statement that was running.
class BasicError : public std::runtime_error
{
public:
    BasicError(int number, const QString& message, int line = 0, bool trappable = true)
        : std::runtime_error(message.toStdString())
        , m_number(number)
        , m_message(message)
        , m_line(line)
        , m_trappable(trappable)
    {
    }

    static BasicError syntax(int line, const QString& message)
    {
        return BasicError(0, message, line, false);
    }
    static BasicError fatal(const QString& message) { return BasicError(0, message, 0, false); }

    int number() const { return m_number; }
    const QString& message() const { return m_message; }
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }
    bool trappable() const { return m_trappable; }

private:
    int m_number;
    QString m_message;
    int m_line;
    bool m_trappable;
};

} // namespace cadhost::basic
