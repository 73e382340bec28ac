#include "reverb_core/allpassm_f.h"

#include <algorithm>

namespace fv3
{

namespace
{
// The buffer length for nominal length n and the span clamped to [0, n].
std::int64_t totalLength (std::int32_t n, std::int32_t span)
{
    return static_cast<std::int64_t> (n) + std::clamp (span, std::int32_t { 0 }, n);
}
} // namespace

allpassm_f::~allpassm_f()
{
    delete[] buffer;
}

void allpassm_f::reserve (std::int32_t n, std::int32_t requestedSpan)
{
    if (n > 0 && totalLength (n, requestedSpan) > capacity)
        growStorage (buffer, size, capacity, totalLength (n, requestedSpan), "allpassm");
}

void allpassm_f::setsize (std::int32_t n, std::int32_t requestedSpan)
{
    if (n <= 0)
        return;

    const std::int64_t total = totalLength (n, requestedSpan);
    if (total > capacity)
        growStorage (buffer, size, capacity, total, "allpassm");

    const std::int32_t s = std::clamp (requestedSpan, std::int32_t { 0 }, n);
    size = static_cast<std::int32_t> (total);
    std::fill (buffer, buffer + size, 0.0f);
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
