#pragma once

#include "reverb_core/core_utils.h"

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
    // Where a modulation m in [-1, 1] makes the step read: `whole` samples
    // behind the read position and the one before it, the nearer weighted by
    // `weight` (1 - the fraction). It depends on the modulation alone, so a
    // caller may work out a whole run of reads ahead.
    struct Read
    {
        std::int32_t whole;
        float weight;
    };

    static Read readFor (float modulation, float spanF) noexcept
    {
        const float q = static_cast<float> ((static_cast<double> (modulation) + 1.0) * spanF);
        // Keep the read inside the buffer even for an out-of-range or NaN m.
        const float top = 2.0f * spanF;
        const float floored = q >= 0.0f ? q : 0.0f;
        const float delay = floored > top ? top : floored;
        // delay >= 0, so truncation is the floor; 1 - frac is exact in double,
        // so the single-precision subtraction rounds it just once.
        const auto whole = static_cast<std::int32_t> (delay);
        return { whole, 1.0f - (delay - static_cast<float> (whole)) };
    }

    // The all-pass's state and positions held in locals for a run of samples,
    // with the one per-sample step (processSample below, the plate tank's
    // loop); storeTo writes them back.
    struct Cursor
    {
        explicit Cursor (const allpassm_f& a) noexcept
            : buffer (a.buffer), interpState (a.interpState), size (a.size), readIndex (a.readIndex), writeIndex (a.writeIndex)
        {
        }

        // One step with input x, the read `at`, and the all-pass coefficient.
        float step (float x, Read at, float coefficient) noexcept
        {
            std::int32_t i0 = readIndex - at.whole;
            if (i0 < 0)
                i0 += size;
            std::int32_t i1 = i0 - 1;
            if (i1 < 0)
                i1 += size;

            interpState = flush (at.weight * (buffer[i0] - interpState) + buffer[i1]);
            if (++readIndex >= size)
                readIndex = 0;

            const float stored = interpState * coefficient + x;
            buffer[writeIndex] = stored;
            if (++writeIndex >= size)
                writeIndex = 0;
            return interpState - stored * coefficient;
        }

        void storeTo (allpassm_f& a) const noexcept
        {
            a.interpState = interpState;
            a.readIndex = readIndex;
            a.writeIndex = writeIndex;
        }

        float* const buffer;
        float interpState;
        const std::int32_t size;
        std::int32_t readIndex;
        std::int32_t writeIndex;
    };

    allpassm_f() = default;
    ~allpassm_f();

    allpassm_f (const allpassm_f&) = delete;
    allpassm_f& operator= (const allpassm_f&) = delete;

    void setFeedback (float g) noexcept { feedback = currentFeedback = g; }

    // Makes room for setsize (n, span), so that it and every smaller size
    // later allocate nothing; the all-pass itself does not change. On
    // allocation failure prints one line to stderr, keeps everything and
    // rethrows std::bad_alloc.
    void reserve (std::int32_t n, std::int32_t span);

    // Zeroed buffer of n + span samples, span clamped to [0, n]; the old
    // content is dropped. n <= 0 changes nothing. Allocates only beyond the
    // room it has; on allocation failure prints one line to stderr, keeps
    // everything and rethrows std::bad_alloc.
    void setsize (std::int32_t n, std::int32_t span);

    // Clears the buffer and the interpolation, restarts both positions and
    // puts currentFeedback back to feedback.
    void zeroBuffer();

    std::int32_t getSize() const noexcept { return size; }

    // One step with input x and modulation m in [-1, 1], using currentFeedback.
    float processSample (float x, float modulation) noexcept
    {
        Cursor cursor (*this);
        const float y = cursor.step (x, readFor (modulation, spanF), currentFeedback);
        cursor.storeTo (*this);
        return y;
    }

    float feedback = 0.0f;
    float currentFeedback = 0.0f;
    // The all-pass's buffer is the first `size` samples of `capacity`.
    float* buffer = nullptr;
    float interpState = 0.0f;
    float spanF = 0.0f;
    std::int32_t size = 0;
    std::int32_t readIndex = 0;
    std::int32_t writeIndex = 0;
    std::int32_t span = 0;
    std::int32_t capacity = 0;
};

} // namespace fv3
