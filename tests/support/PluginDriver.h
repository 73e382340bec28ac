#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Drives a plug-in the way a careless host does: any rate, any block length, either input layout,
// parameters set by their host index to any normalised value. Works the same on the processor
// built in-process and on the VST3 loaded from its bundle, which both appear as juce::AudioProcessor.
class PluginDriver
{
public:
    // With longerBlocksNeedPrepare, a block longer than announced is preceded by a new prepare,
    // as the plug-in format demands; otherwise it is passed as it is.
    explicit PluginDriver (juce::AudioProcessor& pluginToDrive, bool longerBlocksNeedPrepare = false);

    // Releases, sets the layout (mono or stereo input, stereo output) and prepares.
    void prepare (double sampleRate, int announcedBlockSize, int inputChannels);
    void process (juce::AudioBuffer<float>& block);

    // Parameters by their ID from the layout; the value is normalised and deliberately unchecked.
    void setNormalised (const char* parameterID, float normalisedValue);
    void setNormalised (int hostIndex, float normalisedValue);
    void setAlgorithm (int index);
    // Every parameter back at its default, as a freshly made plug-in has them.
    void resetParameters();
    // A float parameter by its value in its own units.
    void setPlainValue (const char* parameterID, float value);

    // The plain value the plug-in works with: out-of-range normalised values are clamped as JUCE
    // clamps them, and a NaN stands for the parameter's default, which the processor uses instead.
    float plainValue (const char* parameterID) const;

    // A state as the host stores it: the plug-in's own block in-process, a state of the host's own
    // around it for the VST3.
    juce::MemoryBlock saveState();
    void restoreState (const void* data, int size);

    // A block in the plug-in's own format, handed to it as the host would: a VST3 host passes it to
    // the plug-in as the component's part of its own state.
    void restorePlugInState (const juce::MemoryBlock& pluginState);

    int inputChannels() const noexcept { return numInputChannels; }
    int announcedBlockSize() const noexcept { return blockSize; }
    double sampleRate() const noexcept { return rate; }
    int numParameters() const noexcept { return plugin->getParameters().size(); }
    juce::AudioProcessor& get() noexcept { return *plugin; }

private:
    juce::AudioProcessor* plugin;
    juce::MidiBuffer noMidi;
    bool prepareBeforeLongerBlocks;
    int numInputChannels = 2;
    int blockSize = 0;
    double rate = 0.0;
};
