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

// A change the host's automation makes on its audio thread during playback.
struct AutomationPoint
{
    ParameterAssignment assignment;
    double seconds = 0.0;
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
    std::vector<AutomationPoint> automation;
    double sampleRate = 48000.0;
    bool sampleRateGiven = false;
    int blockSize = 512;
    double tailSeconds = 3.0;
    bool passthrough = false;
};

HostOptions parseHostOptions (const juce::StringArray& args);
juce::String hostUsage();
