/*
 * Saves the shared clock and message filter in the initialiser list, before the body swaps in the
 * manual clock, and puts both back on destruction after emptying the transcript and the faults.
 */
#include "platform/seamtestscope.h"

namespace platform {

SeamTestScope::SeamTestScope()
    : m_savedClock(CallRetry::instance().clock())
    , m_savedFilter(CallRetry::instance().messageFilter())
{
    Transcript::instance().clear();
    Transcript::instance().setRecording(true);
    AutoFaults::instance().clear();
    CallRetry::instance().setClock(m_clock);
}

SeamTestScope::~SeamTestScope()
{
    Transcript::instance().setRecording(false);
    Transcript::instance().clear();
    AutoFaults::instance().clear();
    CallRetry::instance().setClock(m_savedClock);
    CallRetry::instance().registerMessageFilter(m_savedFilter);
}

} // namespace platform
