#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A new instance of the plug-in under test. Each test program links one definition: the processor
// built in-process, or the VST3 bundle loaded the way a DAW loads it.
std::unique_ptr<juce::AudioProcessor> createPluginUnderTest();

// True for the VST3, which a host must drive by that format's rules: prepare and state calls only on
// the message thread, and no block longer than prepared for (JUCE's VST3 client copies every block
// into buffers of the prepared length), so a longer block needs a new prepare first.
extern const bool pluginIsLoadedAsVst3;

// Heap allocations per block that the plug-in format's own client code makes on the audio thread,
// outside the plug-in's code: JUCE 7.0.5's VST3 client copies each input bus's channel map (a
// std::vector) per block.
extern const int formatClientAllocationsPerBlock;
