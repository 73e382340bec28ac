/*
 * Loads the plug-in as the options describe and prints two text tables to standard output. The
 * first is a summary: identity, buses, MIDI, latency, tail, programs, and any bypass the format
 * adds. The second has one row per parameter, giving its ID, name and unit label, plus the
 * plug-in's own text for its minimum, maximum and default. Program names come from a VST3-specific
 * reader for VST3, and from the plug-in's program list for other formats. The command returns 0
 * once it has printed; a load failure leaves it as a HostError thrown by HostedPlugin.
 */
#include "InfoCommand.h"
#include "HostedParameters.h"
#include "HostedPlugin.h"
#include "TextTable.h"
#include "Vst3ProgramLists.h"

#include <iostream>

namespace
{
juce::String describeBuses (juce::AudioPluginInstance& plugin, bool isInput)
{
    juce::StringArray buses;

    for (int index = 0; index < plugin.getBusCount (isInput); ++index)
    {
        const auto* bus = plugin.getBus (isInput, index);
        // Each bus reads like "Input" Stereo, 2 channels, with ", disabled" added for a bus that
        // is not enabled. Buses are joined with "; ", and a side with no buses shows "none".
        buses.add ("\"" + bus->getName() + "\" " + bus->getCurrentLayout().getDescription() + ", "
                   + juce::String (bus->getNumberOfChannels()) + " channels"
                   + (bus->isEnabled() ? "" : ", disabled"));
    }

    return buses.isEmpty() ? "none" : buses.joinIntoString ("; ");
}

juce::StringArray programNames (HostedPlugin& hosted)
{
    auto& plugin = hosted.instance();

    // VST3 names come from readVst3ProgramNames instead of the program list.
    if (hosted.formatName() == "VST3")
        return readVst3ProgramNames (plugin);

    juce::StringArray names;
    for (int index = 0; index < plugin.getNumPrograms(); ++index)
        names.add (plugin.getProgramName (index));
    return names;
}

juce::String describePrograms (HostedPlugin& hosted)
{
    const auto names = programNames (hosted);

    if (names.isEmpty())
        return "none";

    auto& plugin = hosted.instance();
    // Three names give 3 ("A", "B", "C"), current 0. The current index is shown only when the
    // plug-in's own program count is above zero. For VST3 the names come from a separate reader,
    // not from that count.
    return juce::String (names.size()) + " (\"" + names.joinIntoString ("\", \"") + "\")"
         + (plugin.getNumPrograms() > 0 ? ", current " + juce::String (plugin.getCurrentProgram()) : juce::String());
}

juce::String parameterTable (const HostedParameters& parameters)
{
    TextTable table;
    table.addRow ({ "#", "ID", "Name", "Label", "Min", "Max", "Default" });

    const auto& all = parameters.all();

    for (int index = 0; index < all.size(); ++index)
    {
        const auto& parameter = *all[index];
        // Min and Max are the plug-in's texts for normalised 0 and 1, and Default is its text for
        // the default normalised value, each capped at 1024 characters.
        table.addRow ({ juce::String (index),
                        parameters.idOf (parameter),
                        parameter.getName (1024),
                        parameter.getLabel(),
                        parameter.getText (0.0f, 1024),
                        parameter.getText (1.0f, 1024),
                        parameter.getText (parameter.getDefaultValue(), 1024) });
    }

    return table.toString();
}
} // namespace

int runInfoCommand (const HostOptions& options)
{
    HostedPlugin hosted (options.format, options.pluginPath, options.sampleRate, options.blockSize);
    auto& plugin = hosted.instance();
    const auto description = plugin.getPluginDescription();
    const HostedParameters parameters (plugin);

    TextTable summary;
    summary.addRow ({ "Plug-in", description.name + " by " + description.manufacturerName + ", version "
                                     + description.version + " (" + hosted.formatName() + ")" });
    summary.addRow ({ "Bundle", hosted.bundle().getFullPathName() });
    summary.addRow ({ "Inputs", describeBuses (plugin, true) });
    summary.addRow ({ "Outputs", describeBuses (plugin, false) });
    summary.addRow ({ "MIDI", juce::String (plugin.acceptsMidi() ? "in" : "no in") + ", "
                                  + (plugin.producesMidi() ? "out" : "no out") });
    summary.addRow ({ "Latency", juce::String (plugin.getLatencySamples()) + " samples" });
    summary.addRow ({ "Tail", juce::String (plugin.getTailLengthSeconds()) + " s" });
    summary.addRow ({ "Programs", describePrograms (hosted) });

    // The bypass is reported here only, because HostedParameters leaves it out of all().
    if (const auto* bypass = plugin.getBypassParameter())
        summary.addRow ({ "Bypass", "\"" + bypass->getName (1024) + "\", added by the " + hosted.formatName()
                                        + " format (not listed below)" });

    summary.addRow ({ "Parameters", juce::String (parameters.all().size()) });

    std::cout << summary.toString() << parameterTable (parameters);
    return 0;
}
