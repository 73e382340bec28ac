#pragma once

#include "reverb_core/core_utils.h"

#include <cstdint>

namespace fv3
{

// Schroeder all-pass on a circular buffer of `size` samples with coefficient
// `feedback`. Members are public so the plate tank can tap the buffer.
class allpass_f
{
public:
    // The all-pass's coefficient and position held in locals for a run of
    // samples, with the one per-sample step (processSample below, the plate
    // tank's loop); storeTo writes the position back.
    struct Cursor
    {
        explicit Cursor (const allpass_f& a) noexcept : feedback (a.feedback), buffer (a.buffer), size (a.size), index (a.index) {}

        // Requires a buffer. The stored value stays unflushed; the output is flushed.
        float step (float x) noexcept
        {
            const float e = buffer[index];
            const float w = feedback * e + x;
            buffer[index] = w;
            if (++index >= size)
                index = 0;
            return flush (e - w * feedback);
        }

        void storeTo (allpass_f& a) const noexcept { a.index = index; }

        const float feedback;
        float* const buffer;
        const std::int32_t size;
        std::int32_t index;
    };

    allpass_f() = default;
    ~allpass_f();

    allpass_f (const allpass_f&) = delete;
    allpass_f& operator= (const allpass_f&) = delete;

    void setFeedback (float g) noexcept { feedback = g; }

    float processSample (float x) noexcept
    {
        Cursor cursor (*this);
        const float y = cursor.step (x);
        cursor.storeTo (*this);
        return y;
    }

    // Makes room for n samples, so that a later setsize up to n allocates
    // nothing; the section itself does not change. On allocation failure
    // prints one line to stderr, keeps everything and rethrows std::bad_alloc.
    void reserve (std::int32_t n);

    // Resizes; the kept content is drained through processSample (0), so each
    // moved value is the all-pass output for silence. n <= 0 changes nothing.
    // Allocates only beyond the room it has; on allocation failure prints one
    // line to stderr, keeps everything and rethrows std::bad_alloc.
    void setsize (std::int32_t n);

    void zeroBuffer();

    std::int32_t getSize() const noexcept { return size; }

    // The section's buffer is the first `size` samples of `capacity`.
    float feedback = 0.0f;
    float* buffer = nullptr;
    std::int32_t size = 0;
    std::int32_t index = 0;
    std::int32_t capacity = 0;
};

} // namespace fv3
