#pragma once

#include "processor/InlineCalls.h"

#include <JuceHeader.h>

#include <vector>

// Runs each channel of a buffer through its own JUCE filter. The channels go
// in pairs, sample by sample, so the two filters' recurrences overlap; each
// filter still sees its channel's samples in order, so the result is what a
// channel-by-channel loop gives.
ORVANE_INLINE_CALLS inline void filterChannelPairs (std::vector<juce::dsp::IIR::Filter<float>>& filters, juce::AudioBuffer<float>& buffer,
                                int numChannels) noexcept
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto numSamples = buffer.getNumSamples();
    int channel = 0;

    for (; channel + 1 < numChannels; channel += 2)
    {
        auto& left = filters[(size_t) channel];
        auto& right = filters[(size_t) channel + 1];
        float* l = channels[channel];
        float* r = channels[channel + 1];

        for (int i = 0; i < numSamples; ++i)
        {
            l[i] = left.processSample (l[i]);
            r[i] = right.processSample (r[i]);
        }
    }

    if (channel < numChannels)
    {
        auto& filter = filters[(size_t) channel];
        float* samples = channels[channel];

        for (int i = 0; i < numSamples; ++i)
            samples[i] = filter.processSample (samples[i]);
    }
}
