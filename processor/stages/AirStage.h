#pragma once

#include "processor/ChannelFrames.h"
#include "processor/FilterLanes.h"
#include "processor/SmoothingStart.h"

#include <JuceHeader.h>

#include <vector>

// A high shelf at 10 kHz with 0 to +12 dB of gain. The gain glides over 2 ms
// worth of steps, but advances one step per block, so a change takes that many
// blocks to arrive. Amounts set after prepare and before the first sample are
// not changes: the gain starts at the last of them, with no glide.
class AirStage
{
public:
    static constexpr float cornerHz = 10000.0f;
    static constexpr float quality = 0.7071f;
    static constexpr float maxGainDb = 12.0f;
    static constexpr double rampSeconds = 0.002;

    // Sizes and clears filters for max(1, numChannels) channels and puts the
    // shelf at 0 dB until the first amount arrives, which sets it at once. A
    // rate that is not finite and positive is ignored (the previous one stays).
    void prepare (double newSampleRate, int numChannels);

    // amountPercent 0..100 (clamped) becomes a gain target of 0..+12 dB.
    void setAmount (float amountPercent) noexcept;

    // Rewrites every filter's coefficients for a shelf gain. At 20 kHz and
    // below, the corner moves down to 0.45 x rate; up to 20.4 kHz, to 0.49 x rate.
    void updateCoefficients (float gainDbToUse) noexcept;

    // Filters the buffer in place. Channels beyond the prepared ones are left untouched.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // For owners that run the shelf together with other stages: beginBlock
    // takes the block's gain step (process does it too), then filterFrames runs
    // one group's frames (laid out as ChannelFrames lays them) through its
    // shelf in place, and endBlock tells the stage what the block held, which
    // ends the start after prepare once a sample has gone through.
    void beginBlock() noexcept;
    void endBlock (int numSamples, int numChannels) noexcept { smoothingStart.blockProcessed (numSamples, numChannels); }
    int getNumChannels() const noexcept { return frames.getNumChannels(); }
    void filterFrames (int group, FilterLanes::Frame* groupFrames, int numFrames) noexcept
    {
        FilterLanes::filter (filters[(size_t) group], groupFrames, numFrames);
    }

private:
    friend struct StageTestAccess;

    float cornerFrequency() const noexcept;

    float sampleRate = 44100.0f;
    float currentDb = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gainDb;
    SmoothingStart smoothingStart;

    // One filter per group of channels in ChannelFrames' layout, each with its
    // own coefficient set; all sets hold the same values.
    std::vector<FilterLanes::Filter> filters;
    ChannelFrames frames;
};
