#include "reverb_core/delayline_f.h"

#include "reverb_core/core_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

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
    const std::int32_t n = saturatingTruncate (static_cast<double> (msAtRate) * 0.001);
    return primeLengths ? nextPrimeLength (n) : n;
}

void delayline_f::setsize (std::int32_t n)
{
    if (n <= 0)
        return;

    float* fresh;
    try
    {
        fresh = new float[static_cast<std::size_t> (n)]();
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf (stderr, "delayline::setsize(%ld) bad_alloc\n", static_cast<long> (n));
        throw;
    }

    const std::int32_t kept = std::min (size, n);
    const std::int32_t offset = size <= n ? n - size : 0;
    for (std::int32_t i = 0; i < kept; ++i)
        fresh[offset + i] = readTap (i);

    releaseBuffer();
    buffer = fresh;
    size = n;
    index = 0;
}

void delayline_f::releaseBuffer()
{
    if (buffer != nullptr && size != 0)
        delete[] buffer;
    buffer = nullptr;
    size = index = 0;
}

} // namespace fv3
