/*
 * Tests fv3::allpass_f: its impulse response, how setsize carries stored content into a new
 * length, the guards on non-positive sizes, zeroBuffer, and the NaN output flush. stored() copies
 * the first size floats of the buffer, so expectations compare whole contents.
 */
#include "tests/support/AllocationFailure.h"
#include "reverb_core/allpass_f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

std::vector<float> stored (const fv3::allpass_f& allpass)
{
    return std::vector<float> (allpass.buffer, allpass.buffer + allpass.size);
}

TEST (Allpass, ImpulseResponseWithGainHalfAndLengthOne)
{
    fv3::allpass_f allpass;
    allpass.setsize (1);
    allpass.setFeedback (0.5f);
    // With g = 0.5, the first output is -g = -0.5, the next is 1 - g² = 0.75, and each later one
    // is the previous output times g.
    const float expected[] = { -0.5f, 0.75f, 0.375f, 0.1875f };
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ (allpass.processSample (i == 0 ? 1.0f : 0.0f), expected[i]) << i;
}

TEST (Allpass, ResizeDrainsTheContentThroughTheSection)
{
    // Inputs 1 .. m into a silent all-pass store w = x; draining them with
    // zero input yields y (1 - g^2) = 0.75 y for g = 0.5.
    const struct { std::int32_t from, to; std::vector<float> kept; } cases[] = {
        { 3, 5, { 0, 0, 0.75f, 1.5f, 2.25f } },
        { 5, 3, { 2.25f, 3.0f, 3.75f } },
        { 3, 3, { 0.75f, 1.5f, 2.25f } },
    };
    // The same within room made ahead, without allocating.
    for (const bool reserved : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to << (reserved ? ", reserved" : ""));
            fv3::allpass_f allpass;
            allpass.setsize (c.from);
            allpass.setFeedback (0.5f);
            for (std::int32_t i = 1; i <= c.from; ++i)
                allpass.processSample (static_cast<float> (i));
            if (reserved)
            {
                // reserve(8) covers every target length here, so setsize must fit in room already
                // made.
                allpass.reserve (8);
                EXPECT_TRUE (test_support::allocatesNothing ([&] { allpass.setsize (c.to); }));
            }
            else
            {
                allpass.setsize (c.to);
            }
            // 3 → 5 puts two zeros ahead of the three drained values, and 5 → 3 keeps the last
            // three, inputs 3, 4, 5 × 0.75. In every case index restarts at 0 and the feedback
            // survives.
            EXPECT_EQ (stored (allpass), c.kept);
            EXPECT_EQ (allpass.index, 0);
            EXPECT_EQ (allpass.feedback, 0.5f);
        }
}

TEST (Allpass, NonPositiveSizesChangeNothingAndZeroBufferRestarts)
{
    fv3::allpass_f allpass;
    allpass.setsize (0);
    EXPECT_EQ (allpass.getSize(), 0);

    allpass.setsize (3);
    allpass.setFeedback (0.5f);
    allpass.processSample (1.0f);
    // A negative size is ignored, so the 1.0 from the last sample stays in place.
    allpass.setsize (-1);
    EXPECT_EQ (stored (allpass), (std::vector<float> { 1, 0, 0 }));

    allpass.zeroBuffer();
    EXPECT_EQ (stored (allpass), (std::vector<float> { 0, 0, 0 }));
    EXPECT_EQ (allpass.index, 0);
}

TEST (Allpass, OutputIsFlushedWhileTheStoredValueIsNot)
{
    fv3::allpass_f allpass;
    allpass.setsize (2);
    allpass.setFeedback (0.5f);
    // The NaN comes out as 0.0 while buffer[0] still holds it.
    EXPECT_EQ (allpass.processSample (std::nanf ("")), 0.0f);
    EXPECT_TRUE (std::isnan (allpass.buffer[0]));
}

} // namespace
