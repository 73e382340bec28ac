#pragma once

#include "processor/FilterLanes.h"

#include <JuceHeader.h>

#include <algorithm>
#include <array>
#include <vector>

// A slice of each channel of a buffer as SIMD frames, one channel per frame,
// for filters that run over frames (see FilterLanes). Sized off the audio
// thread; loading and storing allocate nothing.
class ChannelFrames
{
public:
    static constexpr int sliceLength = 256;

    void prepare (int numChannels) { frames.resize ((size_t) std::max (1, numChannels)); }

    int getNumChannels() const noexcept { return (int) frames.size(); }

    FilterLanes::Frame* operator[] (int channel) noexcept { return frames[(size_t) channel].data(); }

    // Samples [start, start + length) of the first numChannels channels, times gain.
    void load (const juce::AudioBuffer<float>& buffer, int numChannels, int start, int length, float gain = 1.0f) noexcept
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel, start);
            auto* channelFrames = (*this)[channel];

            for (int i = 0; i < length; ++i)
                channelFrames[i] = FilterLanes::Frame::expand (samples[i] * gain);
        }
    }

    void store (juce::AudioBuffer<float>& buffer, int numChannels, int start, int length) noexcept
    {
        for (int channel = 0; channel < numChannels; ++channel)
            FilterLanes::store ((*this)[channel], buffer.getWritePointer (channel, start), length);
    }

private:
    std::vector<std::array<FilterLanes::Frame, sliceLength>> frames;
};
