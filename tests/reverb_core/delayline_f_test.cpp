/*
 * Checks the tap-readable delay line: its empty starting state, which input each tap returns,
 * resizing that keeps content, the rule that non-positive sizes are ignored, zeroing versus
 * releasing, and the millisecond-to-sample conversion with optional prime rounding. The taps
 * helper reads every tap, so each test compares whole line contents in one vector.
 */
#include "tests/support/AllocationFailure.h"
#include "reverb_core/delayline_f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

// Collects readTap(d) for d = 0 to size-1, so element 0 is the newest input and the last element
// the oldest.
std::vector<float> taps (const fv3::delayline_f& line)
{
    std::vector<float> out;
    for (std::int32_t d = 0; d < line.getSize(); ++d)
        out.push_back (line.readTap (d));
    return out;
}

TEST (DelayLine, StartsEmptyAt48kHz)
{
    fv3::delayline_f line;
    EXPECT_EQ (line.getSamplingRate(), 48000.0f);
    EXPECT_EQ (line.getSize(), 0);
    EXPECT_EQ (line.buffer, nullptr);
}

TEST (DelayLine, TapsReadTheInputOfDStepsAgo)
{
    fv3::delayline_f line;
    line.setsize (4);
    for (float x : { 1.0f, 2.0f, 3.0f, 4.0f })
        line.processSample (x);
    // After 1 to 4 have entered a line of 4, tap 0 reads 4 and tap 3 reads 1. The next sample
    // returns that oldest value (1) as 5 enters.
    EXPECT_EQ (taps (line), (std::vector<float> { 4, 3, 2, 1 }));
    EXPECT_EQ (line.processSample (5.0f), 1.0f);
    EXPECT_EQ (taps (line), (std::vector<float> { 5, 4, 3, 2 }));
}

TEST (DelayLine, ResizeKeepsContentNewestFirstThroughReadTap)
{
    // A line of 4 fed 1 to 6 holds 6, 5, 4, 3. Growing to 6 keeps those newest first and adds
    // zeros at the old end, and shrinking keeps only the newest.
    const struct { std::int32_t newSize; std::vector<float> taps; } cases[] = {
        { 6, { 0, 0, 6, 5, 4, 3 } },
        { 4, { 6, 5, 4, 3 } },
        { 2, { 6, 5 } },
    };
    // The same within room made ahead, without allocating.
    for (const bool reserved : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "to " << c.newSize << (reserved ? ", reserved" : ""));
            fv3::delayline_f line;
            line.setsize (4);
            for (float x : { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f })
                line.processSample (x);
            if (reserved)
            {
                line.reserve (8);
                EXPECT_TRUE (test_support::allocatesNothing ([&] { line.setsize (c.newSize); }));
            }
            else
            {
                line.setsize (c.newSize);
            }
            // Every resize rewinds the position to 0.
            EXPECT_EQ (line.index, 0);
            EXPECT_EQ (taps (line), c.taps);
        }
}

TEST (DelayLine, NonPositiveSizesChangeNothingAndZeroBufferKeepsThePosition)
{
    fv3::delayline_f line;
    line.setsize (3);
    line.processSample (1.0f);
    // Both 0 and -2 are ignored, so the size stays 3 and the position stays at 2, where the single
    // sample left it.
    line.setsize (0);
    line.setsize (-2);
    EXPECT_EQ (line.getSize(), 3);
    EXPECT_EQ (line.index, 2);

    // Unlike delay_f's zeroBuffer, which also rewinds, this one clears the samples but keeps the
    // position.
    line.zeroBuffer();
    EXPECT_EQ (line.index, 2);
    EXPECT_EQ (taps (line), (std::vector<float> { 0, 0, 0 }));

    // Releasing frees the storage and returns the line to its empty starting state.
    line.releaseBuffer();
    EXPECT_EQ (line.buffer, nullptr);
    EXPECT_EQ (line.getSize(), 0);
    EXPECT_EQ (line.index, 0);
}

TEST (DelayLine, MillisecondsBecomeWholeSamplesOptionallyPrime)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Length is rate × ms / 1000, truncated: 48000 × 10 ms gives 480, raised to the prime 487 when
    // prime lengths are on, and 44.1 becomes 44. A result of 0.48 truncates to 0, which prime
    // rounding lifts to 1. Negative times keep their sign (-48), NaN and infinity give 0, and 1e35
    // ms saturates at INT32_MAX.
    const struct { float rate, ms; bool prime; std::int32_t expected; } cases[] = {
        { 48000, 10, false, 480 }, { 48000, 10, true, 487 }, { 44100, 1, false, 44 }, { 48000, 0.01f, false, 0 },
        { 48000, 0.01f, true, 1 }, { 48000, -1, false, -48 }, { 48000, std::nanf (""), false, 0 },
        { 48000, inf, false, 0 }, { 48000, 1e35f, false, std::numeric_limits<std::int32_t>::max() },
    };
    for (const auto& c : cases)
    {
        fv3::delayline_f line;
        line.setSamplingRate (c.rate);
        line.setPrimeLengths (c.prime);
        EXPECT_EQ (line.getPrimeLengths(), c.prime);
        EXPECT_EQ (line.msToLength (c.ms), c.expected) << c.rate << " Hz, " << c.ms << " ms";
    }
}

} // namespace
