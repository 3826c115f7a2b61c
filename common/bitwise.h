#pragma once

// Option sets of the common library and of the CAD bridge are bytes of bits.
constexpr bool IsBitSet(unsigned char value, int bit)
{
    return bit >= 0 && bit <= 7 && (value & (1u << bit)) != 0;
}
