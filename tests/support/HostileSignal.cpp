/*
 * Produces test input one sample at a time from a running sample position shared by all channels.
 * fill rewinds that position for each channel and then moves it one block ahead, so the next block
 * continues the signal. Only the random draws for noise keep advancing across channels.
 */
#include "HostileSignal.h"

#include <limits>

namespace
{
// A square wave of about 100 Hz at 48 kHz: the hardest case for filter overshoot.
constexpr juce::int64 squareHalfPeriod = 240;
} // namespace

HostileSignal::HostileSignal (Kind kindToMake, juce::int64 seed) : signalKind (kindToMake), random (seed) {}

bool HostileSignal::isFinite() const noexcept
{
    return signalKind != Kind::notANumber && signalKind != Kind::positiveInfinity
        && signalKind != Kind::negativeInfinity && signalKind != Kind::scatteredNonFinite;
}

const char* HostileSignal::nameOf (Kind kind) noexcept
{
    switch (kind)
    {
        case Kind::silence:            return "silence";
        case Kind::noise:              return "noise";
        case Kind::impulse:            return "impulse";
        case Kind::fullScaleDc:        return "full-scale DC";
        case Kind::fullScaleSquare:    return "full-scale square";
        case Kind::subnormal:          return "subnormals";
        case Kind::notANumber:         return "NaN";
        case Kind::positiveInfinity:   return "+infinity";
        case Kind::negativeInfinity:   return "-infinity";
        case Kind::scatteredNonFinite: return "scattered NaN and infinity";
    }
    return "?";
}

float HostileSignal::nextSample() noexcept
{
    const auto index = position++;

    switch (signalKind)
    {
        case Kind::silence:          return 0.0f;
        case Kind::noise:            return random.nextFloat() * 2.0f - 1.0f;
        case Kind::impulse:          return index == 0 ? 1.0f : 0.0f;
        case Kind::fullScaleDc:      return 1.0f;
        // Signs flip every 240 samples: indices 0 to 239 give 1 and 240 to 479 give -1. That is a
        // 480-sample period.
        case Kind::fullScaleSquare:  return (index / squareHalfPeriod) % 2 == 0 ? 1.0f : -1.0f;
        // The sign alternates and the magnitude climbs from 1 to 1000 times denorm_min, which
        // stays well below the smallest normal float.
        case Kind::subnormal:        return (index % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min() * static_cast<float> (1 + index % 1000);
        case Kind::notANumber:       return std::numeric_limits<float>::quiet_NaN();
        case Kind::positiveInfinity: return std::numeric_limits<float>::infinity();
        case Kind::negativeInfinity: return -std::numeric_limits<float>::infinity();
        case Kind::scatteredNonFinite:
        {
            // Values 0 to 2 of 64 are non-finite, so about 3 samples in 64 are NaN or infinity.
            const auto dice = random.nextInt (64);
            if (dice == 0)
                return std::numeric_limits<float>::quiet_NaN();
            if (dice == 1)
                return std::numeric_limits<float>::infinity();
            if (dice == 2)
                return -std::numeric_limits<float>::infinity();
            return random.nextFloat() * 2.0f - 1.0f;
        }
    }
    return 0.0f;
}

void HostileSignal::fill (juce::AudioBuffer<float>& block, int numChannels)
{
    // Channels beyond the buffer's own count are ignored.
    const auto channels = juce::jmin (numChannels, block.getNumChannels());
    const auto start = position;

    for (int channel = 0; channel < channels; ++channel)
    {
        // Rewinding gives every channel the same index-based samples. Noise and scattered values
        // still differ per channel because random is not rewound.
        position = start;
        auto* samples = block.getWritePointer (channel);
        for (int i = 0; i < block.getNumSamples(); ++i)
            samples[i] = nextSample();
    }
    // The position moves by one block even when no channel is filled.
    position = start + block.getNumSamples();
}
