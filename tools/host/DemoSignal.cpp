/*
 * Builds a repeatable stereo test clip of 1.25 seconds: a tom-like hit from 0.05 to 0.65 s, then a
 * noise burst from 0.75 to 1.0 s, with silence between and after. Both parts draw from one
 * fixed-seed juce::Random. The hit takes its numbers first, so the same rate always gives the same
 * samples.
 */
#include "DemoSignal.h"

#include <cmath>

namespace
{
constexpr double totalSeconds = 1.25;

constexpr double hitStartSeconds = 0.05;
constexpr double hitLengthSeconds = 0.6;
constexpr double hitStartHz = 180.0;
constexpr double hitEndHz = 55.0;
constexpr double hitGlideSeconds = 0.06;
constexpr double hitDecaySeconds = 0.12;
constexpr double hitBodyLevel = 0.7;
constexpr double clickDecaySeconds = 0.004;
constexpr double clickLevel = 0.3;

constexpr double burstStartSeconds = 0.75;
constexpr double burstLengthSeconds = 0.25;
constexpr double burstFadeSeconds = 0.005;
constexpr double burstLevel = 0.25;

constexpr juce::int64 noiseSeed = 0x0ba7e;

float noiseSample (juce::Random& random)
{
    return random.nextFloat() * 2.0f - 1.0f;
}

// A pitch-gliding sine with a noise click on top: the body and attack of a tom.
void addHit (juce::AudioBuffer<float>& signal, double sampleRate, juce::Random& random)
{
    // Times become samples by truncation. At 48000 Hz the hit starts at sample 2400 and runs for
    // 28800 samples.
    const auto start = static_cast<int> (hitStartSeconds * sampleRate);
    const auto length = static_cast<int> (hitLengthSeconds * sampleRate);
    double phase = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        // The pitch falls exponentially from 180 Hz toward 55 Hz. After one glide time, 0.06 s, it
        // is 55 + 125 / e, about 101 Hz.
        const auto frequency = hitEndHz + (hitStartHz - hitEndHz) * std::exp (-t / hitGlideSeconds);
        // Phase accumulates sample by sample, so the changing frequency bends the sine without
        // jumps.
        phase += juce::MathConstants<double>::twoPi * frequency / sampleRate;

        const auto sample = hitBodyLevel * std::sin (phase) * std::exp (-t / hitDecaySeconds)
                          + clickLevel * noiseSample (random) * std::exp (-t / clickDecaySeconds);

        // Both channels get the same value, and the click uses one random number per sample, not
        // one per channel.
        for (int channel = 0; channel < signal.getNumChannels(); ++channel)
            signal.setSample (channel, start + i, static_cast<float> (sample));
    }
}

// Independent noise per channel with short raised-cosine fades, so the burst starts and stops without clicks.
void addBurst (juce::AudioBuffer<float>& signal, double sampleRate, juce::Random& random)
{
    const auto start = static_cast<int> (burstStartSeconds * sampleRate);
    const auto length = static_cast<int> (burstLengthSeconds * sampleRate);
    const auto fade = std::max (1, static_cast<int> (burstFadeSeconds * sampleRate));

    for (int i = 0; i < length; ++i)
    {
        // edge is the distance to the nearer end of the burst. At 48000 Hz, fade is 240 samples,
        // so the first and last 240 samples rise and fall along half a cosine.
        const auto edge = std::min (i, length - 1 - i);
        const auto gain = edge >= fade ? 1.0 : 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * edge / fade);

        // Each channel draws its own noise value, which is what makes the burst stereo.
        for (int channel = 0; channel < signal.getNumChannels(); ++channel)
            signal.setSample (channel, start + i, static_cast<float> (burstLevel * gain) * noiseSample (random));
    }
}
} // namespace

juce::AudioBuffer<float> makeDemoSignal (double sampleRate)
{
    juce::AudioBuffer<float> signal (2, static_cast<int> (totalSeconds * sampleRate));
    signal.clear();

    juce::Random random (noiseSeed);
    addHit (signal, sampleRate, random);
    addBurst (signal, sampleRate, random);
    return signal;
}
