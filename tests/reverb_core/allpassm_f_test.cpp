/*
 * Tests fv3::allpassm_f, an all-pass whose read point is moved each sample by a modulation input
 * and interpolated. setsize(n, span) stores n + span samples, clamps span to [0, n], writes from 0
 * and reads 2 × span ahead modulo the size. The tests cover that layout, setsize after reserve
 * without allocating, an ignored zero size, the interpolation and feedback formulas, zeroBuffer,
 * and bounds under extreme modulation.
 */
#include "tests/support/AllocationFailure.h"
#include "reverb_core/allpassm_f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

TEST (ModulatedAllpass, SetsizeClampsTheSpanAndPlacesBothPositions)
{
    // For (100, 30), the size is 130 and the read index 60. A span of -3 clamps to 0, and a span
    // of 150 clamps to 100, giving size 200.
    const struct { std::int32_t n, span, size, storedSpan, readIndex; } cases[] = {
        { 100, 30, 130, 30, 60 },
        { 100, -3, 100, 0, 0 },
        { 100, 150, 200, 100, 0 }, // a lead of 2 x span = 200 wraps to the start
        { 100, 100, 200, 100, 0 },
        { 1, 1, 2, 1, 0 },
    };
    for (const auto& c : cases)
    {
        fv3::allpassm_f allpass;
        allpass.setFeedback (0.5f);
        allpass.setsize (c.n, c.span);
        EXPECT_EQ (allpass.size, c.size) << c.n << ", " << c.span;
        EXPECT_EQ (allpass.span, c.storedSpan);
        EXPECT_EQ (allpass.spanF, static_cast<float> (c.storedSpan));
        EXPECT_EQ (allpass.readIndex, c.readIndex);
        EXPECT_EQ (allpass.writeIndex, 0);
        EXPECT_EQ (allpass.feedback, 0.5f);
    }
}

TEST (ModulatedAllpass, ResizeWithinRoomMadeAheadAllocatesNothingAndStartsFromSilence)
{
    fv3::allpassm_f allpass, fresh;
    allpass.setsize (6, 2);
    for (int i = 0; i < 5; ++i)
        allpass.processSample (1.0f, 0.3f);
    allpass.reserve (10, 3);
    // reserve(10, 3) only makes room; the size stays 6 + 2 = 8 until setsize.
    EXPECT_EQ (allpass.size, 8);
    EXPECT_TRUE (test_support::allocatesNothing ([&] { allpass.setsize (10, 3); }));

    // Matching a fresh instance sample by sample shows that the five earlier inputs are dropped
    // rather than drained.
    fresh.setsize (10, 3);
    EXPECT_EQ (allpass.size, fresh.size);
    EXPECT_EQ (allpass.readIndex, fresh.readIndex);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ (allpass.processSample (i == 0 ? 1.0f : 0.0f, -0.4f), fresh.processSample (i == 0 ? 1.0f : 0.0f, -0.4f)) << i;
}

TEST (ModulatedAllpass, SizeZeroChangesNothing)
{
    fv3::allpassm_f allpass;
    allpass.setsize (10, 2);
    // A zero length is ignored even with a span given, leaving size 12 and span 2.
    allpass.setsize (0, 10);
    EXPECT_EQ (allpass.size, 12);
    EXPECT_EQ (allpass.span, 2);
}

TEST (ModulatedAllpass, FractionalReadInterpolatesBetweenTheTwoNeighbouringDelays)
{
    // Length 4, span 1, no feedback: m sets q = m + 1 = k + frac, and the step
    // reads the inputs of 3 + k and 4 + k steps ago, the nearer weighted by
    // 1 - frac: y = (1 - frac) (x[n-3-k] - y[n-1]) + x[n-4-k].
    const struct { float modulation; int k; float weight; } cases[] = {
        { -0.5f, 0, 0.5f }, { -0.75f, 0, 0.75f }, { 0.25f, 1, 0.75f }, { 0.0f, 1, 1.0f },
    };
    // Each case follows q = m + 1. m = -0.5 gives q = 0.5, so k = 0 with weight 0.5. m = 0.25
    // gives q = 1.25, so k = 1 with weight 0.75. m = 0 gives k = 1 with full weight.
    for (const auto& c : cases)
    {
        fv3::allpassm_f allpass;
        allpass.setsize (4, 1);
        std::vector<float> x (16, 0.0f);
        x[0] = 1.0f;
        // A second input at sample 2 makes later outputs mix both taps with the previous output.
        x[2] = -0.5f;
        const auto past = [&x] (int n) { return n >= 0 ? x[static_cast<std::size_t> (n)] : 0.0f; };

        float expected = 0.0f;
        for (int n = 0; n < 16; ++n)
        {
            // On the right, expected is still y[n-1], the previous output, before it is replaced.
            expected = c.weight * (past (n - 3 - c.k) - expected) + past (n - 4 - c.k);
            EXPECT_EQ (allpass.processSample (x[static_cast<std::size_t> (n)], c.modulation), expected)
                << "m " << c.modulation << ", sample " << n;
        }
    }
}

TEST (ModulatedAllpass, FeedbackFormsAnAllpassAroundTheInterpolatedRead)
{
    fv3::allpassm_f allpass;
    allpass.setsize (4, 1);
    allpass.setFeedback (0.5f);
    // Silent buffer: the first output is the input times -g.
    EXPECT_EQ (allpass.processSample (1.0f, -0.5f), -0.5f);
    // The input itself is stored, because the delayed value it combines with was silent.
    EXPECT_EQ (allpass.buffer[0], 1.0f);
}

TEST (ModulatedAllpass, ZeroBufferRestoresPositionsStateAndCoefficient)
{
    for (std::int32_t span : { 3, 8 })
    {
        fv3::allpassm_f allpass;
        allpass.setFeedback (0.5f);
        allpass.setsize (8, span);
        for (int i = 0; i < 5; ++i)
            allpass.processSample (1.0f, 0.3f);
        // Setting currentFeedback away from feedback checks that zeroBuffer restores it.
        allpass.currentFeedback = 0.9f;
        allpass.zeroBuffer();
        EXPECT_EQ (allpass.writeIndex, 0);
        // Span 3 gives 6 % 11 = 6, and span 8 gives 16 % 16 = 0, the wrap case.
        EXPECT_EQ (allpass.readIndex, (2 * span) % allpass.size);
        EXPECT_EQ (allpass.interpState, 0.0f);
        EXPECT_EQ (allpass.currentFeedback, 0.5f);
        for (std::int32_t i = 0; i < allpass.size; ++i)
            ASSERT_EQ (allpass.buffer[i], 0.0f);
    }
}

TEST (ModulatedAllpass, ReadsStayInsideTheBufferForAnyModulation)
{
    // Span equal to the length, and modulations outside [-1, 1]: under
    // AddressSanitizer any read past the buffer would be reported.
    const float inf = std::numeric_limits<float>::infinity();
    for (std::int32_t span : { 0, 2, 5 })
    {
        fv3::allpassm_f allpass;
        allpass.setsize (5, span);
        allpass.setFeedback (0.5f);
        // NaN and both infinities are included, and every output must stay finite for spans 0, 2
        // and 5, where 5 equals the length.
        for (float m : { -1.0f, 1.0f, -3.0f, 7.0f, std::nanf (""), inf, -inf, 0.999f })
            for (int i = 0; i < 12; ++i)
                EXPECT_TRUE (std::isfinite (allpass.processSample (0.25f, m)));
    }
}

} // namespace
