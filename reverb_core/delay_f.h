#pragma once

#include <cstdint>

namespace fv3
{

// A circular delay of whole samples with `size` samples of latency. An empty
// delay (size 0) passes its input through. The members are public because
// the reverb units run the per-sample step in place, and the plate tank
// splits it into a read early in the sample and a write later.
class delay_f
{
public:
    delay_f() = default;
    ~delay_f();

    delay_f (const delay_f&) = delete;
    delay_f& operator= (const delay_f&) = delete;

    // Resizes keeping the newest samples in their order (oldest first); n = 0
    // empties the delay, n < 0 changes nothing. On allocation failure prints
    // one line to stderr, keeps the old buffer and rethrows std::bad_alloc.
    void setsize (std::int32_t n);

    void zeroBuffer();
    std::int32_t getSize() const noexcept { return size; }

    float processSample (float x) noexcept
    {
        if (size == 0)
            return x;
        const float y = buffer[index];
        storeAndAdvance (x);
        return y;
    }

    // The oldest sample, the one the next step returns. Requires a buffer.
    float readOldest() const noexcept { return buffer[index]; }

    // Second half of a split step: stores x over the oldest sample and advances.
    void storeAndAdvance (float x) noexcept
    {
        buffer[index] = x;
        if (++index >= size)
            index = 0;
    }

    // The sample `offset` positions behind the current position (0 <= offset
    // <= size): after a step, offset 1 is the input just stored.
    float readBehind (std::int32_t offset) const noexcept
    {
        const std::int32_t i = index - offset;
        return buffer[i < 0 ? i + size : i];
    }

    float* buffer = nullptr;
    std::int32_t size = 0;
    std::int32_t index = 0;
};

} // namespace fv3
