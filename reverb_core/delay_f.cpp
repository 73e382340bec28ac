#include "reverb_core/delay_f.h"

#include "reverb_core/core_utils.h"

#include <algorithm>

namespace fv3
{

delay_f::~delay_f()
{
    delete[] buffer;
}

void delay_f::reserve (std::int32_t n)
{
    if (n > capacity)
        growStorage (buffer, size, capacity, n, "delay");
}

void delay_f::setsize (std::int32_t n)
{
    if (n < 0)
        return;
    if (n > capacity)
        growStorage (buffer, size, capacity, n, "delay");

    // Keep the newest min (size, n) samples, oldest first, at the end of the
    // new length: each still leaves n steps after it entered when growing.
    const std::int32_t kept = std::min (size, n);
    resliceRing (buffer, size, index, n, size - kept, kept);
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
