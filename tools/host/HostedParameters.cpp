/*
 * Wraps a loaded plug-in's parameters so commands can address them by the plug-in's string IDs and
 * set them from text. The constructor skips the bypass parameter. It maps each hosted ID back to a
 * known plug-in ID, matching it directly, as a VST3 hash or as an LV2 URI suffix. Unknown IDs are
 * kept as given, and parameters without an ID are named by their index. Setting goes through find,
 * then through either the choice path (a name or a whole-number index) or the number path, which
 * checks the range first.
 */
#include "HostedParameters.h"
#include "HostError.h"
#include "NumberText.h"
#include "TextTable.h"

#include "processor/ParameterTable.h"

#include <algorithm>
#include <cmath>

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
    // hashCode is signed, so it is taken as 32 unsigned bits with the top bit cleared, giving a
    // decimal string from 0 to 2147483647.
    return juce::String (static_cast<juce::uint32> (id.hashCode()) & 0x7fffffffu);
}

// JUCE's LV2 wrapper publishes each parameter as a URI ending in ":" and its string ID.
bool isLv2ParameterUriFor (const juce::String& hostedId, const juce::String& id)
{
    return hostedId.endsWith (":" + id);
}

juce::String pluginIdFor (const juce::String& hostedId)
{
    // The list of known IDs is built once, on the first call, and reused.
    static const auto known = pluginParameterIds();

    // The first match in the known list wins. A hosted ID that matches none is returned unchanged
    // and is addressed by that text.
    for (const auto& id : known)
        if (hostedId == id || hostedId == vst3ParameterIdFor (id) || isLv2ParameterUriFor (hostedId, id))
            return id;

    return hostedId;
}

float normalisedForIndex (const juce::AudioProcessorParameter& parameter, int index)
{
    // Step indices spread evenly over 0 to 1: with 5 steps, index 2 gives 2 / 4 = 0.5. Callers
    // reach this only for choices, which isChoice requires to have at least two steps, so the
    // divisor is never zero.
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
        // ids stays parallel to parameters: each entry names the parameter at the same index.
        ids.add (withId != nullptr ? pluginIdFor (withId->getParameterID()) : juce::String (parameter->getParameterIndex()));
    }
}

juce::String HostedParameters::idOf (const juce::AudioProcessorParameter& parameter) const
{
    // A linear search by address. A parameter not held here gets an empty string.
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
    // Both the lookup and the conversion throw before anything is set, so a bad ID or bad text
    // leaves the parameter unchanged.
    find (id).setValueNotifyingHost (normalisedValueFor (id, text));
}

void HostedParameters::setChoiceIndex (const juce::String& id, int index)
{
    auto& parameter = find (id);
    parameter.setValueNotifyingHost (indexValue (parameter, id, index));
}

float HostedParameters::normalisedValueFor (const juce::String& id, const juce::String& text) const
{
    const auto& parameter = find (id);
    return isChoice (parameter) ? choiceValue (parameter, id, text) : numberValue (parameter, id, text);
}

juce::String HostedParameters::valueTable() const
{
    TextTable values;

    for (const auto* parameter : parameters)
        values.addRow ({ idOf (*parameter), parameter->getCurrentValueAsText() + " " + parameter->getLabel() });

    return values.toString();
}

bool HostedParameters::isChoice (const juce::AudioProcessorParameter& parameter)
{
    // A stepped parameter whose lowest value reads as a number stays on the number path. Only
    // discrete parameters with 2 to 1024 steps and a non-numeric first text count as choices.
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

float HostedParameters::indexValue (const juce::AudioProcessorParameter& parameter, const juce::String& id, double index)
{
    const auto count = choicesOf (parameter).size();

    // When count is 0, every index fails and the message says the parameter is not a choice. The
    // clamp keeps the cast to int64 defined for huge values shown in the message.
    if (index < 0.0 || index >= count)
        throw HostError (id + " has no choice with index " + juce::String (static_cast<juce::int64> (std::clamp (index, -1.0e15, 1.0e15)))
                         + (count > 0 ? " (0 to " + juce::String (count - 1) + ")" : juce::String (": not a choice")));

    return normalisedForIndex (parameter, static_cast<int> (index));
}

// A whole number that names no choice is taken as an index.
float HostedParameters::choiceValue (const juce::AudioProcessorParameter& parameter, const juce::String& id,
                                     const juce::String& choice)
{
    const auto choices = choicesOf (parameter);

    // A whole number that is also the exact name of a choice is taken as that name, not as an
    // index.
    if (const auto number = parseNumberText (choice); number && ! choices.contains (choice) && *number == std::floor (*number))
        return indexValue (parameter, id, *number);

    const auto index = choices.indexOf (choice);

    // JUCE 7.0.5's LV2 host names the steps of a long choice wrongly, so names can repeat.
    auto distinct = choices;
    distinct.removeDuplicates (false);

    // This check runs before the not-found check. So while names repeat, any name is refused,
    // whether it is found or not.
    if (distinct.size() != choices.size())
        throw HostError ("the host names the choices of " + id + " ambiguously in this format; give its index instead");

    if (index < 0)
        throw HostError ("\"" + choice + "\" is not a choice of " + id + ": " + choices.joinIntoString (", "));

    return normalisedForIndex (parameter, index);
}

// Out-of-range values are refused rather than left to the plug-in's silent clamping.
float HostedParameters::numberValue (const juce::AudioProcessorParameter& parameter, const juce::String& id,
                                     const juce::String& text)
{
    const auto value = parseNumberText (text);

    if (! value)
        throw HostError (id + " needs a number, not \"" + text + "\"");

    const auto low = parseNumberText (parameter.getText (0.0f, 1024));
    const auto high = parseNumberText (parameter.getText (1.0f, 1024));

    // The range comes from the texts at both ends, ordered with min and max so it also holds when
    // the text falls as the value rises. If either end text is not numeric, no range check is
    // made.
    if (low && high && (*value < std::min (*low, *high) || *value > std::max (*low, *high)))
        throw HostError (id + " must lie between " + juce::String (*low) + " and " + juce::String (*high));

    // Conversion to a normalised value is left to the parameter's own text parser, given the
    // trimmed text.
    return parameter.getValueForText (text.trim());
}
