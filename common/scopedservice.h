#pragma once

#include <utility>

// Puts another implementation of a process-wide service in place for its lifetime and restores
// the previous one afterwards (tests put fakes in place this way).
template <class Service>
class ScopedService
{
public:
    explicit ScopedService(Service& service)
        : m_previous(std::exchange(slot(), &service))
    {
    }
    ~ScopedService() { slot() = m_previous; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

    // The implementation put in place, nullptr when none is.
    static Service* installed() { return slot(); }

private:
    static Service*& slot()
    {
        static Service* service = nullptr;
        return service;
    }

    Service* m_previous;
};
