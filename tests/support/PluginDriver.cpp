#include "PluginDriver.h"

#include "processor/ParameterTable.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int firstSoundParameterIndex = 1;
constexpr int pageNumIndex = firstSoundParameterIndex + static_cast<int> (soundParameters.size());
constexpr int firstInternalParameterIndex = pageNumIndex + 1;

const FloatParameterSpec* findFloatSpec (const char* parameterID)
{
    for (const auto& spec : soundParameters)
        if (std::strcmp (spec.id, parameterID) == 0)
            return &spec;
    for (const auto& spec : internalParameters)
        if (std::strcmp (spec.id, parameterID) == 0)
            return &spec;
    return nullptr;
}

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

int PluginDriver::hostIndexOf (const char* parameterID)
{
    if (std::strcmp (parameterID, ParamID::verbAlgo) == 0)
        return 0;
    if (std::strcmp (parameterID, ParamID::pageNum) == 0)
        return pageNumIndex;

    for (size_t i = 0; i < soundParameters.size(); ++i)
        if (std::strcmp (soundParameters[i].id, parameterID) == 0)
            return firstSoundParameterIndex + static_cast<int> (i);
    for (size_t i = 0; i < internalParameters.size(); ++i)
        if (std::strcmp (internalParameters[i].id, parameterID) == 0)
            return firstInternalParameterIndex + static_cast<int> (i);
    return -1;
}

void PluginDriver::prepare (double sampleRate, int announcedBlockSize, int inputChannels)
{
    if (inputChannels != numInputChannels)
    {
        plugin->releaseResources();
        if (plugin->setBusesLayout (layoutWithInput (inputChannels)))
            numInputChannels = inputChannels;
    }

    rate = sampleRate;
    blockSize = announcedBlockSize;
    samplesSincePrepare = 0;
    lastBlockStart = 0;

    // A loaded plug-in sets these itself, and skips a prepare that would not change them.
    if (dynamic_cast<juce::AudioPluginInstance*> (plugin) == nullptr)
        plugin->setRateAndBufferSizeDetails (sampleRate, announcedBlockSize);
    plugin->prepareToPlay (sampleRate, announcedBlockSize);
}

void PluginDriver::process (juce::AudioBuffer<float>& block)
{
    if (prepareBeforeLongerBlocks && block.getNumSamples() > blockSize)
        prepare (rate, block.getNumSamples(), numInputChannels);

    noMidi.clear();
    lastBlockStart = samplesSincePrepare;
    plugin->processBlock (block, noMidi);
    samplesSincePrepare += block.getNumSamples();
}

bool PluginDriver::cutFiltersMayBeGliding() const noexcept
{
    // A rate no host uses leaves the processor at a rate of its own choosing: allow for the highest.
    const auto effectiveRate = std::isfinite (rate) && rate > 0.0 ? rate : 384000.0;
    return static_cast<double> (lastBlockStart) < 0.05 * effectiveRate;
}

void PluginDriver::setNormalised (int hostIndex, float normalisedValue)
{
    if (auto* parameter = plugin->getParameters()[hostIndex])
        parameter->setValueNotifyingHost (normalisedValue);
}

void PluginDriver::setNormalised (const char* parameterID, float normalisedValue)
{
    setNormalised (hostIndexOf (parameterID), normalisedValue);
}

void PluginDriver::setAlgorithm (int index)
{
    setNormalised (ParamID::verbAlgo, static_cast<float> (index) / static_cast<float> (numAlgorithms - 1));
}

void PluginDriver::resetParameters()
{
    for (auto* parameter : plugin->getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void PluginDriver::setPlainValue (const char* parameterID, float value)
{
    if (const auto* spec = findFloatSpec (parameterID))
        setNormalised (parameterID, (value - spec->start) / (spec->end - spec->start));
}

float PluginDriver::plainValue (const char* parameterID) const
{
    const auto* spec = findFloatSpec (parameterID);
    auto* parameter = plugin->getParameters()[hostIndexOf (parameterID)];
    if (spec == nullptr || parameter == nullptr)
        return 0.0f;

    const auto normalised = parameter->getValue();
    if (std::isnan (normalised))
        return spec->defaultValue;
    return spec->start + juce::jlimit (0.0f, 1.0f, normalised) * (spec->end - spec->start);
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
