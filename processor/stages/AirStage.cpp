#include "processor/stages/AirStage.h"

#include "processor/stages/FilterChannelPairs.h"
#include "processor/stages/SampleRateLimits.h"

#include <algorithm>

void AirStage::prepare (double newSampleRate, int numChannels)
{
    const auto rate = SampleRateLimits::isUsable (newSampleRate) ? newSampleRate : (double) sampleRate;
    sampleRate = (float) rate;

    filters.resize ((size_t) std::max (1, numChannels));

    for (auto& filter : filters)
        filter.coefficients = new juce::dsp::IIR::Coefficients<float>();

    gainDb.reset (rate, rampSeconds);
    gainDb.setCurrentAndTargetValue (0.0f);

    currentDb = 0.0f;
    updateCoefficients (0.0f);

    // After the coefficients, so each filter sizes its state for the second order here, not in process.
    for (auto& filter : filters)
        filter.reset();
}

void AirStage::setAmount (float amountPercent) noexcept
{
    gainDb.setTargetValue (juce::jlimit (0.0f, 100.0f, amountPercent) * maxGainDb / 100.0f);
}

void AirStage::updateCoefficients (float gainDbToUse) noexcept
{
    const auto shelf = juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (
        (double) sampleRate,
        SampleRateLimits::limitCoefficientFrequency (cornerHz, sampleRate),
        quality,
        juce::Decibels::decibelsToGain (gainDbToUse));

    // Each filter keeps a set of its own; once sized, rewriting it allocates nothing.
    for (auto& filter : filters)
        *filter.coefficients = shelf;
}

void AirStage::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto blockGainDb = gainDb.getNextValue();

    if (blockGainDb != currentDb)
    {
        currentDb = blockGainDb;
        updateCoefficients (blockGainDb);
    }

    filterChannelPairs (filters, buffer, std::min (buffer.getNumChannels(), (int) filters.size()));
}
