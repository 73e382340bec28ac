#include "processor/stages/CutFilter.h"

#include "processor/InlineCalls.h"
#include "processor/SmoothedTarget.h"
#include "processor/stages/FilterChannelPairs.h"
#include "processor/stages/SampleRateLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float noPendingTarget = std::numeric_limits<float>::quiet_NaN();
} // namespace

CutFilter::CutFilter (CoefficientMaker makerToUse)
    : maker (makerToUse),
      sharedCoefficients (new juce::dsp::IIR::Coefficients<float>()),
      pendingTarget (noPendingTarget)
{
}

void CutFilter::prepare (double newSampleRate, int numChannels)
{
    const auto rate = SampleRateLimits::isUsable (newSampleRate) ? newSampleRate : (double) sampleRate;
    sampleRate = (float) rate;

    filters.resize ((size_t) std::max (1, numChannels));

    for (auto& filter : filters)
        filter.coefficients = sharedCoefficients;

    pendingTarget.store (noPendingTarget);
    cutoff.reset (rate, rampSeconds);
    cutoff.setCurrentAndTargetValue (startCutoff);

    currentCutoff = startCutoff;
    updateCoefficients (startCutoff);

    // After the coefficients, so each filter sizes its state for the second order here, not in process.
    for (auto& filter : filters)
        filter.reset();
}

void CutFilter::setTargetCutoff (float hz) noexcept
{
    if (std::isfinite (hz))
        pendingTarget.store (hz);
}

void CutFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    takePendingTarget();

    const auto numChannels = std::min (buffer.getNumChannels(), (int) filters.size());

    if (cutoffSettled())
    {
        filterChannelPairs (filters, buffer, numChannels);
        return;
    }

    for (int channel = 0; channel < numChannels; ++channel)
        filterChannel (buffer.getWritePointer (channel), buffer.getNumSamples(), filters[(size_t) channel]);
}

ORVANE_INLINE_CALLS void CutFilter::processInSeries (CutFilter& first, CutFilter& second, juce::AudioBuffer<float>& buffer) noexcept
{
    first.takePendingTarget();
    second.takePendingTarget();

    constexpr int stereo = 2;
    const auto bothSettled = first.cutoffSettled() && second.cutoffSettled();
    const auto fitsBoth = first.filters.size() >= stereo && second.filters.size() >= stereo;

    if (! bothSettled || ! fitsBoth || buffer.getNumChannels() != stereo)
    {
        first.process (buffer);
        second.process (buffer);
        return;
    }

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    auto& firstLeft = first.filters[0];
    auto& firstRight = first.filters[1];
    auto& secondLeft = second.filters[0];
    auto& secondRight = second.filters[1];

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto l = firstLeft.processSample (left[i]);
        const auto r = firstRight.processSample (right[i]);
        left[i] = secondLeft.processSample (l);
        right[i] = secondRight.processSample (r);
    }
}

// With no glide step left, every sample of the block would find the cutoff
// unchanged: the coefficients hold for the whole block.
bool CutFilter::cutoffSettled() const noexcept
{
    return ! cutoff.isSmoothing() && cutoff.getTargetValue() == currentCutoff;
}

void CutFilter::updateCoefficients (float hz) noexcept
{
    // Rewriting the one shared set in place keeps every channel on the same
    // coefficients and allocates nothing once the set has its storage.
    *sharedCoefficients = maker ((double) sampleRate, designFrequency (hz), quality);
}

// From twice the highest cutoff up, every cutoff an owner passes lies at or
// below Nyquist and is built as asked.
float CutFilter::designFrequency (float hz) const noexcept
{
    if (sampleRate >= 2.0f * highestCutoff)
        return std::min (hz, highestCutoff);

    return SampleRateLimits::limitCoefficientFrequency (hz, sampleRate);
}

void CutFilter::takePendingTarget() noexcept
{
    const auto target = pendingTarget.exchange (noPendingTarget);

    if (! std::isnan (target))
        setTargetUnlessClose (cutoff, target);
}

void CutFilter::filterChannel (float* samples, int numSamples, juce::dsp::IIR::Filter<float>& filter) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto hz = cutoff.getNextValue();

        if (hz != currentCutoff)
        {
            currentCutoff = hz;
            updateCoefficients (hz);
        }

        samples[i] = filter.processSample (samples[i]);
    }
}
