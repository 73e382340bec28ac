#pragma once

#include <cstdint>
#include <cstring>

// Free helpers shared by every part of the reverb core: prime lengths, gain
// conversion, 32-byte-aligned blocks, float clearing and re-laying, the zero
// flush and the non-finite guard.
namespace fv3
{

// True for 2 and for every odd n without an odd divisor d, 3 <= d, d * d <= n.
// So 1 and every odd negative n pass; 0 and every other even n fail.
bool checkPrime (std::int32_t n);

// The smallest m >= n for which checkPrime (m) holds (1 stays 1, 0 becomes 1,
// an odd negative n stays). Used wherever lengths are raised to primes.
std::int32_t nextPrimeLength (std::int32_t n);

// 20 log10 (x); 0 gives minus infinity.
float gainToDb (float x);

// 10 ^ (x / 20).
float dbToGain (float x);

// A block of at least `bytes` bytes whose address is a multiple of 32; the
// underlying block's start sits in the 8 bytes before it. Null on failure.
void* alignedMalloc (std::uint64_t bytes);

// Frees a block from alignedMalloc; null is ignored.
void alignedRelease (void* block);

void zeroFloats (float* data, std::int32_t count);

// Moves the first `size` values of `buffer` into new zeroed storage of n
// floats and frees the old one, so a buffer gets room ahead of a resize. On
// failure (also for n beyond the int32 range) writes
// "<block>::setsize(<n>) bad_alloc" to stderr, changes nothing and rethrows
// std::bad_alloc. Room made ahead is setsize's own allocation done early, so
// it reports the same line.
void growStorage (float*& buffer, std::int32_t size, std::int32_t& capacity, std::int64_t n, const char* block);

// Re-lays a ring of `size` values in its own storage (room for at least
// max (size, n) values): the ring read from position `start` on becomes a
// plain run, the `kept` values of that run from `first` on move to the end
// of the first n places, and the places before them are cleared. Lets a
// buffer change length without allocating.
void resliceRing (float* data, std::int32_t size, std::int32_t start, std::int32_t n, std::int32_t first, std::int32_t kept);

// Truncates toward zero into the int32 range: NaN gives 0, values beyond the
// range give its nearest end. Every length derived from a float goes through
// it, so no float input can make the conversion undefined.
std::int32_t saturatingTruncate (double value);

// True when v is subnormal, infinite or NaN. Decided on the bit pattern so it
// holds whatever flush-to-zero mode the host runs the thread in.
inline bool needsFlush (float v) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    const std::uint32_t exponent = bits & 0x7f800000u;
    const std::uint32_t fraction = bits & 0x007fffffu;
    return exponent == 0x7f800000u || (exponent == 0 && fraction != 0);
}

// v when it is a normal number or a zero, otherwise +0. Same results as
// needsFlush, in the form cheapest for hot loops: with the sign shifted out
// the exponent field tops the word, and adding one to it takes 0 to 1, 255 to
// 0 and every normal exponent to 2 or more, so a normal value costs one
// addition and one comparison, and only the rare rest needs the zero test.
inline float flush (float v) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    if ((bits << 1) + 0x01000000u >= 0x02000000u)
        return v;
    return (bits & 0x7fffffffu) == 0 ? v : 0.0f;
}

// v unless it is infinite or NaN, then 0. Subnormal values pass, so finite
// signals take exactly the path they would take without this guard.
inline float finiteOrZero (float v) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    return (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : v;
}

} // namespace fv3
