#pragma once

#include "reverb_core/core_utils.h"

#include <cmath>
#include <cstdint>

namespace fv3
{

// Modulated all-pass: a buffer of nominal length + span samples whose read
// position runs 2 x span ahead of the write position, so a modulation of
// -1 .. 1 sweeps the delay over nominal length -/+ span with a first-order
// all-pass interpolation of the fractional part.
class allpassm_f
{
public:
    allpassm_f() = default;
    ~allpassm_f();

    allpassm_f (const allpassm_f&) = delete;
    allpassm_f& operator= (const allpassm_f&) = delete;

    void setFeedback (float g) noexcept { feedback = currentFeedback = g; }

    // New zeroed buffer of n + span samples, span clamped to [0, n]; the old
    // content is dropped. n <= 0 changes nothing. On allocation failure prints
    // one line to stderr, keeps everything and rethrows std::bad_alloc.
    void setsize (std::int32_t n, std::int32_t span);

    // Clears the buffer and the interpolation, restarts both positions and
    // puts currentFeedback back to feedback.
    void zeroBuffer();

    std::int32_t getSize() const noexcept { return size; }

    // One step with input x and modulation m in [-1, 1], using currentFeedback.
    float processSample (float x, float modulation) noexcept
    {
        float q = static_cast<float> ((static_cast<double> (modulation) + 1.0) * spanF);
        // Keep the read inside the buffer even for an out-of-range or NaN m.
        if (! (q >= 0.0f))
            q = 0.0f;
        else if (q > 2.0f * spanF)
            q = 2.0f * spanF;
        const float whole = std::floor (q);
        const float frac = q - whole;
        const std::int32_t k = static_cast<std::int32_t> (whole);

        std::int32_t i0 = readIndex - k;
        if (i0 < 0)
            i0 += size;
        std::int32_t i1 = i0 - 1;
        if (i1 < 0)
            i1 += size;

        const float oneMinusFrac = static_cast<float> (1.0 - static_cast<double> (frac));
        float y = oneMinusFrac * (buffer[i0] - interpState) + buffer[i1];
        if (needsFlush (y))
            y = 0.0f;
        interpState = y;
        if (++readIndex >= size)
            readIndex = 0;

        buffer[writeIndex] = y * currentFeedback + x;
        const float out = interpState - buffer[writeIndex] * currentFeedback;
        if (++writeIndex >= size)
            writeIndex = 0;
        return out;
    }

    float feedback = 0.0f;
    float currentFeedback = 0.0f;
    float* buffer = nullptr;
    float interpState = 0.0f;
    float spanF = 0.0f;
    std::int32_t size = 0;
    std::int32_t readIndex = 0;
    std::int32_t writeIndex = 0;
    std::int32_t span = 0;
};

} // namespace fv3
