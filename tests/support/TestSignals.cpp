/*
 * Fills each channel with uniform noise in -peak..peak from one seeded juce::Random. The same seed
 * gives the same buffer, and each channel continues the sequence where the previous one stopped.
 */
#include "TestSignals.h"

namespace TestSignals
{
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, juce::int64 seed, float peak)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, peak * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}
} // namespace TestSignals
