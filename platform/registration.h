#pragma once

#include <functional>
#include <utility>

namespace platform {

// Holds something registered with the seam (a running object, a class, a DDE server) and takes
// it back when revoked or destroyed. Move-only.
class Registration
{
public:
    Registration() = default;
    explicit Registration(std::function<void()> revoke)
        : m_revoke(std::move(revoke))
    {
    }
    Registration(Registration&& other) noexcept
        : m_revoke(std::exchange(other.m_revoke, {}))
    {
    }
    Registration& operator=(Registration&& other) noexcept
    {
        if (this != &other) {
            revoke();
            m_revoke = std::exchange(other.m_revoke, {});
        }
        return *this;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { revoke(); }

    bool isActive() const { return bool(m_revoke); }
    void revoke()
    {
        if (auto revoke = std::exchange(m_revoke, {}))
            revoke();
    }

private:
    std::function<void()> m_revoke;
};

} // namespace platform
