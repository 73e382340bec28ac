#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The inputs a host may send: ordinary audio, full-scale DC and square waves, and values no audio
// should hold (NaN, infinities, subnormals).
class HostileSignal
{
public:
    enum class Kind
    {
        silence,
        noise,
        impulse,
        fullScaleDc,
        fullScaleSquare,
        subnormal,
        notANumber,
        positiveInfinity,
        negativeInfinity,
        scatteredNonFinite
    };

    explicit HostileSignal (Kind kindToMake, juce::int64 seed = 1);

    // Fills the first numChannels channels with the next samples of the signal.
    void fill (juce::AudioBuffer<float>& block, int numChannels);

    // True when every sample is a finite number (subnormals included).
    bool isFinite() const noexcept;
    Kind kind() const noexcept { return signalKind; }

    static const char* nameOf (Kind kind) noexcept;

private:
    float nextSample() noexcept;

    Kind signalKind;
    juce::Random random;
    juce::int64 position = 0;
};
