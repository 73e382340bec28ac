// The one replacement of the global allocator that tests and benchmarks share. Every program that
// uses AllocationCounter, ScopedAllocationFailure or HeapCounter links this file, and with it every
// form of operator new and delete and, in builds without a sanitizer (which owns malloc there), malloc
// and its relatives, which JUCE's buffers use. Each allocation is noted once, where it is made.

#include "AllocationCounter.h"
#include "AllocationFailure.h"
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ORVANE_SANITIZED_BUILD 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define ORVANE_SANITIZED_BUILD 1
 #endif
#endif

#ifndef ORVANE_SANITIZED_BUILD
 #define ORVANE_SANITIZED_BUILD 0
#endif

namespace
{
// Plain thread_local data: touching it allocates nothing, so it is safe inside the allocator.
thread_local int activeCounters = 0;
thread_local long countedAllocations = 0;
thread_local HeapCounter::ThreadTotals threadTotals;
thread_local int allocationsBeforeFailure = -1; // negative: disarmed
thread_local bool failureFired = false;

std::atomic<std::int64_t> liveBytes { 0 };
std::atomic<std::int64_t> peakLiveBytes { 0 };

void raisePeak (std::int64_t live) noexcept
{
    auto peak = peakLiveBytes.load (std::memory_order_relaxed);
    while (live > peak && ! peakLiveBytes.compare_exchange_weak (peak, live, std::memory_order_relaxed))
    {
    }
}

// False when an armed failure is due: the allocation must then fail.
bool mayAllocate() noexcept
{
    if (allocationsBeforeFailure < 0 || allocationsBeforeFailure-- > 0)
        return true;
    allocationsBeforeFailure = -1;
    failureFired = true;
    return false;
}

void noteAllocation (std::size_t bytes) noexcept
{
    ++threadTotals.allocations;
    threadTotals.bytes += static_cast<std::int64_t> (bytes);
    if (activeCounters > 0)
        ++countedAllocations;
}

// Where malloc is replaced it notes each allocation itself, so operator new only hands over.
void* allocateOrNull (std::size_t bytes) noexcept
{
    if (ORVANE_SANITIZED_BUILD)
    {
        if (! mayAllocate())
            return nullptr;
        noteAllocation (bytes);
    }
    return std::malloc (bytes == 0 ? 1 : bytes);
}

void* allocateOrThrow (std::size_t bytes)
{
    if (auto* block = allocateOrNull (bytes))
        return block;
    throw std::bad_alloc();
}

void* allocateAlignedOrNull (std::size_t bytes, std::align_val_t alignment) noexcept
{
    if (ORVANE_SANITIZED_BUILD)
    {
        if (! mayAllocate())
            return nullptr;
        noteAllocation (bytes);
    }
    auto align = static_cast<std::size_t> (alignment);
    if (align < sizeof (void*))
        align = sizeof (void*);
    void* block = nullptr;
    return posix_memalign (&block, align, bytes == 0 ? 1 : bytes) == 0 ? block : nullptr;
}

// What the C allocator's replacements hand back, noted.
[[maybe_unused]] void* noted (void* block, std::size_t requested) noexcept
{
    if (block != nullptr)
    {
        const auto bytes = static_cast<std::int64_t> (malloc_usable_size (block));
        raisePeak (liveBytes.fetch_add (bytes, std::memory_order_relaxed) + bytes);
        noteAllocation (requested);
    }
    return block;
}

void* allocateAlignedOrThrow (std::size_t bytes, std::align_val_t alignment)
{
    if (auto* block = allocateAlignedOrNull (bytes, alignment))
        return block;
    throw std::bad_alloc();
}
} // namespace

AllocationCounter::AllocationCounter() noexcept
{
    if (activeCounters++ == 0)
        countedAllocations = 0;
}

AllocationCounter::~AllocationCounter()
{
    --activeCounters;
}

long AllocationCounter::count() const noexcept
{
    return countedAllocations;
}

bool AllocationCounter::countsMalloc() noexcept
{
    return ! ORVANE_SANITIZED_BUILD;
}

namespace test_support
{
ScopedAllocationFailure::ScopedAllocationFailure (int allocationsToSkip)
{
    failureFired = false;
    allocationsBeforeFailure = allocationsToSkip;
}

ScopedAllocationFailure::~ScopedAllocationFailure()
{
    allocationsBeforeFailure = -1;
}

bool ScopedAllocationFailure::fired() const
{
    return failureFired;
}
} // namespace test_support

std::int64_t HeapCounter::liveBytes() noexcept
{
    return ::liveBytes.load();
}

std::int64_t HeapCounter::peakLiveBytes() noexcept
{
    return ::peakLiveBytes.load();
}

void HeapCounter::restartPeak() noexcept
{
    ::peakLiveBytes.store (::liveBytes.load());
}

HeapCounter::ThreadTotals HeapCounter::threadTotals() noexcept
{
    return ::threadTotals;
}

// Every form is replaced together, allocation and release alike, so memory never crosses between
// this allocator and another.
void* operator new (std::size_t bytes) { return allocateOrThrow (bytes); }
void* operator new[] (std::size_t bytes) { return allocateOrThrow (bytes); }
void* operator new (std::size_t bytes, const std::nothrow_t&) noexcept { return allocateOrNull (bytes); }
void* operator new[] (std::size_t bytes, const std::nothrow_t&) noexcept { return allocateOrNull (bytes); }
void* operator new (std::size_t bytes, std::align_val_t alignment) { return allocateAlignedOrThrow (bytes, alignment); }
void* operator new[] (std::size_t bytes, std::align_val_t alignment) { return allocateAlignedOrThrow (bytes, alignment); }
void* operator new (std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAlignedOrNull (bytes, alignment); }
void* operator new[] (std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAlignedOrNull (bytes, alignment); }
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, std::size_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept { std::free (block); }
void operator delete (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, std::size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free (block); }

#if ! ORVANE_SANITIZED_BUILD
// The C allocator: each entry notes, then hands over to glibc's own, which stays in charge of the
// memory; the live total follows the blocks' usable sizes.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t bytes) noexcept
{
    return mayAllocate() ? noted (__libc_malloc (bytes), bytes) : nullptr;
}

void* calloc (std::size_t count, std::size_t bytes) noexcept
{
    return mayAllocate() ? noted (__libc_calloc (count, bytes), count * bytes) : nullptr;
}

void* realloc (void* block, std::size_t bytes) noexcept
{
    if (! mayAllocate())
        return nullptr;

    const auto oldBytes = static_cast<std::int64_t> (malloc_usable_size (block));
    void* moved = __libc_realloc (block, bytes);

    // A failed resize keeps the old block; a resize to 0 frees it.
    if (moved != nullptr || bytes == 0)
        liveBytes.fetch_sub (oldBytes, std::memory_order_relaxed);

    return noted (moved, bytes);
}

void* memalign (std::size_t alignment, std::size_t bytes) noexcept
{
    return mayAllocate() ? noted (__libc_memalign (alignment, bytes), bytes) : nullptr;
}

void* aligned_alloc (std::size_t alignment, std::size_t bytes) noexcept
{
    return memalign (alignment, bytes);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t bytes) noexcept
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    auto* block = memalign (alignment, bytes);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

void free (void* block) noexcept
{
    if (block != nullptr)
        liveBytes.fetch_sub (static_cast<std::int64_t> (malloc_usable_size (block)), std::memory_order_relaxed);
    __libc_free (block);
}
}
#endif
