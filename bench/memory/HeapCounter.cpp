/*
 * Counts heap use by defining malloc, calloc, realloc, the aligned allocators and free, each
 * forwarding to the glibc entry point and then adjusting two tallies. A process-wide atomic tracks
 * the bytes held now, taken as each block's usable size so a free subtracts exactly what its
 * allocation added. A per-thread record counts allocations and requested bytes, which a caller
 * reads before and after some work and subtracts.
 */
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

// glibc's own entry points: the replacements below count, then hand over.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

namespace
{
// Counts usable sizes, not requested ones: if malloc (20) returns a block whose usable size is 24,
// this rises by 24 while the thread's bytes rise by 20.
std::atomic<std::int64_t> live { 0 };

// Plain data only: reading it must never allocate.
thread_local HeapCounter::ThreadTotals thisThread;

void* counted (void* block, std::size_t requested) noexcept
{
    if (block != nullptr)
    {
        live.fetch_add ((std::int64_t) malloc_usable_size (block), std::memory_order_relaxed);
        ++thisThread.allocations;
        thisThread.bytes += (std::int64_t) requested;
    }
    return block;
}

void uncount (void* block) noexcept
{
    if (block != nullptr)
        live.fetch_sub ((std::int64_t) malloc_usable_size (block), std::memory_order_relaxed);
}
} // namespace

std::int64_t HeapCounter::liveBytes() noexcept
{
    return live.load();
}

HeapCounter::ThreadTotals HeapCounter::threadTotals() noexcept
{
    return thisThread;
}

extern "C"
{
void* malloc (std::size_t size)
{
    return counted (__libc_malloc (size), size);
}

void* calloc (std::size_t count, std::size_t size)
{
    return counted (__libc_calloc (count, size), count * size);
}

void* realloc (void* block, std::size_t size)
{
    // Read before the call, because after a successful move the old block is gone.
    const auto oldBytes = (std::int64_t) malloc_usable_size (block);
    void* moved = __libc_realloc (block, size);

    // A failed resize keeps the old block; a resize to 0 frees it.
    if (moved != nullptr || size == 0)
        live.fetch_sub (oldBytes, std::memory_order_relaxed);

    return counted (moved, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    return counted (__libc_memalign (alignment, size), size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    // Routed through memalign so the block is counted exactly once.
    return memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    void* block = memalign (alignment, size);

    if (block == nullptr)
        return ENOMEM;

    *result = block;
    return 0;
}

void free (void* block)
{
    uncount (block);
    __libc_free (block);
}
}
