/*
 * Small numeric and memory helpers for the reverb core: a prime search, decibel conversions,
 * 32-byte aligned allocation with its release, and the buffer growth and ring reslicing that the
 * all-pass sections use when they are reserved or resized.
 */
#include "reverb_core/core_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace fv3
{

bool checkPrime (std::int32_t n)
{
    if (n == 2)
        return true;
    if (n % 2 == 0)
        return false;
    // 64-bit square so the bound neither overflows nor needs sqrt of a negative.
    const std::int64_t value = n;
    for (std::int64_t d = 3; d * d <= value; d += 2)
        if (value % d == 0)
            return false;
    return true;
}

// Returns n itself when it already passes checkPrime; 100, for example, steps on to 101.
std::int32_t nextPrimeLength (std::int32_t n)
{
    // 2^31 - 1 is prime, so the search stops before it could overflow.
    while (! checkPrime (n))
        ++n;
    return n;
}

float gainToDb (float x)
{
    // Logarithms in single precision, product and quotient in double.
    return static_cast<float> (20.0 * static_cast<double> (std::log (x)) / static_cast<double> (std::log (10.0f)));
}

float dbToGain (float x)
{
    return static_cast<float> (std::pow (10.0, static_cast<double> (x) / 20.0));
}

void* alignedMalloc (std::uint64_t bytes)
{
    // The 40 bytes cover up to 32 of alignment plus 8 for the stored pointer. A block at 0x1018
    // gives 0x1040, which is 40 past the start, so bytes still fit.
    constexpr std::uint64_t overhead = 40;
    if (bytes > std::numeric_limits<std::size_t>::max() - overhead)
        return nullptr;
    void* block = std::malloc (static_cast<std::size_t> (bytes + overhead));
    if (block == nullptr)
        return nullptr;
    // First multiple of 32 strictly above block + 8, so the 8 bytes before it
    // can hold the block's start.
    const auto start = reinterpret_cast<std::uintptr_t> (block);
    const std::uintptr_t aligned = ((start + 8) & ~static_cast<std::uintptr_t> (31)) + 32;
    std::memcpy (reinterpret_cast<void*> (aligned - sizeof (void*)), &block, sizeof (void*));
    return reinterpret_cast<void*> (aligned);
}

void alignedRelease (void* block)
{
    if (block == nullptr)
        return;
    void* start;
    // Reads back the malloc start kept just before the aligned pointer, so only pointers from
    // alignedMalloc may come here.
    std::memcpy (&start, static_cast<char*> (block) - sizeof (void*), sizeof (void*));
    std::free (start);
}

void zeroFloats (float* data, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        data[i] = 0.0f;
}

// The new storage is zeroed and takes the first size old values. On failure, buffer and capacity
// stay as they were. Lengths above the int32 range count as a failed allocation.
void growStorage (float*& buffer, std::int32_t size, std::int32_t& capacity, std::int64_t n, const char* block)
{
    float* fresh;
    try
    {
        if (n > std::numeric_limits<std::int32_t>::max())
            throw std::bad_alloc();
        fresh = new float[static_cast<std::size_t> (n)]();
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf (stderr, "%s::setsize(%ld) bad_alloc\n", block, static_cast<long> (n));
        throw;
    }

    std::copy (buffer, buffer + size, fresh);
    delete[] buffer;
    buffer = fresh;
    capacity = static_cast<std::int32_t> (n);
}

// After the rotation the oldest sample, at start, comes first. The kept run then ends at n and the
// rest is zeroed: shrinking from 5 to 3 keeps samples 2 to 4, while growing from 3 to 5 puts them
// at 2 to 4 behind two zeros. The data must hold max(size, n).
void resliceRing (float* data, std::int32_t size, std::int32_t start, std::int32_t n, std::int32_t first, std::int32_t kept)
{
    if (size > 0)
        std::rotate (data, data + start, data + size);
    if (kept > 0)
        std::memmove (data + (n - kept), data + first, static_cast<std::size_t> (kept) * sizeof (float));
    std::fill (data, data + (n - kept), 0.0f);
}

std::int32_t saturatingTruncate (double value)
{
    // NaN gives 0 and out-of-range values clamp; others truncate toward zero, so -2.7 gives -2.
    if (std::isnan (value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t> (value);
}

} // namespace fv3
