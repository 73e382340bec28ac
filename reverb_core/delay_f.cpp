#include "reverb_core/delay_f.h"

#include "reverb_core/core_utils.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace fv3
{

delay_f::~delay_f()
{
    delete[] buffer;
}

void delay_f::reserve (std::int32_t n)
{
    if (n > capacity)
        growStorage (n, "reserve");
}

void delay_f::setsize (std::int32_t n)
{
    if (n < 0)
        return;
    if (n > capacity)
        growStorage (n, "setsize");

    // Keep the newest min (size, n) samples, oldest first, at the end of the
    // new length: each still leaves n steps after it entered when growing.
    const std::int32_t kept = std::min (size, n);
    resliceRing (buffer, size, index, n, size - kept, kept);
    size = n;
    index = 0;
}

void delay_f::growStorage (std::int32_t n, const char* operation)
{
    float* fresh;
    try
    {
        fresh = new float[static_cast<std::size_t> (n)]();
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf (stderr, "delay::%s(%ld) bad_alloc\n", operation, static_cast<long> (n));
        throw;
    }

    std::copy (buffer, buffer + size, fresh);
    delete[] buffer;
    buffer = fresh;
    capacity = n;
}

void delay_f::zeroBuffer()
{
    if (buffer == nullptr)
        return;
    std::fill (buffer, buffer + size, 0.0f);
    index = 0;
}

} // namespace fv3
