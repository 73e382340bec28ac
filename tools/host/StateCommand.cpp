/*
 * Builds the hosted plug-in from the options, then acts on the first argument: "save" writes the
 * plug-in's state block to a file, "load" restores one and prints the parameter values, and any
 * other action restores a file, saves again and compares the two byte for byte. File paths resolve
 * against the current working directory. Read, write and size failures throw HostError, and the
 * returned value is the exit status: 1 only when a round trip changes the bytes, otherwise 0.
 */
#include "StateCommand.h"
#include "HostError.h"
#include "HostedParameters.h"
#include "HostedPlugin.h"

#include <iostream>

namespace
{
juce::MemoryBlock readState (const juce::File& file)
{
    juce::MemoryBlock state;

    if (! file.loadFileAsData (state))
        throw HostError ("cannot read " + file.getFullPathName());

    return state;
}

void restore (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    // setStateInformation takes an int size, so a block above INT_MAX would be cut short by the
    // cast below; it is rejected first instead.
    if (state.getSize() > static_cast<size_t> (std::numeric_limits<int>::max()))
        throw HostError ("the state file is too large");

    plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

juce::MemoryBlock save (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

int saveState (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    const auto state = save (plugin);

    // createDirectory also succeeds when the folder already exists, so only a real failure to
    // create it or to write the file throws.
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (state.getData(), state.getSize()))
        throw HostError ("cannot write " + file.getFullPathName());

    std::cout << "Saved " << state.getSize() << " bytes of state to " << file.getFullPathName() << "\n";
    return 0;
}

int loadState (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    restore (plugin, readState (file));

    // The text from HostedParameters' valueTable follows, showing the values the restored state
    // produced.
    std::cout << "Restored " << file.getFullPathName() << "\n" << HostedParameters (plugin).valueTable();
    return 0;
}

int roundTripState (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    const auto original = readState (file);
    restore (plugin, original);
    const auto saved = save (plugin);

    if (saved == original)
    {
        std::cout << "Restoring and saving " << file.getFullPathName() << " gives the same " << saved.getSize()
                  << " bytes\n";
        return 0;
    }

    // Finds the first byte where the two blocks disagree; when one is a prefix of the other it
    // stops at the shorter length, e.g. 10 bytes in and 12 out with the first 10 equal reports
    // byte 10.
    size_t firstDifference = 0;
    const auto common = std::min (saved.getSize(), original.getSize());
    while (firstDifference < common && saved[firstDifference] == original[firstDifference])
        ++firstDifference;

    std::cout << "Restoring and saving " << file.getFullPathName() << " changes it: " << original.getSize()
              << " bytes in, " << saved.getSize() << " bytes out, first difference at byte " << firstDifference
              << "\n";
    return 1;
}
} // namespace

int runStateCommand (const HostOptions& options)
{
    HostedPlugin hosted (options.format, options.pluginPath, options.sampleRate, options.blockSize);
    auto& plugin = hosted.instance();

    // Both arguments are read without a check, so the options must hold at least two.
    const auto& action = options.arguments[0];
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.arguments[1]);

    if (action == "save")
        return saveState (plugin, file);
    if (action == "load")
        return loadState (plugin, file);
    return roundTripState (plugin, file);
}
