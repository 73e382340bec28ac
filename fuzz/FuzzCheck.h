#pragma once

#include <stdexcept>

// A promise the plug-in broke for one input. Under libFuzzer the uncaught exception ends the run
// like a crash, so the input is kept; the corpus replay test reports it as a failure.
struct BrokenPromise : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

inline void require (bool promiseKept, const char* promise)
{
    if (! promiseKept)
        throw BrokenPromise (promise);
}
