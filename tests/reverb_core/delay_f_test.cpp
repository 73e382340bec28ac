#include "tests/support/AllocationFailure.h"
#include "reverb_core/delay_f.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<float> run (fv3::delay_f& delay, const std::vector<float>& input)
{
    std::vector<float> out;
    for (float x : input)
        out.push_back (delay.processSample (x));
    return out;
}

std::vector<float> zeros (std::size_t n)
{
    return std::vector<float> (n, 0.0f);
}

TEST (Delay, AnEmptyDelayPassesItsInputThrough)
{
    fv3::delay_f delay;
    EXPECT_EQ (delay.getSize(), 0);
    EXPECT_EQ (run (delay, { 1, -2, 3 }), (std::vector<float> { 1, -2, 3 }));
}

TEST (Delay, AFreshDelayOfThreeDelaysByThreeSamples)
{
    fv3::delay_f delay;
    delay.setsize (3);
    EXPECT_EQ (run (delay, { 1, 2, 3, 4, 5 }), (std::vector<float> { 0, 0, 0, 1, 2 }));
}

TEST (Delay, ResizeKeepsTheNewestSamplesOldestFirst)
{
    // Two extra steps first, so the stored content wraps around the buffer end.
    const struct { std::int32_t newSize; std::vector<float> next; } cases[] = {
        { 5, { 0, 0, 10, 20, 30, 0 } },
        { 3, { 10, 20, 30, 0 } },
        { 2, { 20, 30, 0 } },
        { 1, { 30, 0 } },
    };
    // Room made ahead changes nothing about the delay, and a resize within it
    // keeps the same samples without allocating.
    for (const bool reserved : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "to " << c.newSize << (reserved ? ", reserved" : ""));
            fv3::delay_f delay;
            delay.setsize (3);
            run (delay, { 7, 8, 10, 20, 30 });
            if (reserved)
            {
                delay.reserve (8);
                EXPECT_TRUE (test_support::allocatesNothing ([&] { delay.setsize (c.newSize); }));
            }
            else
            {
                delay.setsize (c.newSize);
            }
            EXPECT_EQ (delay.getSize(), c.newSize);
            EXPECT_EQ (delay.index, 0);
            EXPECT_EQ (run (delay, zeros (c.next.size())), c.next);
        }
}

TEST (Delay, SizeZeroEmptiesAndANegativeSizeChangesNothing)
{
    fv3::delay_f delay;
    delay.setsize (10);
    run (delay, { 1, 2, 3 });

    delay.setsize (-5);
    EXPECT_EQ (delay.getSize(), 10);
    EXPECT_EQ (delay.index, 3);

    delay.setsize (0);
    EXPECT_EQ (delay.getSize(), 0);
    EXPECT_EQ (delay.index, 0);
    EXPECT_EQ (run (delay, { 4, 5 }), (std::vector<float> { 4, 5 }));

    // The emptied delay keeps its room: a pre-delay switched off and on again
    // allocates nothing, and starts from silence.
    EXPECT_TRUE (test_support::allocatesNothing ([&] { delay.setsize (10); }));
    EXPECT_EQ (run (delay, zeros (10)), zeros (10));
}

TEST (Delay, ZeroBufferClearsContentAndPositionButKeepsTheLength)
{
    fv3::delay_f delay;
    delay.setsize (3);
    run (delay, { 1, 2 });
    delay.zeroBuffer();
    EXPECT_EQ (delay.getSize(), 3);
    EXPECT_EQ (delay.index, 0);
    EXPECT_EQ (run (delay, { 5, 6, 7, 8 }), (std::vector<float> { 0, 0, 0, 5 }));

    fv3::delay_f empty;
    empty.zeroBuffer();
    EXPECT_EQ (empty.getSize(), 0);
}

// The reverb units run a delay through its cursor, split into a read early
// in the sample and a store late in it; both must match the whole step.
TEST (Delay, TheCursorsSplitStepMatchesTheWholeStep)
{
    fv3::delay_f whole, split;
    whole.setsize (4);
    split.setsize (4);
    fv3::delay_f::Cursor cursor (split);
    for (float x : { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f })
    {
        const float oldest = cursor.oldest();
        cursor.store (x);
        EXPECT_EQ (oldest, whole.processSample (x));
    }
    cursor.storeTo (split);
    EXPECT_EQ (split.index, whole.index);
    EXPECT_EQ (run (split, { 7, 8 }), (std::vector<float> { 3, 4 }));
}

// The early reflections run their delays a chunk at a time: for any length,
// including ones shorter than the chunk, that must equal the single steps.
TEST (Delay, StepsInPlaceOverARunMatchTheSingleSteps)
{
    for (const std::int32_t length : { 0, 1, 3, 9, 64, 70 })
    {
        fv3::delay_f single, chunked;
        single.setsize (length);
        chunked.setsize (length);
        fv3::delay_f::Cursor cursor (chunked);
        for (int chunk = 0; chunk < 5; ++chunk)
        {
            std::vector<float> samples (static_cast<std::size_t> (23 + 19 * chunk));
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<float> (100 * chunk) + static_cast<float> (i);
            const auto expected = run (single, samples);
            cursor.stepInPlace (samples.data(), static_cast<std::int32_t> (samples.size()));
            EXPECT_EQ (samples, expected) << "length " << length << ", chunk " << chunk;
        }
        cursor.storeTo (chunked);
        EXPECT_EQ (chunked.index, single.index) << length;
    }
}

} // namespace
