/*
 * Out-of-line members of delayline_f: the sampling rate and prime-length switch feed msToLength,
 * while reserve and setsize share capacity through growStorage and re-lay the ring in place with
 * resliceRing.
 */
#include "reverb_core/delayline_f.h"

#include "reverb_core/core_utils.h"

#include <algorithm>
#include <cmath>

namespace fv3
{

delayline_f::~delayline_f()
{
    releaseBuffer();
}

void delayline_f::setSamplingRate (float fs)
{
    samplingRate = fs;
}

float delayline_f::getSamplingRate() const
{
    return samplingRate;
}

void delayline_f::zeroBuffer()
{
    if (buffer != nullptr && size != 0)
        std::fill (buffer, buffer + size, 0.0f);
}

void delayline_f::setPrimeLengths (bool enable)
{
    primeLengths = enable;
}

bool delayline_f::getPrimeLengths() const
{
    return primeLengths;
}

std::int32_t delayline_f::msToLength (float ms) const
{
    const float msAtRate = std::isfinite (ms) ? ms * samplingRate : 0.0f;
    // For example, 10 ms at 48000 Hz gives 480000 * 0.001 = 480 samples, raised to 487 when prime
    // lengths are on.
    const std::int32_t n = saturatingTruncate (static_cast<double> (msAtRate) * 0.001);
    return primeLengths ? nextPrimeLength (n) : n;
}

void delayline_f::reserve (std::int32_t n)
{
    if (n > capacity)
        growStorage (buffer, size, capacity, n, "delayline");
}

void delayline_f::setsize (std::int32_t n)
{
    // Unlike delay_f, zero is refused too, so setsize never empties a line that has samples.
    if (n <= 0)
        return;
    if (n > capacity)
        growStorage (buffer, size, capacity, n, "delayline");

    // Newest first: growing puts the old content behind n - size new zeros,
    // shrinking keeps the newest n samples.
    const std::int32_t kept = std::min (size, n);
    resliceRing (buffer, size, index, n, 0, kept);
    size = n;
    index = 0;
}

void delayline_f::releaseBuffer()
{
    delete[] buffer;
    buffer = nullptr;
    // Zeroing capacity makes the next reserve or setsize allocate anew.
    size = index = capacity = 0;
}

} // namespace fv3
