#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A float's bit pattern and back, and how far apart two floats lie in units in
// the last place: what the tests and tools that compare results bit for bit share.
inline std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline float floatOf (std::uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

// Two NaNs count as equal; a NaN and a number as infinitely far apart.
inline std::int64_t ulpDistance (float a, float b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b) ? 0 : INT64_MAX;

    const auto ordered = [] (float x) {
        const auto bits = static_cast<std::int64_t> (bitsOf (x));
        return bits >= 0x80000000 ? 0x80000000 - bits : bits;
    };
    return std::abs (ordered (a) - ordered (b));
}
