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
    allpass_f() = default;
    ~allpass_f();

    allpass_f (const allpass_f&) = delete;
    allpass_f& operator= (const allpass_f&) = delete;

    void setFeedback (float g) noexcept { feedback = g; }

    // Requires a buffer. The stored value stays unflushed; the output is flushed.
    float processSample (float x) noexcept
    {
        const float y = buffer[index];
        const float w = x + y * feedback;
        buffer[index] = w;
        if (++index >= size)
            index = 0;
        return flush (y - w * feedback);
    }

    // Resizes; the kept content is drained through processSample (0), so each
    // moved value is the all-pass output for silence. n <= 0 changes nothing.
    // On allocation failure prints one line to stderr, keeps everything and
    // rethrows std::bad_alloc.
    void setsize (std::int32_t n);

    void zeroBuffer();

    std::int32_t getSize() const noexcept { return size; }

    // The stored value `offset` positions behind the current position
    // (0 <= offset <= size).
    float readBehind (std::int32_t offset) const noexcept
    {
        const std::int32_t i = index - offset;
        return buffer[i < 0 ? i + size : i];
    }

    float feedback = 0.0f;
    float* buffer = nullptr;
    std::int32_t size = 0;
    std::int32_t index = 0;
};

} // namespace fv3
