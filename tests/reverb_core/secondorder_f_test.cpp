#include "reverb_core/secondorder_f.h"

#include <gtest/gtest.h>

namespace
{

TEST (SecondOrder, BandAllpassCoefficientsAt750Hz)
{
    EXPECT_NEAR (fv3::secondorder_f::bandwidthAlpha (750.0f, 4.0f, 48000.0f), 0.18425f, 1e-5f);

    fv3::secondorder_f allpass;
    allpass.setAllpass (750.0f, 4.0f, 48000.0f);
    EXPECT_NEAR (allpass.b0, 0.68884f, 1e-5f);
    EXPECT_EQ (allpass.a2, allpass.b0);
    EXPECT_NEAR (allpass.b1, -1.68070f, 1e-5f);
    EXPECT_EQ (allpass.a1, allpass.b1);
    EXPECT_NEAR (allpass.b2, 1.0f, 1e-6f);
}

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
