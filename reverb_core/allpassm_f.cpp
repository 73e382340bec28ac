#include "reverb_core/allpassm_f.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

namespace fv3
{

allpassm_f::~allpassm_f()
{
    if (buffer != nullptr && size != 0)
        delete[] buffer;
}

void allpassm_f::setsize (std::int32_t n, std::int32_t requestedSpan)
{
    if (n <= 0)
        return;

    const std::int32_t s = std::clamp (requestedSpan, std::int32_t { 0 }, n);
    const std::int64_t total = static_cast<std::int64_t> (n) + s;

    float* fresh = nullptr;
    try
    {
        if (total > std::numeric_limits<std::int32_t>::max())
            throw std::bad_alloc();
        fresh = new float[static_cast<std::size_t> (total)]();
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf (stderr, "allpassm::setsize(%ld) bad_alloc\n", static_cast<long> (total));
        throw;
    }

    if (buffer != nullptr && size != 0)
        delete[] buffer;

    buffer = fresh;
    size = static_cast<std::int32_t> (total);
    span = s;
    spanF = static_cast<float> (s);
    // At span = n the lead of 2 x span equals the buffer length: wrap it.
    readIndex = (2 * s) % size;
    writeIndex = 0;
    interpState = 0.0f;
}

void allpassm_f::zeroBuffer()
{
    if (buffer == nullptr || size == 0)
        return;
    std::fill (buffer, buffer + size, 0.0f);
    writeIndex = 0;
    interpState = 0.0f;
    readIndex = (2 * span) % size;
    currentFeedback = feedback;
}

} // namespace fv3
