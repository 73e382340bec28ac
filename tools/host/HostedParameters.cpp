#include "HostedParameters.h"
#include "HostError.h"
#include "NumberText.h"

#include "processor/ParameterTable.h"

namespace
{
constexpr int maxChoices = 1024;

juce::StringArray pluginParameterIds()
{
    juce::StringArray known { ParamID::verbAlgo, ParamID::pageNum };

    for (const auto& spec : soundParameters)
        known.add (spec.id);
    for (const auto& spec : internalParameters)
        known.add (spec.id);

    return known;
}

// JUCE's VST3 wrapper publishes each parameter under a 31-bit hash of its string ID.
juce::String vst3ParameterIdFor (const juce::String& id)
{
    return juce::String (static_cast<juce::uint32> (id.hashCode()) & 0x7fffffffu);
}

// JUCE's LV2 wrapper publishes each parameter as a URI ending in ":" and its string ID.
bool isLv2ParameterUriFor (const juce::String& hostedId, const juce::String& id)
{
    return hostedId.endsWith (":" + id);
}

juce::String pluginIdFor (const juce::String& hostedId)
{
    static const auto known = pluginParameterIds();

    for (const auto& id : known)
        if (hostedId == id || hostedId == vst3ParameterIdFor (id) || isLv2ParameterUriFor (hostedId, id))
            return id;

    return hostedId;
}

float normalisedForIndex (const juce::AudioProcessorParameter& parameter, int index)
{
    return static_cast<float> (index) / static_cast<float> (parameter.getNumSteps() - 1);
}
} // namespace

HostedParameters::HostedParameters (juce::AudioPluginInstance& plugin)
{
    const auto* bypass = plugin.getBypassParameter();

    for (auto* parameter : plugin.getParameters())
    {
        if (parameter == bypass)
            continue;

        const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter);
        parameters.add (parameter);
        ids.add (withId != nullptr ? pluginIdFor (withId->getParameterID()) : juce::String (parameter->getParameterIndex()));
    }
}

juce::String HostedParameters::idOf (const juce::AudioProcessorParameter& parameter) const
{
    for (int index = 0; index < parameters.size(); ++index)
        if (parameters.getUnchecked (index) == &parameter)
            return ids[index];

    return {};
}

juce::AudioProcessorParameter& HostedParameters::find (const juce::String& id) const
{
    const auto index = ids.indexOf (id);

    if (index < 0)
        throw HostError ("the plug-in has no parameter \"" + id + "\" (see info)");

    return *parameters[index];
}

void HostedParameters::setValue (const juce::String& id, const juce::String& text)
{
    auto& parameter = find (id);

    if (isChoice (parameter))
        setChoice (parameter, id, text);
    else
        setNumber (parameter, id, text);
}

void HostedParameters::setChoiceIndex (const juce::String& id, int index)
{
    auto& parameter = find (id);
    const auto count = choicesOf (parameter).size();

    if (index < 0 || index >= count)
        throw HostError (id + " has no choice with index " + juce::String (index)
                         + (count > 0 ? " (0 to " + juce::String (count - 1) + ")" : juce::String (": not a choice")));

    parameter.setValueNotifyingHost (normalisedForIndex (parameter, index));
}

bool HostedParameters::isChoice (const juce::AudioProcessorParameter& parameter)
{
    return parameter.isDiscrete() && parameter.getNumSteps() > 1 && parameter.getNumSteps() <= maxChoices
        && ! parseNumberText (parameter.getText (0.0f, 1024)).has_value();
}

juce::StringArray HostedParameters::choicesOf (const juce::AudioProcessorParameter& parameter)
{
    juce::StringArray choices;

    if (isChoice (parameter))
        for (int index = 0; index < parameter.getNumSteps(); ++index)
            choices.add (parameter.getText (normalisedForIndex (parameter, index), 1024));

    return choices;
}

void HostedParameters::setChoice (juce::AudioProcessorParameter& parameter, const juce::String& id,
                                  const juce::String& choice)
{
    const auto choices = choicesOf (parameter);
    const auto index = choices.indexOf (choice);

    // JUCE 7.0.5's LV2 host names the steps of a long choice wrongly, so names can repeat.
    auto distinct = choices;
    distinct.removeDuplicates (false);

    if (distinct.size() != choices.size())
        throw HostError ("the host names the choices of " + id + " ambiguously in this format; use --algorithm-index");

    if (index < 0)
        throw HostError ("\"" + choice + "\" is not a choice of " + id + ": " + choices.joinIntoString (", "));

    parameter.setValueNotifyingHost (normalisedForIndex (parameter, index));
}

// Out-of-range values are refused rather than left to the plug-in's silent clamping.
void HostedParameters::setNumber (juce::AudioProcessorParameter& parameter, const juce::String& id,
                                  const juce::String& text)
{
    const auto value = parseNumberText (text);

    if (! value)
        throw HostError (id + " needs a number, not \"" + text + "\"");

    const auto low = parseNumberText (parameter.getText (0.0f, 1024));
    const auto high = parseNumberText (parameter.getText (1.0f, 1024));

    if (low && high && (*value < std::min (*low, *high) || *value > std::max (*low, *high)))
        throw HostError (id + " must lie between " + juce::String (*low) + " and " + juce::String (*high));

    parameter.setValueNotifyingHost (parameter.getValueForText (text.trim()));
}
