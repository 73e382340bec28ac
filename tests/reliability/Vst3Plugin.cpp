/*
 * Loads the built VST3 bundle through JUCE's VST3 hosting, as a DAW would. The bundle is scanned
 * once, and its first plug-in description is cached in a static and reused for every later
 * instance.
 */
#include "PluginUnderTest.h"

#include <stdexcept>

namespace
{
juce::PluginDescription describeBuiltBundle (juce::AudioPluginFormat& vst3)
{
    juce::OwnedArray<juce::PluginDescription> found;
    vst3.findAllTypesForFile (found, ORVANE_VST3_BUNDLE);
    if (found.isEmpty())
        throw std::runtime_error ("no VST3 plug-in in " ORVANE_VST3_BUNDLE);
    return *found.getFirst();
}
} // namespace

std::unique_ptr<juce::AudioProcessor> createPluginUnderTest()
{
    static juce::VST3PluginFormat vst3;
    static const auto description = describeBuiltBundle (vst3);

    juce::String error;
    // Each call makes a fresh instance, created at 48 kHz with 512-sample blocks; a null result
    // throws with JUCE's error text appended.
    auto instance = vst3.createInstanceFromDescription (description, 48000.0, 512, error);
    if (instance == nullptr)
        throw std::runtime_error (("could not load " ORVANE_VST3_BUNDLE ": " + error).toStdString());
    return instance;
}

const bool pluginIsLoadedAsVst3 = true;
const int formatClientAllocationsPerBlock = 1;
