#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

// Exchanges of two values or two blocks of memory.

inline void ExchangeDoubles(double& a, double& b)
{
    std::swap(a, b);
}

inline void ExchangeIntegers(int& a, int& b)
{
    std::swap(a, b);
}

// Exchanges the first min(a.size(), b.size()) bytes of the two blocks.
inline void ExchangeMemory(std::span<std::byte> a, std::span<std::byte> b)
{
    const std::size_t count = std::min(a.size(), b.size());
    std::swap_ranges(a.begin(), a.begin() + std::ptrdiff_t(count), b.begin());
}
