#pragma once

#include <cstddef>
#include <cstdint>

// Counts the C heap of the whole program through its replaced allocator (HeapHooks.cpp). JUCE's
// buffers come from malloc, not operator new, so the count sits on malloc and its kin (operator new
// reaches them too); builds with a sanitizer, which owns malloc, see no live bytes.
class HeapCounter
{
public:
    // Bytes held right now by every thread, as the allocator sized the blocks.
    static std::int64_t liveBytes() noexcept;

    // The most bytes held at once since the last restartPeak, which starts it at the bytes held then.
    static std::int64_t peakLiveBytes() noexcept;
    static void restartPeak() noexcept;

    // Allocations and bytes asked for by the calling thread since it started.
    struct ThreadTotals
    {
        std::int64_t allocations = 0;
        std::int64_t bytes = 0;
    };

    static ThreadTotals threadTotals() noexcept;
};
