#include "reverb_core/firstorder_f.h"

#include <gtest/gtest.h>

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

TEST (FirstOrder, SectionsAtHalfTheRateKeepTheirPoleOnOrInsideTheUnitCircle)
{
    for (float fs : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        fv3::firstorder_f lowPass, highPass;
        EXPECT_GT (lowPass.setLowPass (fs * 0.5f, fs), 0.0f);
        EXPECT_GT (highPass.setHighPass (fs * 0.5f, fs), 0.0f);
        for (const auto* section : { &lowPass, &highPass })
            EXPECT_GE (section->p, -1.0f) << fs;

        // An impulse must not grow.
        float peak = 0.0f;
        for (int i = 0; i < 10000; ++i)
            peak = std::fmax (peak, std::fabs (lowPass.processSample (i == 0 ? 1.0f : 0.0f)));
        EXPECT_LE (peak, 1.0f) << fs;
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
