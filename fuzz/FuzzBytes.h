#pragma once

#include <cstddef>
#include <cstdint>

// Reads a fuzzer's input as a stream of decisions. Past the end every read gives zero, so any
// input, however short, is a complete and valid script.
class FuzzBytes
{
public:
    FuzzBytes (const std::uint8_t* data, std::size_t size) noexcept;

    bool exhausted() const noexcept { return position >= size; }
    std::uint8_t byte() noexcept;
    std::uint16_t twoBytes() noexcept;
    std::uint32_t fourBytes() noexcept;

    // One of count choices, count > 0.
    int choice (int count) noexcept;

    // A normalised parameter value: mostly within 0..1, sometimes its ends, beyond them, infinite or NaN.
    float normalisedValue() noexcept;

    // A sample: mostly within -1..1, sometimes up to +-4 (+12 dBFS), subnormal, infinite or NaN.
    float sample() noexcept { return sampleFor (byte()); }
    static float sampleFor (std::uint8_t code) noexcept;

    // Up to count bytes from the input as they are; fewer when the input ends first.
    const std::uint8_t* take (std::size_t count, std::size_t& taken) noexcept;

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};
