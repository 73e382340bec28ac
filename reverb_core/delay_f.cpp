#include "reverb_core/delay_f.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace fv3
{

delay_f::~delay_f()
{
    delete[] buffer;
}

void delay_f::setsize (std::int32_t n)
{
    if (n < 0)
        return;
    if (n == 0)
    {
        delete[] buffer;
        buffer = nullptr;
        size = index = 0;
        return;
    }

    float* fresh;
    try
    {
        fresh = new float[static_cast<std::size_t> (n)]();
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf (stderr, "delay::setsize(%ld) bad_alloc\n", static_cast<long> (n));
        throw;
    }

    // Keep the newest min (size, n) samples, oldest first, at the end of the
    // new buffer: each still leaves n steps after it entered when growing.
    const std::int32_t kept = std::min (size, n);
    const std::int64_t firstKept = static_cast<std::int64_t> (index) + (size - kept);
    for (std::int32_t k = 0; k < kept; ++k)
        fresh[n - kept + k] = buffer[(firstKept + k) % size];

    delete[] buffer;
    buffer = fresh;
    size = n;
    index = 0;
}

void delay_f::zeroBuffer()
{
    if (buffer == nullptr)
        return;
    std::fill (buffer, buffer + size, 0.0f);
    index = 0;
}

} // namespace fv3
