#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The program names a VST3 plug-in declares in its program lists, as a DAW and Steinberg's validator read
// them (JUCE's hosting shows a VST3's programs only when it has more than one). Empty for other formats.
juce::StringArray readVst3ProgramNames (const juce::AudioPluginInstance& plugin);
