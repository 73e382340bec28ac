/*
 * Paints a rotary knob as a filled body, value arcs, a position dot and an outer ring, in that
 * order so each layer draws over the one before. The arc radius and dot size scale with the knob's
 * width, and the slider layout comes from LookAndFeel_V2.
 */
#include "editor/DotKnobLookAndFeel.h"
#include "editor/EditorPalette.h"
#include "editor/KnobPainting.h"

DotKnobLookAndFeel::DotKnobLookAndFeel (juce::Colour bodyColourToUse)
    : bodyColour (bodyColourToUse)
{
    setColour (juce::Slider::thumbColourId, EditorPalette::white);
    setColour (juce::Slider::rotarySliderOutlineColourId, EditorPalette::invisibleWhite);
    setColour (juce::Slider::rotarySliderFillColourId, EditorPalette::invisibleWhite);
}

DotKnobLookAndFeel::~DotKnobLookAndFeel() = default;

void DotKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    using namespace KnobPainting;

    fillBody (g, width, height, bodyColour);

    const auto knob = measureKnob (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, 2.5f);
    // The arcs sit inside the knob radius and the dot just outside it, and both offsets scale with
    // the width.
    strokeArcs (g, slider, knob, knob.radius - (float) width * arcInset, rotaryStartAngle, rotaryEndAngle);
    fillDot (g, slider, knob, knob.radius + 1.0f, (float) width * dotSize);
    drawRing (g, width, height, outlineThickness);
}

juce::Slider::SliderLayout DotKnobLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}
