/*
 * Ducks a wet buffer by the level of a key buffer. Per slice, each keyed channel's detector
 * follows its rectified key with a one-pole envelope, and the loudest envelope at each sample
 * becomes a target gain through a soft knee at 4:1. A per-sample smoother turns those targets into
 * gains that multiply every wet channel. Envelopes and the smoothed gain carry over between
 * process calls. setParameters should follow prepare, which resets each detector's release to 150
 * ms.
 */
#include "processor/stages/FocusDucker.h"

#include "processor/stages/SampleRateLimits.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float preparedAttackSeconds = 0.001f;
constexpr float preparedReleaseSeconds = 0.15f;
constexpr float shortestRecoveryMs = 5.0f;
constexpr float deepestThresholdDb = 60.0f;
constexpr float kneeWidthDb = 6.0f;

// Per-sample gain smoothing, deliberately not tied to the sample rate.
constexpr float gainSmoothing = 0.995f;

// Turns a time constant into a per-sample pole: 0.15 s at 48 kHz gives exp (-1 / 7200), about
// 0.99986.
float onePoleCoefficient (float seconds, float sampleRate) noexcept
{
    return std::exp (-1.0f / (seconds * sampleRate));
}

// The rounded start: over^2 / 24 below 6 dB, over - 3 above. The two branches
// do not meet at 6 dB (1.5 against 3 dB), which is how this ducker sounds.
float kneeDb (float overDb) noexcept
{
    return overDb < kneeWidthDb ? overDb * overDb / 24.0f : overDb - 3.0f;
}
} // namespace

void FocusDucker::prepare (double newSampleRate, int numChannels)
{
    if (SampleRateLimits::isUsable (newSampleRate))
        sampleRate = (float) newSampleRate;

    // Keeps at least one detector even for zero channels; process keys no more channels than there
    // are detectors.
    detectors.resize ((size_t) std::max (1, numChannels));

    for (auto& detector : detectors)
    {
        detector.sampleRate = sampleRate;
        detector.attack = onePoleCoefficient (preparedAttackSeconds, sampleRate);
        detector.release = onePoleCoefficient (preparedReleaseSeconds, sampleRate);
        detector.envelope = 0.0f;
    }

    // JUCE sets this on the calling thread only, so it covers only processing that runs on the
    // thread that prepared.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport();
    gain = 1.0f;
}

void FocusDucker::setParameters (float strengthPercent, float recoveryMs) noexcept
{
    // Strength maps linearly with no clamp: 50 % gives -30 dB, a linear threshold of about 0.0316.
    thresholdDb = -(strengthPercent * deepestThresholdDb / 100.0f);
    thresholdGain = juce::Decibels::decibelsToGain (thresholdDb);
    ratio = 4.0f;
    attackMs = 1.0f;

    // Recovery below 5 ms is raised to 5 ms. Before prepare there are no detectors, so this loop
    // then sets nothing.
    const auto releaseSeconds = std::max (recoveryMs, shortestRecoveryMs) * 0.001f;

    for (auto& detector : detectors)
    {
        detector.attack = std::exp (-1.0f / (attackMs * 0.001f * detector.sampleRate));
        detector.release = onePoleCoefficient (releaseSeconds, detector.sampleRate);
    }
}

void FocusDucker::process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& key) noexcept
{
    const auto numKeyed = numKeyedChannels (wet.getNumChannels(), key);

    for (int start = 0; start < wet.getNumSamples(); start += sliceLength)
    {
        const auto length = std::min (sliceLength, wet.getNumSamples() - start);
        const auto gains = gainsFor (key, numKeyed, start, length);

        // A slice at rest leaves the wet samples untouched; otherwise the same gains go to every
        // wet channel, keyed or not.
        if (! gains.allUnity)
            for (int channel = 0; channel < wet.getNumChannels(); ++channel)
                juce::FloatVectorOperations::multiply (wet.getWritePointer (channel, start), gains.values, length);
    }
}

FocusDucker::Gains FocusDucker::gainsFor (const juce::AudioBuffer<float>& key, int numKeyed, int start, int length) noexcept
{
    followKey (key, numKeyed, start, length);
    const auto atRest = turnLevelsIntoGains (length);
    return { slice, atRest };
}

int FocusDucker::numKeyedChannels (int numWetChannels, const juce::AudioBuffer<float>& key) const noexcept
{
    return std::min ({ numWetChannels, key.getNumChannels(), (int) detectors.size() });
}

// The loudest key channel's envelope at each sample of the slice, into `slice`.
// Detectors go through the slice two at a time, so that their recurrences
// overlap, each envelope held in a register.
void FocusDucker::followKey (const juce::AudioBuffer<float>& key, int numKeyed, int start, int length) noexcept
{
    std::fill (slice, slice + length, 0.0f);
    // Key samples past the key buffer's end count as silence, so the envelopes release there
    // instead of reading beyond the key.
    const auto keyed = juce::jlimit (0, length, key.getNumSamples() - start);
    const auto samplesOf = [&key, start] (int channel) { return key.getReadPointer (channel) + start; };
    int channel = 0;

    for (; channel + 1 < numKeyed; channel += 2)
    {
        auto& first = detectors[(size_t) channel];
        auto& second = detectors[(size_t) channel + 1];
        const auto* firstKey = samplesOf (channel);
        const auto* secondKey = samplesOf (channel + 1);
        auto firstEnvelope = first.envelope;
        auto secondEnvelope = second.envelope;

        for (int i = 0; i < length; ++i)
        {
            const auto louder = std::max (slice[i], follow (first, firstEnvelope, i < keyed ? firstKey[i] : 0.0f));
            slice[i] = std::max (louder, follow (second, secondEnvelope, i < keyed ? secondKey[i] : 0.0f));
        }

        first.envelope = firstEnvelope;
        second.envelope = secondEnvelope;
    }

    if (channel < numKeyed)
    {
        auto& detector = detectors[(size_t) channel];
        const auto* keySamples = samplesOf (channel);
        auto envelope = detector.envelope;

        for (int i = 0; i < length; ++i)
            slice[i] = std::max (slice[i], follow (detector, envelope, i < keyed ? keySamples[i] : 0.0f));

        detector.envelope = envelope;
    }
}

float FocusDucker::follow (const Detector& detector, float& envelope, float keySample) noexcept
{
    const auto x = std::abs (keySample);
    // Rising input takes the attack pole and falling input the release pole; a pole near 1 moves
    // the envelope slowly.
    const auto k = x > envelope ? detector.attack : detector.release;
    envelope = (1.0f - k) * x + k * envelope;
    return envelope;
}

// At rest, with the gain at 1 and no level above the threshold, every step
// gives 1 again, exactly.
bool FocusDucker::turnLevelsIntoGains (int length) noexcept
{
    static_assert (1.0f * (1.0f - gainSmoothing) + 1.0f * gainSmoothing == 1.0f, "rest must hold exactly");

    // The fast path needs the gain to be exactly 1, so after any ducking every sample is smoothed
    // until the gain lands on 1 again.
    if (gain == 1.0f && std::none_of (slice, slice + length, [this] (float level) { return level > thresholdGain; }))
    {
        std::fill (slice, slice + length, 1.0f);
        return true;
    }

    for (int i = 0; i < length; ++i)
    {
        // Each sample moves 0.5 % of the way to its target, so a gap shrinks by a factor of e in
        // about 200 samples at any rate.
        gain = targetGainFor (slice[i]) * (1.0f - gainSmoothing) + gain * gainSmoothing;
        slice[i] = gain;
    }

    return false;
}

float FocusDucker::targetGainFor (float level) const noexcept
{
    // The negated comparison also gives unity for a NaN level.
    if (! (level > thresholdGain))
        return 1.0f;

    const auto overDb = juce::Decibels::gainToDecibels (level) - thresholdDb;
    // At 4:1 three quarters of the knee output becomes reduction. With a -30 dB threshold and a
    // -18 dB level, over is 12 dB, the knee gives 9 dB, and the gain falls by 6.75 dB.
    const auto reductionDb = -(kneeDb (overDb) * (1.0f - 1.0f / ratio));
    return juce::Decibels::decibelsToGain (reductionDb);
}
