#pragma once

#include "processor/ParameterReference.h"

#include <JuceHeader.h>

// How long the output keeps sounding once the input falls silent: until it lies
// at least 90 dB below the input's peak, at the current settings. Hosts use it
// to keep processing a plug-in whose input has stopped and to lengthen renders
// and bounces past the end of their input. It reads only the parameters' atomic
// values, so any thread may ask at any time without waiting on the audio thread.
class TailLength
{
public:
    struct Settings
    {
        float preDelayMs = 0.0f;
        float decaySeconds = 0.0f;
        float roomSizePercent = 0.0f;
        float diffusionPercent = 0.0f;
        float levelGainDb = 0.0f;   // what input, output, Air and Warmth add to the wet level at most
    };

    explicit TailLength (juce::AudioProcessorValueTreeState& state);

    double seconds() const noexcept;

    // Finite for any settings, NaN included.
    static double secondsFor (const Settings& settings) noexcept;

private:
    const ParameterReference preDelay, decay, roomSize, diffusion;
    const ParameterReference inputGain, outputGain, colorAir, colorWarmth;
};
