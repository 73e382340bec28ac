#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace TestSignals
{
// Deterministic white noise within -peak..peak, a different stretch of it on each channel.
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, juce::int64 seed = 1, float peak = 1.0f);
} // namespace TestSignals
