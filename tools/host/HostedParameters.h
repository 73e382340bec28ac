#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The hosted plug-in's parameters under the plug-in's own string IDs, set in plain values.
class HostedParameters
{
public:
    explicit HostedParameters (juce::AudioPluginInstance& plugin);

    // In host order; a bypass parameter the plug-in format adds is left out.
    const juce::Array<juce::AudioProcessorParameter*>& all() const noexcept { return parameters; }
    juce::String idOf (const juce::AudioProcessorParameter& parameter) const;
    juce::AudioProcessorParameter& find (const juce::String& id) const;

    // A choice by its text or its index, any other parameter by a number in its units ("2.5" for 2.5 s).
    void setValue (const juce::String& id, const juce::String& text);
    void setChoiceIndex (const juce::String& id, int index);

    // What setValue would set, checked the same way, without setting it.
    float normalisedValueFor (const juce::String& id, const juce::String& text) const;

    // One row per parameter: its ID, and its value as the host holds it, in the plug-in's words.
    juce::String valueTable() const;

    static bool isChoice (const juce::AudioProcessorParameter& parameter);
    static juce::StringArray choicesOf (const juce::AudioProcessorParameter& parameter);

private:
    static float choiceValue (const juce::AudioProcessorParameter& parameter, const juce::String& id, const juce::String& choice);
    static float numberValue (const juce::AudioProcessorParameter& parameter, const juce::String& id, const juce::String& text);
    static float indexValue (const juce::AudioProcessorParameter& parameter, const juce::String& id, double index);

    juce::Array<juce::AudioProcessorParameter*> parameters;
    juce::StringArray ids;
};
