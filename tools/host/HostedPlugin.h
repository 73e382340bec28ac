#pragma once

#include "HostOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One instance of the plug-in, loaded from its bundle through JUCE's plug-in formats as a DAW loads it.
class HostedPlugin
{
public:
    HostedPlugin (PluginFormatKind format, const juce::String& pluginPath, double sampleRate, int blockSize);
    ~HostedPlugin();

    juce::AudioPluginInstance& instance() noexcept { return *plugin; }
    const juce::String& formatName() const noexcept { return format; }
    const juce::File& bundle() const noexcept { return bundleFile; }

private:
    juce::PluginDescription describeVst3();
    juce::PluginDescription describeLv2();

    juce::AudioPluginFormatManager formats;
    juce::String format;
    juce::File bundleFile;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
