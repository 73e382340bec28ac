/*
 * Adapts a juce::AudioProcessor, built in-process or loaded as a plug-in, to the calls the tests
 * make. It tracks the input layout, the announced block size and the rate, so that process can
 * re-prepare when a block runs longer than announced. Parameter access by ID goes through
 * PlainValues for the host index and unit conversion. State restore passes the plug-in's own block
 * straight through, except for a VST3, where it is wrapped in the host-side XML first.
 */
#include "PluginDriver.h"

#include "PlainValues.h"

#include "processor/ParameterTable.h"

#include <cmath>

namespace
{
// The in-process processor is not an AudioPluginInstance, so it is never treated as VST3.
bool isVst3 (juce::AudioProcessor& plugin)
{
    const auto* instance = dynamic_cast<juce::AudioPluginInstance*> (&plugin);
    return instance != nullptr && instance->getPluginDescription().pluginFormatName == "VST3";
}

// The input is mono or stereo depending on the channel count; the output is always stereo.
juce::AudioProcessor::BusesLayout layoutWithInput (int inputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputChannels));
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return layout;
}
} // namespace

PluginDriver::PluginDriver (juce::AudioProcessor& pluginToDrive, bool longerBlocksNeedPrepare)
    : plugin (&pluginToDrive), prepareBeforeLongerBlocks (longerBlocksNeedPrepare)
{
}

void PluginDriver::prepare (double sampleRate, int announcedBlockSize, int inputChannels)
{
    // The layout changes only when the input count differs. Resources are released first because a
    // layout change needs an unprepared processor. If setBusesLayout refuses, the recorded count
    // stays as it was.
    if (inputChannels != numInputChannels)
    {
        plugin->releaseResources();
        if (plugin->setBusesLayout (layoutWithInput (inputChannels)))
            numInputChannels = inputChannels;
    }

    rate = sampleRate;
    blockSize = announcedBlockSize;

    // A loaded plug-in sets these itself, and skips a prepare that would not change them.
    if (dynamic_cast<juce::AudioPluginInstance*> (plugin) == nullptr)
        plugin->setRateAndBufferSizeDetails (sampleRate, announcedBlockSize);
    // Rate and block size are recorded first, so that a later process call can re-prepare with the
    // same rate.
    plugin->prepareToPlay (sampleRate, announcedBlockSize);
}

void PluginDriver::process (juce::AudioBuffer<float>& block)
{
    // Example: after a prepare announcing 512 samples, a 1024-sample block triggers a prepare at
    // 1024, and that becomes the new announced size.
    if (prepareBeforeLongerBlocks && block.getNumSamples() > blockSize)
        prepare (rate, block.getNumSamples(), numInputChannels);

    // Cleared each time because processBlock may leave events in the buffer it is given.
    noMidi.clear();
    plugin->processBlock (block, noMidi);
}

void PluginDriver::setNormalised (int hostIndex, float normalisedValue)
{
    if (auto* parameter = plugin->getParameters()[hostIndex])
        parameter->setValueNotifyingHost (normalisedValue);
}

void PluginDriver::setNormalised (const char* parameterID, float normalisedValue)
{
    setNormalised (PlainValues::hostIndexOf (parameterID), normalisedValue);
}

void PluginDriver::setAlgorithm (int index)
{
    // Spreads the algorithm indices evenly over 0..1: with five algorithms, index 2 becomes 2 / 4
    // = 0.5.
    setNormalised (ParamID::verbAlgo, static_cast<float> (index) / static_cast<float> (numAlgorithms - 1));
}

void PluginDriver::resetParameters()
{
    // Goes through setValueNotifyingHost so listeners see each reset, as they would for a host
    // change.
    for (auto* parameter : plugin->getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void PluginDriver::setPlainValue (const char* parameterID, float value)
{
    PlainValues::setPlainValue (*plugin, parameterID, value);
}

float PluginDriver::plainValue (const char* parameterID) const
{
    return PlainValues::plainValue (*plugin, parameterID);
}

juce::MemoryBlock PluginDriver::saveState()
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

void PluginDriver::restoreState (const void* data, int size)
{
    plugin->setStateInformation (data, size);
}

void PluginDriver::restorePlugInState (const juce::MemoryBlock& pluginState)
{
    // The in-process processor and non-VST3 instances take the plug-in's block directly.
    if (! isVst3 (*plugin))
    {
        restoreState (pluginState.getData(), (int) pluginState.getSize());
        return;
    }

    // Builds the same shape of XML that JUCE's VST3 hosting keeps for a plug-in: the component
    // state as base64 text under IComponent. It is then turned to binary, so setStateInformation
    // hands the inner block to the plug-in.
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock stored;
    juce::AudioProcessor::copyXmlToBinary (hostState, stored);
    restoreState (stored.getData(), (int) stored.getSize());
}
