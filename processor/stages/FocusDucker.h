#pragma once

#include <JuceHeader.h>

#include <vector>

// Turns the wet signal down while the dry signal (the key) is loud: a linked
// peak compressor, ratio 4 with a rounded start, whose gain is smoothed per
// sample independently of the sample rate.
class FocusDucker
{
public:
    struct Detector
    {
        float sampleRate = 44100.0f;
        float attack = 0.0f;
        float release = 0.0f;
        float envelope = 0.0f;
    };

    // Sizes max(1, numChannels) detectors at rest and sets the gain to 1. Also
    // switches flush-to-zero on for the calling thread and leaves it on. A rate
    // that is not finite and positive is ignored (the previous one stays).
    void prepare (double newSampleRate, int numChannels);

    // strengthPercent 0..100 sets the threshold 0..-60 dB; recoveryMs is the
    // release time, at least 5 ms.
    void setParameters (float strengthPercent, float recoveryMs) noexcept;

    // Ducks wet in place, keyed by key. Key channels or samples the key lacks
    // count as silence; wet channels beyond the detectors are ducked but not listened to.
    void process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& key) noexcept;

    static constexpr int sliceLength = 256;

    struct Gains
    {
        const float* values;
        bool allUnity;   // every value is exactly 1: applying them changes nothing
    };

    // For owners that apply the gains themselves: the gain for each sample of
    // [start, start + length) of a block (length at most sliceLength), from the
    // key's first numKeyed channels, as process works them out. The gains only
    // depend on the key. Valid until the next call.
    Gains gainsFor (const juce::AudioBuffer<float>& key, int numKeyed, int start, int length) noexcept;

    // The key channels process listens to for a wet buffer of numWetChannels.
    int numKeyedChannels (int numWetChannels, const juce::AudioBuffer<float>& key) const noexcept;

private:

    void followKey (const juce::AudioBuffer<float>& key, int numKeyed, int start, int length) noexcept;
    bool turnLevelsIntoGains (int length) noexcept;
    static float follow (const Detector& detector, float& envelope, float keySample) noexcept;
    float targetGainFor (float level) const noexcept;

    std::vector<Detector> detectors;
    float sampleRate = 44100.0f;
    float thresholdDb = 0.0f;
    float thresholdGain = 1.0f;
    float ratio = 4.0f;
    float attackMs = 1.0f;
    float gain = 1.0f;

    // Key levels, then gains, for one slice of the block.
    float slice[sliceLength] {};
};
