#include "reverb_core/dcblock_f.h"
#include "tests/support/FilterPoles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST (DcBlock, CoefficientsAt48kHz)
{
    EXPECT_EQ (fv3::dcblock_f().coefficient, 0.9999f);
    const struct { float hz, coefficient; } cases[] = {
        { 5.0f, 0.99887f }, { 10.0f, 0.997735f }, { 200.0f, 0.95566f }, { 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        fv3::dcblock_f block;
        block.setCutHz (c.hz, 48000.0f);
        EXPECT_NEAR (block.coefficient, c.coefficient, 5e-6f) << c.hz;
    }
}

TEST (DcBlock, ConstantInputDecaysToZero)
{
    fv3::dcblock_f block;
    block.setCutHz (10.0f, 48000.0f);
    EXPECT_EQ (block.processSample (1.0f), 1.0f);
    float y = 1.0f;
    for (int i = 0; i < 20000; ++i)
        y = block.processSample (1.0f);
    EXPECT_LT (std::fabs (y), 1e-6f);

    block.zeroState();
    EXPECT_EQ (block.lastInput, 0.0f);
    EXPECT_EQ (block.lastOutput, 0.0f);
}

// Every DC cut the tank builds (5 to 200 Hz) at the rates hosts use and around the Nyquist edges
// of the other filters: the pole lies strictly inside the unit circle, within 5 % of the exact
// design's distance from z = 1.
TEST (DcBlock, PoleStaysInsideTheUnitCircleOnTheDesignAtEveryRate)
{
    for (const auto rate : FilterPoles::ratesAround ({ 10000.0, 20000.0 }))
    {
        for (int quarters = 20; quarters <= 800; ++quarters)
        {
            const float fc = static_cast<float> (quarters) / 4.0f;
            fv3::dcblock_f block;
            block.setCutHz (fc, static_cast<float> (rate));

            const auto w = 2.0L * FilterPoles::pi * fc / rate;
            const auto sqrt3 = std::sqrt (3.0L);
            const auto exact = (sqrt3 - 2.0L * std::sin (w)) / (sqrt3 * std::cos (w) + std::sin (w));
            const auto held = FilterPoles::Denominator::firstOrder (block.coefficient);
            ASSERT_TRUE (held.polesInside()) << fc << " Hz, " << rate << " Hz";
            ASSERT_LE (FilterPoles::designError (held, FilterPoles::Denominator::firstOrder (exact)), 0.05L) << fc << " Hz, " << rate << " Hz";
        }
    }
}

TEST (DcBlock, ANonFiniteInputSilencesThatSampleOnly)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        fv3::dcblock_f block, clean;
        block.setCutHz (10.0f, 48000.0f);
        clean.setCutHz (10.0f, 48000.0f);
        EXPECT_EQ (block.processSample (bad), 0.0f) << bad;
        // From then on it answers like a block that saw silence instead.
        clean.processSample (0.0f);
        for (const float x : { 1.0f, 0.5f, -0.25f })
            EXPECT_EQ (block.processSample (x), clean.processSample (x)) << bad;
    }
}

} // namespace
