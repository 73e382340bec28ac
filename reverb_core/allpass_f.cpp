#include "reverb_core/allpass_f.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace fv3
{

allpass_f::~allpass_f()
{
    if (buffer != nullptr && size != 0)
        delete[] buffer;
}

void allpass_f::setsize (std::int32_t n)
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
        std::fprintf (stderr, "allpass::setsize(%ld) bad_alloc\n", static_cast<long> (n));
        throw;
    }

    // Drain the old content through the section itself: the newest
    // min (size, n) outputs for silence land at the end of the new buffer.
    if (size > 0)
    {
        const std::int32_t kept = std::min (size, n);
        for (std::int32_t skipped = size - kept; skipped > 0; --skipped)
            processSample (0.0f);
        for (std::int32_t i = 0; i < kept; ++i)
            fresh[n - kept + i] = processSample (0.0f);
        delete[] buffer;
    }

    buffer = fresh;
    size = n;
    index = 0;
}

void allpass_f::zeroBuffer()
{
    if (buffer == nullptr || size == 0)
        return;
    std::fill (buffer, buffer + size, 0.0f);
    index = 0;
}

} // namespace fv3
