/*
 * Gives the tests pass-or-fail measures on an output block: its peak, whether every sample is
 * finite, and whether any sample is subnormal. It also gives the largest peak the output may
 * reach. limitFor reads the current mix and gains through a PluginDriver and passes them to
 * limitAt. limitForAnyParameters passes the largest gain instead, for blocks where parameters
 * change. Both compare against a fixed worst case for the wet path.
 */
#include "OutputChecks.h"

#include "processor/ParameterIDs.h"

#include <cmath>

namespace
{
// The wet bound is the product of these four factors: 1.1 × 0.3548134 × 3.981072 × 2 ≈ 3.108 times
// full scale.
constexpr float engineClamp = 1.1f;
constexpr float wetLevel = 0.3548134f;    // -9 dB
constexpr float largestAirBoost = 3.981072f; // +12 dB
constexpr float filterOvershoot = 2.0f;
constexpr float largestGainDb = 24.0f;

float wetLimit()
{
    // Warmth's saturation stays below 1, so the wet path after Air bounds it as well.
    return engineClamp * wetLevel * largestAirBoost * filterOvershoot;
}

// The dry share scales the input peak by both gains, and the wet share scales the fixed wet bound
// by the output gain. A relative and an absolute tolerance of 1e-3 absorb float rounding. Example:
// mix 0.5, unity gains, input peak 1 gives (0.5 + 0.5 × 3.108) × 1.001 + 0.001 ≈ 2.057.
float limitAt (float mix, float inputGain, float outputGain, float inputPeak)
{
    const auto tolerance = 1.0e-3f;
    return ((std::abs (1.0f - mix) * inputPeak * inputGain + std::abs (mix) * wetLimit()) * outputGain)
               * (1.0f + tolerance)
         + tolerance;
}
} // namespace

namespace OutputChecks
{
float peakOf (const juce::AudioBuffer<float>& block, int numChannels)
{
    float peak = 0.0f;
    for (int channel = 0; channel < juce::jmin (numChannels, block.getNumChannels()); ++channel)
    {
        const auto* samples = block.getReadPointer (channel);
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            // A NaN returns at once, so any comparison the caller makes with the peak fails
            // instead of the NaN being lost in jmax.
            if (std::isnan (samples[i]))
                return samples[i];
            peak = juce::jmax (peak, std::abs (samples[i]));
        }
    }
    return peak;
}

bool allFinite (const juce::AudioBuffer<float>& block)
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const auto* samples = block.getReadPointer (channel);
        for (int i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                return false;
    }
    return true;
}

// Only subnormals fail; exact zeros and infinities do not.
bool noSubnormals (const juce::AudioBuffer<float>& block)
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const auto* samples = block.getReadPointer (channel);
        for (int i = 0; i < block.getNumSamples(); ++i)
            if (std::fpclassify (samples[i]) == FP_SUBNORMAL)
                return false;
    }
    return true;
}

float limitFor (const PluginDriver& driver, float inputPeak)
{
    // Mix is held in percent, so 0.01 maps it onto the 0..1 share limitAt expects.
    return limitAt (driver.plainValue (ParamID::mix) * 0.01f,
                    juce::Decibels::decibelsToGain (driver.plainValue (ParamID::inputGain)),
                    juce::Decibels::decibelsToGain (driver.plainValue (ParamID::outputGain)),
                    inputPeak);
}

// The fully dry bound and the fully wet bound are added, and the sum covers every mix in 0..1. At
// +24 dB (≈15.85 times) on both gains with input peak 1, this comes to about 251.4 + 49.3 ≈ 300.7.
float limitForAnyParameters (float inputPeak)
{
    const auto largestGain = juce::Decibels::decibelsToGain (largestGainDb);
    return limitAt (0.0f, largestGain, largestGain, inputPeak) + limitAt (1.0f, largestGain, largestGain, 0.0f);
}
} // namespace OutputChecks
