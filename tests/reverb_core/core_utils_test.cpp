/*
 * Checks the shared numeric helpers against tables of worked values: the prime test and next-prime
 * length search, gain and decibel conversion, 32-byte aligned allocation and release, clearing
 * floats, saturating double-to-int32 truncation, and the flush of subnormal and non-finite floats.
 * Most tests loop over a table and stream the input into the failure message, so a failing row
 * names itself. The tests share no state and may run in any order.
 */
#include "reverb_core/core_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{

TEST (CoreUtils, CheckPrimeAcceptsTwoOneOddNegativesAndOddPrimesOnly)
{
    // Expected classification: 1, 2 and odd primes pass, while 0 and odd composites such as 9, 25
    // and 49 fail. Negatives follow their magnitude (-3 and -2147483647 pass, -4 fails), and
    // INT32_MIN, whose magnitude is even, fails.
    const struct { std::int32_t n; bool prime; } cases[] = {
        { 1, true }, { 2, true }, { 3, true }, { 9, false }, { 25, false }, { 49, false }, { 0, false },
        { -3, true }, { -4, false }, { 97, true }, { 2147483647, true }, { 2147483646, false },
        { std::numeric_limits<std::int32_t>::min(), false }, { -2147483647, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fv3::checkPrime (c.n), c.prime) << c.n;
}

TEST (CoreUtils, PrimeLengthSearchRaisesToTheNextPassingValue)
{
    // Values that already pass checkPrime come back unchanged (1, 2, -3, INT32_MAX). Others rise
    // to the next passing value, for example 4 to 5, 24 to 29 and 90 to 97, and 0 becomes 1.
    const struct { std::int32_t n, expected; } cases[] = {
        { 1, 1 }, { 2, 2 }, { 4, 5 }, { 9, 11 }, { 0, 1 }, { 24, 29 }, { 90, 97 }, { -3, -3 },
        { 2147483647, 2147483647 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fv3::nextPrimeLength (c.n), c.expected) << c.n;
}

TEST (CoreUtils, GainAndDecibelConversionsMatchTheirWorkedValues)
{
    // gainToDb is 20·log10(gain), so 0.5 gives -6.0206 and zero gain gives minus infinity. The
    // inverse maps -20 dB to 0.1, and -6 dB lands only near half, at 0.50119.
    EXPECT_EQ (fv3::gainToDb (1.0f), 0.0f);
    EXPECT_EQ (fv3::gainToDb (0.0f), -std::numeric_limits<float>::infinity());
    EXPECT_NEAR (fv3::gainToDb (0.5f), -6.0206f, 1e-4f);
    EXPECT_EQ (fv3::dbToGain (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (fv3::dbToGain (-20.0f), 0.1f);
    EXPECT_NEAR (fv3::dbToGain (-6.0f), 0.50119f, 1e-5f);
}

TEST (CoreUtils, AlignedBlocksAreMultiplesOf32AndRecordTheirUnderlyingStart)
{
    // The sizes cover zero, both sides of one 32-byte step (31, 32, 33) and large blocks.
    for (std::uint64_t bytes : { 0u, 1u, 4u, 31u, 32u, 33u, 4096u, 131072u })
    {
        void* block = fv3::alignedMalloc (bytes);
        ASSERT_NE (block, nullptr);
        const auto address = reinterpret_cast<std::uintptr_t> (block);
        EXPECT_EQ (address % 32, 0u) << bytes;

        void* start;
        // The word just before the returned block holds the start of the underlying allocation;
        // memcpy reads it without an aliasing cast.
        std::memcpy (&start, static_cast<char*> (block) - sizeof (void*), sizeof (void*));
        const auto startAddress = reinterpret_cast<std::uintptr_t> (start);
        // Together with the next check, the block must begin 9 to 40 bytes past that start: 8
        // bytes for the stored pointer plus up to 32 of alignment slack.
        EXPECT_GE (address - 8, startAddress + 1);
        EXPECT_LE (address + bytes, startAddress + 40 + bytes);

        // Under AddressSanitizer a write past the requested bytes or a wrong
        // release would be reported here.
        std::memset (block, 0x5a, static_cast<std::size_t> (bytes));
        fv3::alignedRelease (block);
    }
    // Releasing null is expected to return quietly.
    fv3::alignedRelease (nullptr);
}

TEST (CoreUtils, AlignedMallocReturnsNullForAnImpossibleSize)
{
    // No allocation of this size can succeed, so the call must report null.
    EXPECT_EQ (fv3::alignedMalloc (std::numeric_limits<std::uint64_t>::max() - 8), nullptr);
}

TEST (CoreUtils, ZeroFloatsClearsExactlyCountValues)
{
    float data[5] = { 1, 2, 3, 4, 5 };
    // Only the first 3 values are cleared, data[3] keeps 4, and a count of 0 writes nothing.
    fv3::zeroFloats (data, 3);
    EXPECT_EQ (data[0], 0.0f);
    EXPECT_EQ (data[2], 0.0f);
    EXPECT_EQ (data[3], 4.0f);
    fv3::zeroFloats (data, 0);
    EXPECT_EQ (data[3], 4.0f);
}

TEST (CoreUtils, SaturatingTruncateNeverLeavesTheInt32Range)
{
    constexpr auto maxInt = std::numeric_limits<std::int32_t>::max();
    constexpr auto minInt = std::numeric_limits<std::int32_t>::min();
    const double inf = std::numeric_limits<double>::infinity();
    // Truncation goes toward zero (2.9 to 2, -2.9 to -2). NaN gives 0, and infinities or
    // out-of-range values clamp to the int32 ends, while INT32_MIN itself passes exactly.
    const struct { double value; std::int32_t expected; } cases[] = {
        { 2.9, 2 }, { -2.9, -2 }, { 0.0, 0 }, { std::nan (""), 0 }, { inf, maxInt }, { -inf, minInt },
        { 1e20, maxInt }, { -1e20, minInt }, { 2147483646.5, 2147483646 }, { -2147483648.0, minInt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fv3::saturatingTruncate (c.value), c.expected) << c.value;
}

TEST (CoreUtils, FlushZeroesSubnormalInfiniteAndNaNAndKeepsEverythingElse)
{
    using limits = std::numeric_limits<float>;
    // Normal values, including the smallest normal float and both signed zeros, must come back
    // unchanged. Subnormals, infinities and NaN must become zero.
    const struct { float value; bool flushed; } cases[] = {
        { 1.0f, false }, { -3.5f, false }, { 0.0f, false }, { -0.0f, false }, { limits::min(), false },
        { -limits::min(), false }, { limits::max(), false }, { limits::denorm_min(), true },
        { -limits::denorm_min(), true }, { limits::min() / 2.0f, true }, { limits::infinity(), true },
        { -limits::infinity(), true }, { limits::quiet_NaN(), true },
    };
    for (const auto& c : cases)
    {
        const float out = fv3::flush (c.value);
        if (c.flushed)
        {
            EXPECT_EQ (out, 0.0f) << c.value;
            // A flushed value must be +0 even for negative input.
            EXPECT_FALSE (std::signbit (out)) << c.value;
        }
        else
        {
            // The comparison is bitwise because EXPECT_EQ treats -0.0 and 0.0 as equal and would
            // miss a lost sign.
            EXPECT_EQ (std::memcmp (&out, &c.value, sizeof out), 0) << c.value;
        }
    }
}

// The hot-loop form of the test must classify exactly like the plain one, for
// every exponent, sign and kind of fraction.
TEST (CoreUtils, FlushAgreesWithNeedsFlushOnEveryExponent)
{
    // Covers 2 signs × 256 exponents × 4 fractions (zero, lowest bit, top bit, all bits), which is
    // 2048 patterns. Exponent 0 yields zeros and subnormals, and exponent 255 yields infinities
    // and NaNs.
    for (std::uint32_t sign : { 0u, 0x80000000u })
        for (std::uint32_t exponent = 0; exponent < 256; ++exponent)
            for (std::uint32_t fraction : { 0u, 1u, 0x400000u, 0x7fffffu })
            {
                const std::uint32_t bits = sign | (exponent << 23) | fraction;
                float value;
                std::memcpy (&value, &bits, sizeof value);
                // A positive zero is expected wherever needsFlush says yes; otherwise the input's
                // own bits are expected.
                const float expected = fv3::needsFlush (value) ? 0.0f : value;
                const float out = fv3::flush (value);
                // ASSERT stops at the first mismatch and prints the raw bits in hex.
                ASSERT_EQ (std::memcmp (&out, &expected, sizeof out), 0) << std::hex << bits;
            }
}

} // namespace
