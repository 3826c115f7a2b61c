#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <vector>

namespace platform {

// A member made to fail, for tests of what callers do when the CAD refuses.
struct AutoFault
{
    QString typeName;      // object type; empty matches every object
    QString member;        // without regard to case
    QString firstArgument; // null matches every call, else the first argument's text (any case)
    AutomationError::Kind kind = AutomationError::Kind::Failed;
    int times = -1; // how many calls fail before the member works again; -1 every call
    QString message;
};

// The faults injected into calls through the seam. Each attempt of a call counts, so a member
// that answers "retry later" twice makes one call succeed at its third attempt.
class AutoFaults
{
public:
    static AutoFaults& instance();

    void add(const AutoFault& fault);
    void raise(const QString& typeName, const QString& member,
               AutomationError::Kind kind = AutomationError::Kind::Failed, int times = -1);
    void retryLater(const QString& typeName, const QString& member, int times);
    void clear() { m_faults.clear(); }
    bool isEmpty() const { return m_faults.empty(); }

    // Raises the first fault that matches the call and counts it down.
    void check(const QString& typeName, const QString& member, const AutoArgs& args);

private:
    AutoFaults() = default;

    std::vector<AutoFault> m_faults;
};

} // namespace platform
