#pragma once

// Counts the heap allocations the current thread makes while a counter is alive. The test programs
// that link this replace the global operator new (and, in builds without a sanitizer, malloc and
// its relatives, which JUCE's buffers use), so each such program has its own executable.
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    long count() const noexcept;

    // False in sanitizer builds, where the sanitizer owns malloc and only operator new is counted.
    static bool countsMalloc() noexcept;
};
