#include "reverb_core/firstorder_f.h"
#include "tests/support/FilterPoles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

TEST (FirstOrder, QuarterRateLowPassHasUnitTangentAndPassesDc)
{
    fv3::firstorder_f lowPass;
    EXPECT_EQ (lowPass.setLowPass (12000.0f, 48000.0f), 1.0f);
    EXPECT_EQ (lowPass.f1, 0.5f);
    EXPECT_EQ (lowPass.f2, 0.5f);
    EXPECT_EQ (lowPass.p, 0.0f);
    EXPECT_EQ (lowPass.processSample (1.0f), 0.5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (lowPass.processSample (1.0f), 1.0f);
}

TEST (FirstOrder, QuarterRateHighPassBlocksDc)
{
    fv3::firstorder_f highPass;
    EXPECT_EQ (highPass.setHighPass (12000.0f, 48000.0f), 1.0f);
    EXPECT_EQ (highPass.f1, 0.5f);
    EXPECT_EQ (highPass.f2, -0.5f);
    EXPECT_EQ (highPass.processSample (1.0f), 0.5f);
    EXPECT_EQ (highPass.processSample (1.0f), 0.0f);
}

TEST (FirstOrder, LowPassSettlesToUnityGainAtDc)
{
    for (float fc : { 10.0f, 1000.0f, 10000.0f })
    {
        fv3::firstorder_f lowPass;
        lowPass.setLowPass (fc, 48000.0f);
        float y = 0.0f;
        for (int i = 0; i < 96000; ++i)
            y = lowPass.processSample (1.0f);
        EXPECT_NEAR (y, 1.0f, 1e-4f) << fc;
    }
}

// The tank's 10 kHz damping and the early reflections' 20 kHz low-pass sit at half the rate
// when the rate is low.
TEST (FirstOrder, SectionsAtHalfTheRatePassEverythingOrNothingWithNoPoleOnTheUnitCircle)
{
    for (float fs : { 8000.0f, 20000.0f, 40000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        fv3::firstorder_f lowPass, highPass;
        EXPECT_GT (lowPass.setLowPass (fs * 0.5f, fs), 0.0f);
        EXPECT_GT (highPass.setHighPass (fs * 0.5f, fs), 0.0f);
        for (const auto* section : { &lowPass, &highPass })
            EXPECT_TRUE (FilterPoles::Denominator::firstOrder (section->p).polesInside()) << fs;

        // A tone at Nyquist, then silence.
        for (int i = 0; i < 10000; ++i)
        {
            const float x = i >= 5000 ? 0.0f : (i % 2 == 0 ? 0.5f : -0.5f);
            ASSERT_EQ (lowPass.processSample (x), x) << fs << " Hz, sample " << i;
            ASSERT_EQ (highPass.processSample (x), 0.0f) << fs << " Hz, sample " << i;
        }
    }
}

// Every low- and high-pass the units build, at every whole rate around 20 kHz and 40 kHz (where
// their 10 kHz and 20 kHz low-passes meet Nyquist) and at the rates hosts use: the pole lies
// strictly inside the unit circle, and from 0.5 Hz up within 5 % of the exact design's distance
// from z = 1 and z = -1. Below 0.5 Hz only the LFO smoothing goes; there float drifts by up to
// 16 % at 352.8 kHz, where only stability matters.
TEST (FirstOrder, PolesStayInsideTheUnitCircleAtEveryRate)
{
    auto frequencies = FilterPoles::cutoffSweep();
    for (const float lfoSmoothingHz : { 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f, 2.5f, 4.0f, 5.0f, 10.0f })
        frequencies.push_back (lfoSmoothingHz);

    for (const auto rate : FilterPoles::ratesAround ({ 10000.0, 20000.0 }))
    {
        const auto fs = static_cast<float> (rate);

        for (const auto asked : frequencies)
        {
            // The units clamp every frequency to half the rate.
            const auto fc = std::min (asked, fs * 0.5f);
            fv3::firstorder_f lowPass, highPass;
            lowPass.setLowPass (fc, fs);
            highPass.setHighPass (fc, fs);

            const auto t = std::tan (FilterPoles::pi * fc / fs);
            const auto exact = FilterPoles::Denominator::firstOrder ((1.0L - t) / (1.0L + t));

            for (const auto* section : { &lowPass, &highPass })
            {
                const auto held = FilterPoles::Denominator::firstOrder (section->p);
                ASSERT_TRUE (held.polesInside()) << fc << " Hz, " << rate << " Hz";

                if (fc >= 0.5f && fc <= 0.45 * rate)
                {
                    ASSERT_LE (FilterPoles::designError (held, exact), 0.05L) << fc << " Hz, " << rate << " Hz";
                }
            }
        }
    }
}

TEST (FirstOrder, ZeroStateClearsTheMemory)
{
    fv3::firstorder_f lowPass;
    lowPass.setLowPass (1000.0f, 48000.0f);
    lowPass.processSample (1.0f);
    lowPass.zeroState();
    EXPECT_EQ (lowPass.processSample (0.0f), 0.0f);
}

} // namespace
