/*
 * Tests the second-order all-pass section from its band design. The tests check its coefficients
 * for a 750 Hz, four-octave band at 48 kHz, the unit energy of its impulse response, and that its
 * poles stay inside the unit circle close to an exact long-double design at many rates. A last
 * test checks that zeroState clears its memory. FilterPoles supplies the rate sweep, the pole test
 * and the design error measure.
 */
#include "reverb_core/secondorder_f.h"
#include "tests/support/FilterPoles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST (SecondOrder, BandAllpassCoefficientsAt750Hz)
{
    EXPECT_NEAR (fv3::secondorder_f::bandwidthAlpha (750.0f, 4.0f, 48000.0f), 0.18425f, 1e-5f);

    fv3::secondorder_f allpass;
    allpass.setAllpass (750.0f, 4.0f, 48000.0f);
    // The numerator is the denominator reversed (b0 = a2, b1 = a1, b2 = a0 = 1), which gives the
    // section unit magnitude at every frequency.
    EXPECT_NEAR (allpass.b0, 0.68884f, 1e-5f);
    EXPECT_EQ (allpass.a2, allpass.b0);
    EXPECT_NEAR (allpass.b1, -1.68070f, 1e-5f);
    EXPECT_EQ (allpass.a1, allpass.b1);
    EXPECT_NEAR (allpass.b2, 1.0f, 1e-6f);
}

// An all-pass keeps the total energy of its input, so a unit impulse must come out with a sum of
// squares of 1; one second is long enough for the ringing to die away.
TEST (SecondOrder, ImpulseResponseHasUnitEnergy)
{
    for (float fc : { 150.0f, 750.0f, 5000.0f })
    {
        fv3::secondorder_f allpass;
        allpass.setAllpass (fc, 4.0f, 48000.0f);
        double energy = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            const double y = allpass.processSample (i == 0 ? 1.0f : 0.0f);
            energy += y * y;
        }
        EXPECT_NEAR (energy, 1.0, 1e-4) << fc;
    }
}

// The early reflections' band all-passes (150 and 750 Hz, four octaves wide) at the rates hosts use
// and around the Nyquist edges of the other filters: the poles lie strictly inside the unit circle,
// within 5 % of the exact design's distances from z = 1 and z = -1.
TEST (SecondOrder, BandAllpassPolesStayInsideTheUnitCircleOnTheDesignAtEveryRate)
{
    for (const auto rate : FilterPoles::ratesAround ({ 10000.0, 20000.0 }))
    {
        for (const float fc : { 150.0f, 750.0f })
        {
            fv3::secondorder_f allpass;
            allpass.setAllpass (fc, 4.0f, static_cast<float> (rate));

            // The exact design in long double: alpha = sin w x sinh (ln 2 / 2 x bandwidth x w /
            // sin w), where ln 2 / 2 = 0.34657..., and both denominator terms are divided by a0 =
            // 1 + alpha.
            const auto w = 2.0L * FilterPoles::pi * fc / rate;
            const auto alpha = std::sinh (0.34657359027997264L * 4.0L * w / std::sin (w)) * std::sin (w);
            const FilterPoles::Denominator exact { -2.0L * std::cos (w) / (1.0L + alpha), (1.0L - alpha) / (1.0L + alpha) };
            // Only a1 and a2 set the poles, so the held denominator is taken straight from the
            // section's rounded float coefficients.
            const FilterPoles::Denominator held { allpass.a1, allpass.a2 };
            ASSERT_TRUE (held.polesInside()) << fc << " Hz, " << rate << " Hz";
            ASSERT_LE (FilterPoles::designError (held, exact), 0.05L) << fc << " Hz, " << rate << " Hz";
        }
    }
}

// Two samples are fed in so that both state words are non-zero before zeroState; two silent
// outputs then show that each was cleared.
TEST (SecondOrder, ZeroStateSilencesTheSection)
{
    fv3::secondorder_f allpass;
    allpass.setAllpass (750.0f, 4.0f, 48000.0f);
    allpass.processSample (1.0f);
    allpass.processSample (0.5f);
    allpass.zeroState();
    EXPECT_EQ (allpass.processSample (0.0f), 0.0f);
    EXPECT_EQ (allpass.processSample (0.0f), 0.0f);
}

} // namespace
