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

// Second-order designs turn unstable at or above Nyquist. A stage whose rate
// is too low for its design frequencies keeps them this far below it (a 20 kHz
// cutoff at 32 kHz would otherwise blow up); at rates that hold them, stages
// build their frequencies as asked.
inline float limitCoefficientFrequency (float hz, float sampleRate) noexcept
{
    const auto highest = 0.45f * sampleRate;
    return hz > highest ? highest : hz;
}
} // namespace SampleRateLimits
