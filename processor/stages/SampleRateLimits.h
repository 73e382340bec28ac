#pragma once

#include <cmath>

// Rules every wet-path stage applies to the rate it is prepared with and to
// the frequencies it builds filter coefficients for.
namespace SampleRateLimits
{
// A rate that is not finite and positive would give NaN coefficients; stages
// keep their previous rate instead.
inline bool isUsable (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0;
}

// Second-order designs put their poles on the unit circle at Nyquist, and
// float coefficients leave them on or outside it just below. Above twice a
// stage's highest design frequency, frequencies are built as asked up to
// 0.49 x rate (poles at radius 0.96 at most there; from 44.1 kHz up that is
// every frequency up to 20 kHz). A rate too low for the design frequencies
// keeps them at 0.45 x rate (a 20 kHz cutoff at 32 kHz would otherwise blow up).
inline float limitCoefficientFrequency (float hz, float highestDesignHz, float sampleRate) noexcept
{
    const auto nyquistShare = sampleRate > 2.0f * highestDesignHz ? 0.49f : 0.45f;
    const auto highest = nyquistShare * sampleRate;
    return hz > highest ? highest : hz;
}
} // namespace SampleRateLimits
