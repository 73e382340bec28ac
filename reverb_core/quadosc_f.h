#pragma once

#include "reverb_core/core_utils.h"

#include <cmath>
#include <cstdint>

namespace fv3
{

// Sine LFO that advances by rotating the unit vector (x, y); its output is y.
// Rotation keeps the cost to four multiplications per sample, and a periodic
// renormalisation stops rounding from slowly changing the amplitude.
struct quadosc_f
{
    // Frequency in cycles per sample; 0 holds the oscillator still. The phase
    // is kept, so the frequency can change per block without a jump.
    void setStep (float cyclesPerSample);

    // Back to phase 0 (y = 0, rising) with a fresh renormalisation count.
    void resetPhase() noexcept
    {
        x = 1.0f;
        y = 0.0f;
        renormCounter = 0;
    }

    // Returns the value before this sample's rotation, limited to [-1, 1].
    float nextSample() noexcept
    {
        const float out = y;
        const float nx = cosStep * x - sinStep * y;
        const float ny = x * sinStep + cosStep * y;
        x = flush (nx);
        y = flush (ny);
        // Compared before counting up: the first renormalisation falls on
        // sample renormLimit + 2.
        if (renormCounter++ > renormLimit)
        {
            renormCounter = 0;
            const float r = flush (std::sqrt (x * x + y * y));
            x = x / r;
            y = y / r;
        }
        return out < -1.0f ? -1.0f : (out > 1.0f ? 1.0f : out);
    }

    float step = 0.0f;
    float x = 1.0f;
    float y = 0.0f;
    float cosStep = 1.0f;
    float sinStep = 0.0f;
    std::int32_t renormLimit = 10000;
    std::int32_t renormCounter = 0;
};

} // namespace fv3
