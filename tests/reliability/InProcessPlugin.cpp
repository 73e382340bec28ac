/*
 * Links the in-process plug-in, so tests drive createPluginFilter's processor directly and expect
 * no format client allocations.
 */
#include "PluginUnderTest.h"

std::unique_ptr<juce::AudioProcessor> createPluginUnderTest()
{
    return std::unique_ptr<juce::AudioProcessor> (createPluginFilter());
}

const bool pluginIsLoadedAsVst3 = false;
const int formatClientAllocationsPerBlock = 0;
