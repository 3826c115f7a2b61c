#pragma once

#include "platform/autofaults.h"
#include "platform/callretry.h"
#include "platform/transcript.h"

#include <memory>

namespace platform {

// Puts the seam into a known state for one test and back afterwards: an empty transcript that
// records, no injected faults, a manual clock, and the message filter as it was before.
class SeamTestScope
{
public:
    SeamTestScope();
    ~SeamTestScope();
    SeamTestScope(const SeamTestScope&) = delete;
    SeamTestScope& operator=(const SeamTestScope&) = delete;

    Transcript& transcript() const { return Transcript::instance(); }
    AutoFaults& faults() const { return AutoFaults::instance(); }
    ManualClock& clock() const { return *m_clock; }

private:
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    std::shared_ptr<Clock> m_savedClock;
    std::shared_ptr<MessageFilter> m_savedFilter;
};

} // namespace platform
