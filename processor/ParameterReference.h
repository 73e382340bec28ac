#pragma once

#include <JuceHeader.h>

// A parameter's raw value, found once by ID and then read without a lookup.
// A value that is not finite (a host's setValue (NaN), "nan" in a state)
// reads as the parameter's default, so it never reaches the signal chain.
class ParameterReference
{
public:
    ParameterReference (juce::AudioProcessorValueTreeState& state, const char* id);

    float get() const noexcept;

private:
    std::atomic<float>* rawValue;
    float defaultValue;
};
