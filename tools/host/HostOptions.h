#pragma once

#include <juce_core/juce_core.h>

#include <vector>

enum class PluginFormatKind
{
    vst3,
    lv2
};

struct ParameterAssignment
{
    juce::String id;
    juce::String value;
};

// The command line, checked: every field holds a value the commands can use as it is.
struct HostOptions
{
    juce::String command;
    juce::StringArray arguments;
    bool showHelp = false;

    PluginFormatKind format = PluginFormatKind::vst3;
    juce::String pluginPath;

    juce::String algorithmName;
    int algorithmIndex = -1;
    std::vector<ParameterAssignment> assignments;
    double sampleRate = 48000.0;
    bool sampleRateGiven = false;
    int blockSize = 512;
    double tailSeconds = 3.0;
    bool passthrough = false;
};

HostOptions parseHostOptions (const juce::StringArray& args);
juce::String hostUsage();
