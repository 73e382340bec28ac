#include "processor/stages/CutFilter.h"

#include "processor/InlineCalls.h"
#include "processor/SmoothedTarget.h"
#include "processor/stages/SampleRateLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float noPendingTarget = std::numeric_limits<float>::quiet_NaN();
} // namespace

CutFilter::CutFilter (Design designToUse)
    : design (designToUse),
      sharedCoefficients (new juce::dsp::IIR::Coefficients<float>()),
      preciseCoefficients (new juce::dsp::IIR::Coefficients<double>()),
      pendingTarget (noPendingTarget)
{
}

void CutFilter::prepare (double newSampleRate, int numChannels)
{
    const auto rate = SampleRateLimits::isUsable (newSampleRate) ? newSampleRate : (double) sampleRate;
    sampleRate = (float) rate;
    precise = rate > highestSinglePrecisionRate;

    const auto numFilters = (size_t) std::max (1, numChannels);
    filters.resize (numFilters);
    preciseFilters.resize (numFilters);
    frames.prepare ((int) numFilters);

    for (auto& filter : filters)
        filter.coefficients = sharedCoefficients;

    for (auto& filter : preciseFilters)
        filter.coefficients = preciseCoefficients;

    pendingTarget.store (noPendingTarget);
    cutoff.reset (rate, rampSeconds);
    cutoff.setCurrentAndTargetValue (startCutoff);

    currentCutoff = startCutoff;
    updateCoefficients (startCutoff);

    // After the coefficients, so each filter sizes its state for the second order here, not in process.
    for (auto& filter : filters)
        filter.reset();

    for (auto& filter : preciseFilters)
        filter.reset();
}

void CutFilter::setTargetCutoff (float hz) noexcept
{
    if (std::isfinite (hz))
        pendingTarget.store (hz);
}

void CutFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    beginBlock();

    if (! glides())
    {
        filterSettledInTurns ({ this }, buffer);
        return;
    }

    const auto numChannels = std::min (buffer.getNumChannels(), getNumChannels());

    // The cutoff's glide runs on from one channel into the next, so the channels go one after another.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int start = 0; start < buffer.getNumSamples(); start += ChannelFrames::sliceLength)
        {
            const auto length = std::min (ChannelFrames::sliceLength, buffer.getNumSamples() - start);
            FilterLanes::load (samples + start, frames[0], length);
            filterChannel (channel, frames[0], length);
            FilterLanes::store (frames[0], samples + start, length);
        }
    }
}

void CutFilter::processInSeries (CutFilter& first, CutFilter& second, juce::AudioBuffer<float>& buffer) noexcept
{
    first.beginBlock();
    second.beginBlock();

    if (first.glides() || second.glides())
    {
        first.process (buffer);
        second.process (buffer);
        return;
    }

    filterSettledInTurns ({ &first, &second }, buffer);
}

// Every channel through each filter in turn, a few samples at a time, so that
// the filters' recurrences overlap.
ORVANE_INLINE_CALLS void CutFilter::filterSettledInTurns (std::initializer_list<CutFilter*> cuts, juce::AudioBuffer<float>& buffer) noexcept
{
    auto numChannels = buffer.getNumChannels();

    for (auto* cut : cuts)
        numChannels = std::min (numChannels, cut->getNumChannels());

    auto& frames = (*cuts.begin())->frames;

    for (int start = 0; start < buffer.getNumSamples(); start += ChannelFrames::sliceLength)
    {
        const auto length = std::min (ChannelFrames::sliceLength, buffer.getNumSamples() - start);
        frames.load (buffer, numChannels, start, length);

        FilterLanes::inTurns (length, [&] (int turnStart, int turnLength) {
            for (auto* cut : cuts)
                for (int channel = 0; channel < numChannels; ++channel)
                    cut->filterSettled (channel, frames[channel] + turnStart, turnLength);
        });

        frames.store (buffer, numChannels, start, length);
    }
}

// With no glide step left, every sample of the block would find the cutoff
// unchanged: the coefficients hold for the whole block.
bool CutFilter::glides() const noexcept
{
    return cutoff.isSmoothing() || cutoff.getTargetValue() != currentCutoff;
}

void CutFilter::updateCoefficients (float hz) noexcept
{
    const auto frequency = designFrequency (hz);

    // Rewriting the one shared set in place keeps every channel on the same
    // coefficients and allocates nothing once the set has its storage.
    if (precise)
        *preciseCoefficients = design.precise ((double) sampleRate, (double) frequency, (double) quality);
    else
        *sharedCoefficients = design.single ((double) sampleRate, frequency, quality);
}

float CutFilter::designFrequency (float hz) const noexcept
{
    return SampleRateLimits::limitCoefficientFrequency (std::min (hz, highestCutoff), highestCutoff, sampleRate);
}

void CutFilter::beginBlock() noexcept
{
    const auto target = pendingTarget.exchange (noPendingTarget);

    if (! std::isnan (target))
        setTargetUnlessClose (cutoff, target);
}

// Sample by sample while the cutoff glides, then the rest of the slice in one go.
void CutFilter::filterChannel (int channel, Frame* channelFrames, int numFrames) noexcept
{
    int i = 0;

    for (; i < numFrames && glides(); ++i)
    {
        const auto hz = cutoff.getNextValue();

        if (hz != currentCutoff)
        {
            currentCutoff = hz;
            updateCoefficients (hz);
        }

        filterFrames (channel, channelFrames + i, 1);
    }

    filterFrames (channel, channelFrames + i, numFrames - i);
}
