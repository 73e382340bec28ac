/*
 * Builds stereo test buffers and compares or measures what stages return. makeConstant and
 * makeImpulse make inputs, sameSamples and sameBuffers report the first differing sample as a
 * gtest message, and peakOf gives the largest magnitude, or infinity if any sample is not finite.
 */
#pragma once

#include "tests/support/TestSignals.h"

#include <JuceHeader.h>

#include <gtest/gtest.h>

#include <cmath>

namespace StageTestSignals
{
using TestSignals::makeNoise;

inline juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float value)
{
    // Every sample is overwritten by the fill below, so the buffer needs no clearing first.
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);

    return buffer;
}

inline juce::AudioBuffer<float> makeImpulse (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // A JUCE buffer starts out with undefined contents, so it is cleared before the single 1 is
    // set.
    buffer.clear();

    for (int channel = 0; channel < numChannels; ++channel)
        buffer.setSample (channel, 0, 1.0f);

    return buffer;
}

// Bit for bit, so a test can tell "the same arithmetic" from "close enough".
inline ::testing::AssertionResult sameSamples (const float* expected, const float* actual, int numSamples)
{
    // Written as a negated == so that any NaN counts as a mismatch, even against another NaN; 0.0
    // and -0.0 still count as equal.
    for (int i = 0; i < numSamples; ++i)
        if (! (expected[i] == actual[i]))
            return ::testing::AssertionFailure() << "sample " << i << ": expected " << expected[i] << ", got " << actual[i];

    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult sameBuffers (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual)
{
    // Shapes are compared first, so the loops never read past the shorter buffer.
    if (expected.getNumChannels() != actual.getNumChannels() || expected.getNumSamples() != actual.getNumSamples())
        return ::testing::AssertionFailure() << "buffer shapes differ";

    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        if (auto result = sameSamples (expected.getReadPointer (channel), actual.getReadPointer (channel), expected.getNumSamples()); ! result)
            return result << " on channel " << channel;

    return ::testing::AssertionSuccess();
}

inline float peakOf (const juce::AudioBuffer<float>& buffer)
{
    auto peak = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = buffer.getSample (channel, i);

            // Returns at once, so callers' bounds such as less than 20 fail and std::isfinite on
            // the result shows the fault.
            if (! std::isfinite (sample))
                return std::numeric_limits<float>::infinity();

            peak = std::max (peak, std::abs (sample));
        }

    // An empty buffer gives 0.
    return peak;
}
} // namespace StageTestSignals
