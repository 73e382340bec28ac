#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Parameters by their ID and a value in their own units, as a host or the editor sets them
// (normalised, listeners notified). Works on the processor built in-process and on the plug-in
// loaded from its bundle alike.
namespace PlainValues
{
// The parameter's host index, or -1 when the plug-in has no parameter of that ID.
int hostIndexOf (const char* parameterID);

void setPlainValue (juce::AudioProcessor& plugin, const char* parameterID, float value);

// The value a float parameter holds, in its own units: out-of-range normalised values are clamped
// as JUCE clamps them, and a NaN stands for the parameter's default, which the processor uses instead.
float plainValue (const juce::AudioProcessor& plugin, const char* parameterID);
} // namespace PlainValues
