#pragma once

#include "PluginDriver.h"

// What a block of the plug-in's output may hold, given what went in and the gains in force.
namespace OutputChecks
{
// The largest magnitude in the first numChannels channels; NaN when any sample is NaN.
float peakOf (const juce::AudioBuffer<float>& block, int numChannels);

bool allFinite (const juce::AudioBuffer<float>& block);

// True when every sample is an exact zero or a normal number.
bool noSubnormals (const juce::AudioBuffer<float>& block);

// The most the output may reach: the dry part at the input and output gains, plus the wet part at
// the engine's clamp, the fixed wet level, the largest Air boost and the output gain, times the mix.
// The factor 2 leaves room for the overshoot of the wet path's filters on steps and squares.
float limitFor (const PluginDriver& driver, float inputPeak);

// The same with every gain at its largest, for when parameters move inside a block.
float limitForAnyParameters (float inputPeak);
} // namespace OutputChecks
