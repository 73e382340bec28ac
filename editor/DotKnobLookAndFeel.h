#pragma once

#include <JuceHeader.h>

// A dark disc with a white ring and a value dot that travels just outside the arcs' radius.
class DotKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit DotKnobLookAndFeel (juce::Colour bodyColour);
    ~DotKnobLookAndFeel() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

private:
    juce::Colour bodyColour;
    float outlineThickness = 1.0f;
    float arcInset = 0.1f;
    float dotSize = 0.2f;
};
