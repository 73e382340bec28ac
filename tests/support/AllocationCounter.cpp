/*
 * Counts heap allocations made on the current thread while at least one AllocationCounter is
 * alive, by replacing the global operator new and delete and, outside sanitizer builds, the C
 * allocation entry points. Each allocation path ends in noteAllocation, which bumps a per-thread
 * tally only while counters are active. The outermost counter resets the tally, nested counters
 * share it, and count() reads it. Releases are never counted.
 */
#include "AllocationCounter.h"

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
 // Defaulting to 0 keeps the plain `if` and `#if` tests below valid when no sanitizer is detected.
 #define ORVANE_SANITIZED_BUILD 0
#endif

namespace
{
// Plain thread_local integers: touching them allocates nothing, so they are safe inside the allocator.
thread_local int activeCounters = 0;
// Reset only by the outermost counter, so a nested counter also sees allocations made before it
// was created.
thread_local long allocations = 0;

void noteAllocation() noexcept
{
    // Allocations made while no counter is alive on this thread are ignored.
    if (activeCounters > 0)
        ++allocations;
}

void* allocateOrNull (std::size_t bytes) noexcept
{
    // Where malloc itself is replaced it does the counting, so a new is counted once.
    if (ORVANE_SANITIZED_BUILD)
        noteAllocation();
    // A zero-byte request becomes one byte, so a successful new never yields null.
    return std::malloc (bytes == 0 ? 1 : bytes);
}

void* allocateOrThrow (std::size_t bytes)
{
    if (auto* block = allocateOrNull (bytes))
        return block;
    // The throwing forms must signal failure by exception, never by returning null.
    throw std::bad_alloc();
}

void* allocateAlignedOrNull (std::size_t bytes, std::align_val_t alignment) noexcept
{
    if (ORVANE_SANITIZED_BUILD)
        noteAllocation();
    auto align = static_cast<std::size_t> (alignment);
    // posix_memalign rejects alignments below pointer size, so a request for 4 is raised to 8 on a
    // 64-bit target.
    if (align < sizeof (void*))
        align = sizeof (void*);
    void* block = nullptr;
    // Outside sanitizer builds this reaches the replacement posix_memalign below, which does the
    // counting; any nonzero error code becomes null.
    return posix_memalign (&block, align, bytes == 0 ? 1 : bytes) == 0 ? block : nullptr;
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
    // Example: an outer counter starts at 0, three allocations follow, then an inner counter
    // leaves the tally at 3.
    if (activeCounters++ == 0)
        allocations = 0;
}

AllocationCounter::~AllocationCounter()
{
    // The tally is left as is; counting stops once the last counter on the thread is gone.
    --activeCounters;
}

long AllocationCounter::count() const noexcept
{
    return allocations;
}

bool AllocationCounter::countsMalloc() noexcept
{
    // True only when the C allocator replacements below are compiled in.
    return ! ORVANE_SANITIZED_BUILD;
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
// Every allocation path above yields memory from the C allocator, so free releases all of them.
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
// JUCE's buffers allocate with malloc, so the C allocator is counted too: these forward to glibc's
// own entry points, which stay in charge of the memory.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t bytes) noexcept
{
    noteAllocation();
    return __libc_malloc (bytes);
}

void* calloc (std::size_t count, std::size_t bytes) noexcept
{
    noteAllocation();
    return __libc_calloc (count, bytes);
}

void* realloc (void* block, std::size_t bytes) noexcept
{
    // Counted on every call, including ones that shrink a block in place.
    noteAllocation();
    return __libc_realloc (block, bytes);
}

void* memalign (std::size_t alignment, std::size_t bytes) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, bytes);
}

void* aligned_alloc (std::size_t alignment, std::size_t bytes) noexcept
{
    noteAllocation();
    // aligned_alloc is served by the same glibc entry point as memalign.
    return __libc_memalign (alignment, bytes);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t bytes) noexcept
{
    // Invalid alignments are rejected before counting, so they are never tallied; 24 fails because
    // 24 & 23 is 16.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    noteAllocation();
    auto* block = __libc_memalign (alignment, bytes);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}
}
#endif
