#include "reverb_core/quadosc_f.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

TEST (QuadOsc, FollowsASineAndKeepsItsAmplitudeOverManyRenormalisations)
{
    fv3::quadosc_f osc;
    osc.setStep (1000.0f / 48000.0f);
    // The rotation actually applied, from the rounded step coefficients.
    const double angle = std::atan2 (static_cast<double> (osc.sinStep), static_cast<double> (osc.cosStep));

    // Rounding moves the amplitude by a few 1e-4 between renormalisations.
    double worst = 0.0;
    for (int n = 0; n < 200000; ++n)
        worst = std::max (worst, std::fabs (osc.nextSample() - std::sin (angle * n)));
    EXPECT_LT (worst, 1e-3);
    EXPECT_NEAR (osc.x * osc.x + osc.y * osc.y, 1.0f, 1e-3f);
}

TEST (QuadOsc, FirstRenormalisationEndsSample10002AfterAReset)
{
    // A quarter turn per sample with a vector of length 0.5: the output keeps
    // amplitude 0.5 until the renormalisation restores unit length.
    fv3::quadosc_f osc;
    osc.setStep (0.25f);
    osc.resetPhase();
    osc.x = 0.5f;

    float peakBefore = 0.0f;
    for (int n = 1; n <= 10002; ++n)
        peakBefore = std::max (peakBefore, std::fabs (osc.nextSample()));
    float peakAfter = 0.0f;
    for (int n = 0; n < 4; ++n)
        peakAfter = std::max (peakAfter, std::fabs (osc.nextSample()));

    EXPECT_NEAR (peakBefore, 0.5f, 1e-5f);
    EXPECT_NEAR (peakAfter, 1.0f, 1e-5f);
}

} // namespace
