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

CutFilter::CutFilter (Response responseToUse)
    : response (responseToUse),
      pendingTarget (noPendingTarget)
{
}

void CutFilter::prepare (double newSampleRate, int numChannels)
{
    const auto rate = SampleRateLimits::isUsable (newSampleRate) ? newSampleRate : (double) sampleRate;
    sampleRate = (float) rate;

    frames.prepare (numChannels);
    sections.resize ((size_t) ChannelFrames::groupsFor (getNumChannels()));

    for (auto& section : sections)
        section.reset();

    pendingTarget.store (noPendingTarget);
    cutoff.reset (rate, rampSeconds);
    smoothingStart.restart();
    settleOn (startCutoff);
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

    // Only a target taken after the start glides, so the start has ended before a block gets here.
    const auto numChannels = std::min (buffer.getNumChannels(), getNumChannels());

    // A block with no channels leaves the glide where it was.
    if (numChannels == 0)
        return;

    for (int start = 0; start < buffer.getNumSamples(); start += ChannelFrames::sliceLength)
    {
        const auto length = std::min (ChannelFrames::sliceLength, buffer.getNumSamples() - start);
        frames.load (buffer, numChannels, start, length);
        glideThrough (ChannelFrames::groupsFor (numChannels), length);
        frames.store (buffer, numChannels, start, length);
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

// Every group of channels through each filter in turn, a few samples at a
// time, so that the filters' recurrences overlap.
ORVANE_INLINE_CALLS void CutFilter::filterSettledInTurns (std::initializer_list<CutFilter*> cuts, juce::AudioBuffer<float>& buffer) noexcept
{
    auto numChannels = buffer.getNumChannels();

    for (auto* cut : cuts)
        numChannels = std::min (numChannels, cut->getNumChannels());

    auto& frames = (*cuts.begin())->frames;
    const auto numGroups = ChannelFrames::groupsFor (numChannels);

    for (int start = 0; start < buffer.getNumSamples(); start += ChannelFrames::sliceLength)
    {
        const auto length = std::min (ChannelFrames::sliceLength, buffer.getNumSamples() - start);
        frames.load (buffer, numChannels, start, length);

        FilterLanes::inTurns (length, [&] (int turnStart, int turnLength) {
            for (auto* cut : cuts)
                for (int group = 0; group < numGroups; ++group)
                    cut->filterSettled (group, frames[group] + turnStart, turnLength);
        });

        frames.store (buffer, numChannels, start, length);
    }

    for (auto* cut : cuts)
        cut->endBlock (buffer.getNumSamples(), numChannels);
}

// With no glide step left, every sample of the block would find the cutoff
// unchanged: the coefficients hold for the whole block.
bool CutFilter::glides() const noexcept
{
    return cutoff.isSmoothing() || cutoff.getTargetValue() != currentCutoff;
}

void CutFilter::updateCoefficients (float hz) noexcept
{
    coefficients = StateVariableSection::design ((double) sampleRate, designFrequency (hz), quality);
}

float CutFilter::designFrequency (float hz) const noexcept
{
    return SampleRateLimits::limitCoefficientFrequency (std::min (hz, highestCutoff), highestCutoff, sampleRate);
}

void CutFilter::beginBlock() noexcept
{
    const auto target = pendingTarget.exchange (noPendingTarget);

    if (std::isnan (target))
        return;

    if (smoothingStart.isStarting())
        settleOn (target);
    else
        setTargetUnlessClose (cutoff, target);
}

// The cutoff and its coefficients at hz at once, with no glide.
void CutFilter::settleOn (float hz) noexcept
{
    cutoff.setCurrentAndTargetValue (hz);
    currentCutoff = hz;
    updateCoefficients (hz);
}

// Sample position by sample position while the cutoff glides, every channel
// on the cutoff of that position, then the rest of the slice in one go.
void CutFilter::glideThrough (int numGroups, int numFrames) noexcept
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

        for (int group = 0; group < numGroups; ++group)
            filterFrames (group, frames[group] + i, 1);
    }

    for (int group = 0; group < numGroups; ++group)
        filterFrames (group, frames[group] + i, numFrames - i);
}
