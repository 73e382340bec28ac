/*
 * Reads the fuzz input front to back, each read moving the position, and turns bytes into
 * integers, choices, parameter values and samples; reads past the end give zero.
 */
#include "FuzzBytes.h"

#include <algorithm>
#include <limits>

FuzzBytes::FuzzBytes (const std::uint8_t* bytes, std::size_t byteCount) noexcept : data (bytes), size (byteCount) {}

std::uint8_t FuzzBytes::byte() noexcept
{
    return exhausted() ? 0 : data[position++];
}

std::uint16_t FuzzBytes::twoBytes() noexcept
{
    // Read in its own statement so the low byte comes first; the order of two calls within one
    // expression is not fixed.
    const auto low = byte();
    return static_cast<std::uint16_t> (low | (byte() << 8));
}

std::uint32_t FuzzBytes::fourBytes() noexcept
{
    const auto low = twoBytes();
    return static_cast<std::uint32_t> (low) | (static_cast<std::uint32_t> (twoBytes()) << 16);
}

int FuzzBytes::choice (int count) noexcept
{
    // Modulo of two bytes: choice (10) on 263 gives 3; count must be positive.
    return static_cast<int> (twoBytes() % static_cast<unsigned> (count));
}

float FuzzBytes::normalisedValue() noexcept
{
    const auto code = twoBytes();
    // The top four bits pick the kind: 0 and 1 give the ends, 2 an extreme value, 3 to 15 a value
    // from the low twelve bits, so 0x3fff gives 1.0.
    switch (code >> 12)
    {
        case 0:  return 0.0f;
        case 1:  return 1.0f;
        case 2:
            switch (code % 6)
            {
                case 0:  return std::numeric_limits<float>::quiet_NaN();
                case 1:  return std::numeric_limits<float>::infinity();
                case 2:  return -std::numeric_limits<float>::infinity();
                case 3:  return -1.0f;
                case 4:  return 2.0f;
                default: return std::numeric_limits<float>::denorm_min();
            }
        default: return static_cast<float> (code & 0x0fff) / 4095.0f;
    }
}

float FuzzBytes::sampleFor (std::uint8_t code) noexcept
{
    // Codes 0 to 239 spread evenly, 0 giving -1 and 239 giving +1; codes 249 and above give
    // silence.
    if (code < 240)
        return (static_cast<float> (code) - 119.5f) / 119.5f;

    switch (code)
    {
        case 240: return std::numeric_limits<float>::quiet_NaN();
        case 241: return std::numeric_limits<float>::infinity();
        case 242: return -std::numeric_limits<float>::infinity();
        case 243: return std::numeric_limits<float>::denorm_min() * 3.0f;
        case 244: return -std::numeric_limits<float>::min() * 0.5f;
        case 245: return 4.0f;
        case 246: return -4.0f;
        case 247: return 1.0f;
        case 248: return -1.0f;
        default:  return 0.0f;
    }
}

const std::uint8_t* FuzzBytes::take (std::size_t count, std::size_t& taken) noexcept
{
    // Clamped so the returned pointer never passes the end, even when already exhausted.
    const auto* start = data + std::min (position, size);
    taken = exhausted() ? 0 : std::min (count, size - position);
    position += taken;
    return start;
}
