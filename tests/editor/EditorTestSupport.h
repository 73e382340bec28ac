#pragma once

#include "processor/OrvanePlateAudioProcessor.h"

#include <gtest/gtest.h>

// Runs the message loop for a while, so posted calls and attachment updates are delivered.
void runMessageLoop (int milliseconds = 30);

bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 8);

// Counts what a host would see of one parameter: gestures and value changes.
struct HostView : private juce::AudioProcessorParameter::Listener
{
    explicit HostView (juce::AudioProcessorParameter& parameterToWatch);
    ~HostView() override;

    int gestureStarts = 0;
    int gestureEnds = 0;
    int valueChanges = 0;

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool gestureIsStarting) override;

    juce::AudioProcessorParameter& parameter;
};

// A processor with its editor opened the way a host opens it, and the editor's parts found
// the way a user sees them: sliders by their parameter ID, each label right after its slider.
class EditorTest : public ::testing::Test
{
protected:
    void TearDown() override;

    void openEditor();
    void closeEditor();

    juce::RangedAudioParameter& parameter (const juce::String& id);
    juce::Slider& slider (const juce::String& id);
    juce::Label& label (const juce::String& id);
    juce::ComboBox& algorithmBox();
    juce::Button& pageNav();

    OrvanePlateAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
