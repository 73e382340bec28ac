#pragma once

#include "processor/FilterLanes.h"

#include <JuceHeader.h>

#include <algorithm>
#include <array>
#include <vector>

// A slice of a buffer's channels as SIMD frames, the channels side by side in
// the lanes (see FilterLanes): channel c rides in lane c % 4 of group c / 4,
// so one filter over a group's frames filters up to four channels at once. A
// group of one channel carries it in every lane. Sized off the audio thread;
// loading and storing allocate nothing.
class ChannelFrames
{
public:
    static constexpr int sliceLength = 256;
    static constexpr int lanes = (int) FilterLanes::Frame::SIMDNumElements;

    static int groupsFor (int numChannels) noexcept { return (numChannels + lanes - 1) / lanes; }

    // Frames for max(1, numChannels) channels.
    void prepare (int numChannels)
    {
        channels = std::max (1, numChannels);
        frames.resize ((size_t) groupsFor (channels));
    }

    int getNumChannels() const noexcept { return channels; }

    FilterLanes::Frame* operator[] (int group) noexcept { return frames[(size_t) group].data(); }

    // Samples [start, start + length) of the first numChannels channels, times gain.
    void load (const juce::AudioBuffer<float>& buffer, int numChannels, int start, int length, float gain = 1.0f) noexcept
    {
        for (int group = 0; group < groupsFor (numChannels); ++group)
        {
            const auto first = group * lanes;
            const auto count = std::min (lanes, numChannels - first);
            auto* groupFrames = (*this)[group];

            if (count == 1)
                loadOne (buffer.getReadPointer (first, start), groupFrames, length, gain);
            else if (count == 2)
                loadTwo (buffer.getReadPointer (first, start), buffer.getReadPointer (first + 1, start), groupFrames, length, gain);
            else
                loadLanes (buffer, first, count, start, groupFrames, length, gain);
        }
    }

    void store (juce::AudioBuffer<float>& buffer, int numChannels, int start, int length) noexcept
    {
        for (int group = 0; group < groupsFor (numChannels); ++group)
        {
            const auto first = group * lanes;
            const auto* groupFrames = (*this)[group];

            for (int lane = 0; lane < std::min (lanes, numChannels - first); ++lane)
            {
                auto* samples = buffer.getWritePointer (first + lane, start);

                for (int i = 0; i < length; ++i)
                    samples[i] = groupFrames[i].get ((size_t) lane);
            }
        }
    }

private:
    static void loadOne (const float* samples, FilterLanes::Frame* groupFrames, int length, float gain) noexcept
    {
        for (int i = 0; i < length; ++i)
            groupFrames[i] = FilterLanes::Frame::expand (samples[i] * gain);
    }

    static void loadTwo (const float* left, const float* right, FilterLanes::Frame* groupFrames, int length, float gain) noexcept
    {
        for (int i = 0; i < length; ++i)
            groupFrames[i] = FilterLanes::stereoFrame (left[i] * gain, right[i] * gain);
    }

    static void loadLanes (const juce::AudioBuffer<float>& buffer, int first, int count, int start, FilterLanes::Frame* groupFrames,
                           int length, float gain) noexcept
    {
        for (int i = 0; i < length; ++i)
        {
            alignas (sizeof (FilterLanes::Frame)) std::array<float, lanes> values {};

            for (int lane = 0; lane < count; ++lane)
                values[(size_t) lane] = buffer.getSample (first + lane, start + i) * gain;

            groupFrames[i] = FilterLanes::Frame::fromRawArray (values.data());
        }
    }

    int channels = 0;
    std::vector<std::array<FilterLanes::Frame, sliceLength>> frames;
};
