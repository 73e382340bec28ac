#pragma once

#include <algorithm>
#include <cstdint>

namespace fv3
{

// A circular delay of whole samples with `size` samples of latency. An empty
// delay (size 0) passes its input through. The members are public because
// the reverb units read and write the buffer directly.
class delay_f
{
public:
    // The delay's position held in locals for a run of samples, with the
    // per-sample steps every user of a delay runs (processSample below, the
    // reverb units' loops); storeTo writes the position back.
    struct Cursor
    {
        explicit Cursor (const delay_f& d) noexcept : buffer (d.buffer), size (d.size), index (d.index) {}

        // The oldest sample, the one the next shift returns. Requires a buffer.
        float oldest() const noexcept { return buffer[index]; }

        // Stores x over the oldest sample and advances. Requires a buffer.
        void store (float x) noexcept
        {
            buffer[index] = x;
            if (++index >= size)
                index = 0;
        }

        // Returns the oldest sample and stores x in its place. Requires a buffer.
        float shift (float x) noexcept
        {
            const float y = oldest();
            store (x);
            return y;
        }

        // The full step: an empty delay passes its input through.
        float step (float x) noexcept { return size == 0 ? x : shift (x); }

        // n full steps at once, in place: each sample goes in and comes back
        // as what its step returns. The samples trade places with the ring
        // a stretch at a time, so a run costs a few block swaps.
        void stepInPlace (float* samples, std::int32_t n) noexcept
        {
            if (size == 0)
                return;
            while (n > 0)
            {
                const std::int32_t stretch = n < size - index ? n : size - index;
                std::swap_ranges (samples, samples + stretch, buffer + index);
                index += stretch;
                if (index == size)
                    index = 0;
                samples += stretch;
                n -= stretch;
            }
        }

        void storeTo (delay_f& d) const noexcept { d.index = index; }

        float* const buffer;
        const std::int32_t size;
        std::int32_t index;
    };

    delay_f() = default;
    ~delay_f();

    delay_f (const delay_f&) = delete;
    delay_f& operator= (const delay_f&) = delete;

    // Makes room for n samples, so that a later setsize up to n allocates
    // nothing; the delay itself does not change. On allocation failure prints
    // one line to stderr, keeps everything and rethrows std::bad_alloc.
    void reserve (std::int32_t n);

    // Resizes keeping the newest samples in their order (oldest first); n = 0
    // empties the delay, n < 0 changes nothing. Allocates only beyond the room
    // it has; on allocation failure prints one line to stderr, keeps
    // everything and rethrows std::bad_alloc.
    void setsize (std::int32_t n);

    void zeroBuffer();
    std::int32_t getSize() const noexcept { return size; }

    float processSample (float x) noexcept
    {
        Cursor cursor (*this);
        const float y = cursor.step (x);
        cursor.storeTo (*this);
        return y;
    }

    // The delay is the first `size` samples of `capacity`.
    float* buffer = nullptr;
    std::int32_t size = 0;
    std::int32_t index = 0;
    std::int32_t capacity = 0;
};

} // namespace fv3
