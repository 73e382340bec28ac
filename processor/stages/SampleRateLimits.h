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

// Second-order designs turn unstable at or above Nyquist; this keeps a margin
// below it at low rates (a 20 kHz cutoff at 32 kHz would otherwise blow up).
inline float limitCoefficientFrequency (float hz, float sampleRate) noexcept
{
    const auto highest = 0.45f * sampleRate;
    return hz > highest ? highest : hz;
}
} // namespace SampleRateLimits
