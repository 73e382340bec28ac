/*
 * Turns the data in ParameterTable.h into the processor's parameter layout. Parameters are added
 * in a fixed order: the algorithm choice, the 25 sound parameters, the page choice, then the 7
 * internal parameters. Every parameter gets version 1 in its ParameterID.
 */
#include "processor/OrvanePlateAudioProcessor.h"
#include "processor/ParameterTable.h"

namespace
{
const juce::StringArray& algorithmNames()
{
    // Filled once, on first use; thread-safe as a function-local static.
    static const juce::StringArray names = []
    {
        juce::StringArray list;
        // Each row is a null-terminated char array, so a name ends at its first zero byte even
        // though the row holds 16 bytes.
        for (const auto& name : algorithmNameTable)
            list.add (name);
        return list;
    }();
    return names;
}

juce::NormalisableRange<float> linearRange (const FloatParameterSpec& spec)
{
    // Only the two ends are given, so the range is continuous and linear, with no step interval
    // and no skew.
    return { spec.start, spec.end };
}

void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const FloatParameterSpec& spec)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { spec.id, 1 }, spec.name,
                                                             linearRange (spec), spec.defaultValue,
                                                             juce::AudioParameterFloatAttributes().withLabel (spec.unit)));
}

void addInternalParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const FloatParameterSpec& spec)
{
    // Unlike addFloatParameter, this sets no unit label; the parameter is marked meta and stays
    // automatable.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { spec.id, 1 }, spec.name,
                                                             linearRange (spec), spec.defaultValue,
                                                             juce::AudioParameterFloatAttributes()
                                                                 .withMeta (true)
                                                                 .withAutomatable (true)));
}

void addChoiceParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id,
                         const char* name, const juce::StringArray& choices)
{
    // Default index 0, which is the first algorithm name or the first page.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, 0,
                                                              juce::AudioParameterChoiceAttributes().withMeta (true)));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout OrvanePlateAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    addChoiceParameter (layout, ParamID::verbAlgo, "Algorithm", algorithmNames());

    for (const auto& spec : soundParameters)
        addFloatParameter (layout, spec);

    // Only the first two pageNames entries become choices.
    const juce::StringArray pages { pageNames[0], pageNames[1] };
    addChoiceParameter (layout, ParamID::pageNum, "Page", pages);

    for (const auto& spec : internalParameters)
        addInternalParameter (layout, spec);

    return layout;
}
