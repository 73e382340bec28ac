#pragma once

#include <new>

// Makes one upcoming heap allocation on the current thread fail, so allocation-failure paths can
// be exercised. Works through the program's replaced allocator (HeapHooks.cpp).
namespace test_support
{

class ScopedAllocationFailure
{
public:
    // The allocation after `allocationsToSkip` successful ones throws
    // std::bad_alloc (or returns null for the nothrow forms).
    explicit ScopedAllocationFailure (int allocationsToSkip);
    ~ScopedAllocationFailure();

    ScopedAllocationFailure (const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator= (const ScopedAllocationFailure&) = delete;

    // True once the armed allocation has failed.
    bool fired() const;
};

// True when `action` runs without asking for heap memory: any request fails
// while it runs (and the failure it raises ends the action).
template <typename Action>
bool allocatesNothing (Action&& action)
{
    ScopedAllocationFailure failure (0);
    try
    {
        action();
    }
    catch (const std::bad_alloc&)
    {
    }
    return ! failure.fired();
}

} // namespace test_support
