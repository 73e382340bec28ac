#include "reverb_core/allpass_f.h"

#include <algorithm>

namespace fv3
{

allpass_f::~allpass_f()
{
    delete[] buffer;
}

void allpass_f::reserve (std::int32_t n)
{
    if (n > capacity)
        growStorage (buffer, size, capacity, n, "allpass");
}

void allpass_f::setsize (std::int32_t n)
{
    if (n <= 0)
        return;
    if (n > capacity)
        growStorage (buffer, size, capacity, n, "allpass");

    // Drain the old content through the section itself, in place: the drain
    // visits each position once, and the output for silence replaces it.
    Cursor drain (*this);
    for (std::int32_t visited = 0; visited < size; ++visited)
    {
        const std::int32_t position = drain.index;
        buffer[position] = drain.step (0.0f);
    }

    // The newest min (size, n) outputs, oldest first, end the new length.
    const std::int32_t kept = std::min (size, n);
    resliceRing (buffer, size, index, n, size - kept, kept);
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
