/*
 * Declares the editor: twenty sliders with their labels and attachments, the algorithm box, three
 * slider looks, the combo look, and the page button with its parameter attachment. The sliders,
 * labels and attachments are plain named members. membersFor reaches them by parameter id and
 * returns them bundled as ControlMembers, and componentFor adds the algorithm box for layout
 * entries.
 */
#pragma once

#include <JuceHeader.h>

#include "editor/ControlTable.h"
#include "editor/DotKnobLookAndFeel.h"
#include "editor/EditorPalette.h"
#include "editor/HorizontalSliderLookAndFeel.h"
#include "editor/LargeKnobLookAndFeel.h"
#include "editor/LayoutTable.h"
#include "editor/TransparentButton.h"
#include "editor/WhiteComboLAF.h"

// Only a reference is taken, for the AudioProcessorEditor base.
class OrvanePlateAudioProcessor;

// The plug-in's fixed 800 x 400 window: two pages of controls over their pictures, tied to the
// parameters. Member order matters: attachments die before their controls, looks before both
// (the destructor takes the looks off the controls first).
class OrvanePlateAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    // valueTreeState is kept as a reference, so the state must outlive the editor.
    OrvanePlateAudioProcessorEditor (OrvanePlateAudioProcessor& owner,
                                     juce::AudioProcessorValueTreeState& valueTreeState);
    ~OrvanePlateAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // References into this editor, valid only while it lives.
    struct ControlMembers
    {
        juce::Slider& slider;
        juce::Label& label;
        std::unique_ptr<SliderAttachment>& attachment;
    };

    void initializeControls();
    void setupKnob (const ControlSpec& spec);
    void setupLinearSlider (const ControlSpec& spec);
    void setupControl (const ControlSpec& spec, juce::LookAndFeel& look, juce::Slider::SliderStyle style);
    void installValueLabelCallbacks (const ControlSpec& spec, juce::Slider& slider, juce::Label& label);
    void applyTypedValue (const ControlSpec& spec, juce::Slider& slider, juce::Label& label,
                          const juce::String& openedEntryText);
    void setupAlgorithmBox();
    void setupPageNavigation();

    // 0 shows the front page; any other value shows the advanced one.
    void setPage (int page);
    void updatePageVisibility();
    void placePageButton();
    void pageNavClicked (juce::RangedAudioParameter& pageParameter);
    void pageParameterChanged (float newValue);

    void setBoundsScaled (juce::Component& component, float x, float y, float width, float height);
    ControlMembers membersFor (const juce::String& parameterId);
    juce::Component& componentFor (const LayoutEntry& entry);

    juce::AudioProcessorValueTreeState& valueTreeState;
    // setPage replaces it with the picture of the page on show, and paint stretches it over the
    // whole window.
    juce::Image background;

    juce::Slider focusStrengthSlider, focusRecoverySlider, preDelaySlider, decaySlider, diffusionSlider,
        colorAirSlider, colorWarmthSlider;
    std::unique_ptr<SliderAttachment> focusStrengthAttachment, focusRecoveryAttachment, preDelayAttachment,
        decayAttachment, diffusionAttachment, colorAirAttachment, colorWarmthAttachment;
    juce::Label focusStrengthLabel, focusRecoveryLabel, preDelayLabel, decayLabel, diffusionLabel, colorAirLabel,
        colorWarmthLabel;

    // The three linear sliders along the front page's bottom row.
    juce::Slider inputGainSlider, mixSlider, outputGainSlider;
    std::unique_ptr<SliderAttachment> inputGainAttachment, mixAttachment, outputGainAttachment;
    juce::Label inputGainLabel, mixLabel, outputGainLabel;

    // On the front page only; its items and parameter come from setupAlgorithmBox.
    juce::ComboBox algorithmBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> algorithmAttachment;

    juce::Slider roomSizeSlider, widthSlider, dampingHiFreqSlider, dampingHiMultSlider, dampingLoFreqSlider,
        dampingLoMultSlider, modRateSlider, modDepthSlider, eqHiCutSlider, eqLoCutSlider;
    std::unique_ptr<SliderAttachment> roomSizeAttachment, widthAttachment, dampingHiFreqAttachment,
        dampingHiMultAttachment, dampingLoFreqAttachment, dampingLoMultAttachment, modRateAttachment,
        modDepthAttachment, eqHiCutAttachment, eqLoCutAttachment;
    juce::Label roomSizeLabel, widthLabel, dampingHiFreqLabel, dampingHiMultLabel, dampingLoFreqLabel,
        dampingLoMultLabel, modRateLabel, modDepthLabel, eqHiCutLabel, eqLoCutLabel;

    // Built once in initializeControls and given to every label.
    juce::Font labelFont;
    HorizontalSliderLookAndFeel horizontalSliderLaf;
    DotKnobLookAndFeel dotKnobLaf { juce::Colour::fromString (EditorPalette::knobBodyText) };
    LargeKnobLookAndFeel largeKnobLaf;
    // Invisible button over the page picture's link; its bounds depend on the page.
    TransparentButton pageNav { "pageNav" };
    // Declared after pageNav and destroyed first; its callback captures this editor.
    std::unique_ptr<juce::ParameterAttachment> pageAttachment;
    // 0 is the front page; setPage keeps it in step with the page parameter.
    int currentPage = 0;
    // Declared after algorithmBox, so it is destroyed first; before that, the destructor takes it
    // off the box and closes any open list.
    WhiteComboLAF whiteComboLaf;
    // False until initializeControls finishes; resized() does nothing before then.
    bool controlsReady = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePlateAudioProcessorEditor)
};
