/*
 * Replaces the global allocation operators so that a test can make one chosen allocation on its
 * own thread fail. ScopedAllocationFailure arms a per-thread countdown that every new form
 * consults. The failing allocation returns nullptr or throws std::bad_alloc, depending on the
 * form, and fired() then reports it.
 */
#include "allocation_failure.h"

#include <cstdlib>
#include <new>

namespace
{

// Allocations left before the failing one; negative = disarmed.
thread_local int allocationsBeforeFailure = -1;
thread_local bool failureFired = false;

// Armed with N, this lets N allocations pass and fails the next. With N = 2 the counter goes 2, 1,
// 0, and the third call fails and leaves it at -1, so each arming yields at most one failure.
bool shouldFail()
{
    if (allocationsBeforeFailure < 0)
        return false;
    if (allocationsBeforeFailure-- > 0)
        return false;
    failureFired = true;
    return true;
}

void* allocateOrNull (std::size_t bytes) noexcept
{
    if (shouldFail())
        return nullptr;
    // A zero-byte request still gets a non-null block, because a null from malloc would read as a
    // failure.
    return std::malloc (bytes == 0 ? 1 : bytes);
}

void* allocateOrThrow (std::size_t bytes)
{
    if (void* block = allocateOrNull (bytes))
        return block;
    throw std::bad_alloc();
}

} // namespace

namespace test_support
{

ScopedAllocationFailure::ScopedAllocationFailure (int allocationsToSkip)
{
    // Clearing the flag first keeps a failure from an earlier scope out of fired().
    failureFired = false;
    allocationsBeforeFailure = allocationsToSkip;
}

ScopedAllocationFailure::~ScopedAllocationFailure()
{
    // Disarming stops an unspent countdown from failing allocations made after the scope ends.
    allocationsBeforeFailure = -1;
}

bool ScopedAllocationFailure::fired() const
{
    return failureFired;
}

} // namespace test_support

// Every plain form is replaced together (allocation and release alike), so
// memory never crosses between this allocator and a sanitizer's own.
void* operator new (std::size_t bytes) { return allocateOrThrow (bytes); }
void* operator new[] (std::size_t bytes) { return allocateOrThrow (bytes); }
void* operator new (std::size_t bytes, const std::nothrow_t&) noexcept { return allocateOrNull (bytes); }
void* operator new[] (std::size_t bytes, const std::nothrow_t&) noexcept { return allocateOrNull (bytes); }
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, std::size_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept { std::free (block); }
void operator delete (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept { std::free (block); }
