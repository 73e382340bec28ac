#include "processor/stages/AirStage.h"

#include "processor/stages/SampleRateLimits.h"

#include <algorithm>

void AirStage::prepare (double newSampleRate, int numChannels)
{
    const auto rate = SampleRateLimits::isUsable (newSampleRate) ? newSampleRate : (double) sampleRate;
    sampleRate = (float) rate;

    frames.prepare (numChannels);
    filters.resize ((size_t) ChannelFrames::groupsFor (getNumChannels()));

    for (auto& filter : filters)
        filter.coefficients = new juce::dsp::IIR::Coefficients<float>();

    gainDb.reset (rate, rampSeconds);
    gainDb.setCurrentAndTargetValue (0.0f);
    smoothingStart.restart();

    currentDb = 0.0f;
    updateCoefficients (0.0f);

    // After the coefficients, so each filter sizes its state for the second order here, not in process.
    for (auto& filter : filters)
        filter.reset();
}

void AirStage::setAmount (float amountPercent) noexcept
{
    smoothingStart.setTarget (gainDb, juce::jlimit (0.0f, 100.0f, amountPercent) * maxGainDb / 100.0f);
}

void AirStage::updateCoefficients (float gainDbToUse) noexcept
{
    const auto shelf = juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (
        (double) sampleRate, cornerFrequency(), quality, juce::Decibels::decibelsToGain (gainDbToUse));

    // Each filter keeps a set of its own; once sized, rewriting it allocates nothing.
    for (auto& filter : filters)
        *filter.coefficients = shelf;
}

float AirStage::cornerFrequency() const noexcept
{
    return SampleRateLimits::limitCoefficientFrequency (cornerHz, cornerHz, sampleRate);
}

void AirStage::process (juce::AudioBuffer<float>& buffer) noexcept
{
    beginBlock();

    const auto numChannels = std::min (buffer.getNumChannels(), getNumChannels());

    for (int start = 0; start < buffer.getNumSamples(); start += ChannelFrames::sliceLength)
    {
        const auto length = std::min (ChannelFrames::sliceLength, buffer.getNumSamples() - start);
        frames.load (buffer, numChannels, start, length);

        FilterLanes::inTurns (length, [&] (int turnStart, int turnLength) {
            for (int group = 0; group < ChannelFrames::groupsFor (numChannels); ++group)
                filterFrames (group, frames[group] + turnStart, turnLength);
        });

        frames.store (buffer, numChannels, start, length);
    }

    endBlock (buffer.getNumSamples(), numChannels);
}

// The gain steps once per block, before the block's first sample, so the
// coefficients change at most once per block.
void AirStage::beginBlock() noexcept
{
    const auto blockGainDb = gainDb.getNextValue();

    if (blockGainDb != currentDb)
    {
        currentDb = blockGainDb;
        updateCoefficients (blockGainDb);
    }
}
