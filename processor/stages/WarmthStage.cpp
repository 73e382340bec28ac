#include "processor/stages/WarmthStage.h"

#include "processor/stages/FastExactTanh.h"
#include "processor/stages/SampleRateLimits.h"

#include <algorithm>

namespace
{
// The curve is tanh (0.85 x + 0.15 x |x|); this is what goes into the tanh.
float curveArgument (float x) noexcept
{
    const auto sign = x >= 0.0f ? 1.0f : -1.0f;
    return (sign * (x * x)) * 0.15f + x * 0.85f;
}
} // namespace

void WarmthStage::prepare (double newSampleRate, int largestBlock, int numChannels)
{
    if (SampleRateLimits::isUsable (newSampleRate))
        sampleRate = newSampleRate;

    using Oversampling = juce::dsp::Oversampling<float>;

    // One two-times half-band stage, maximum quality; JUCE then uses transition
    // widths 0.05 / 0.06 and stop bands of -90 / -75 dB for up / down.
    oversampler.reset();
    preparedChannels = std::max (0, numChannels);

    if (preparedChannels > 0)
    {
        oversampler = std::make_unique<Oversampling> ((size_t) numChannels, 1,
                                                      Oversampling::filterHalfBandPolyphaseIIR, true, false);
        sliceLength = std::max (1, largestBlock);
        oversampler->initProcessing ((size_t) sliceLength);
    }

    drive.reset (sampleRate, rampSeconds);
    smoothingStart.restart();
    setAmount (0.0f);
}

void WarmthStage::setAmount (float amountPercent) noexcept
{
    const auto amount = amountPercent < 0.0f ? 0.0f : std::min (amountPercent, 100.0f);
    smoothingStart.setTarget (drive, juce::Decibels::decibelsToGain (amount * maxDriveDb / 100.0f));
    enabled = amount > onAbovePercent;
}

void WarmthStage::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = std::min (buffer.getNumChannels(), preparedChannels);

    // Also while off: switched on later, the stage ramps its drive from where it stands.
    smoothingStart.blockProcessed (buffer.getNumSamples(), numChannels);

    if (! enabled || oversampler == nullptr)
        return;

    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numChannels, (size_t) buffer.getNumSamples());

    // The oversampler's buffers hold sliceLength samples; a longer block from a
    // misbehaving host would otherwise be written past their end.
    for (size_t start = 0; start < block.getNumSamples(); start += (size_t) sliceLength)
        processSlice (block.getSubBlock (start, std::min ((size_t) sliceLength, block.getNumSamples() - start)));
}

void WarmthStage::processSlice (juce::dsp::AudioBlock<float> slice) noexcept
{
    saturate (oversampler->processSamplesUp (slice));
    oversampler->processSamplesDown (slice);
}

void WarmthStage::saturate (juce::dsp::AudioBlock<float> oversampled) noexcept
{
    for (size_t channel = 0; channel < oversampled.getNumChannels(); ++channel)
    {
        auto* samples = oversampled.getChannelPointer (channel);

        for (size_t i = 0; i < oversampled.getNumSamples(); ++i)
            samples[i] = curveArgument (drive.getNextValue() * samples[i]);

        FastExactTanh::applyInPlace (samples, oversampled.getNumSamples());
    }
}
