/*
 * Paints the large knob with the shared KnobPainting steps, in the order body, arcs, dot, ring, so
 * the ring stays on top.
 */
#include "editor/LargeKnobLookAndFeel.h"
#include "editor/EditorPalette.h"
#include "editor/KnobPainting.h"

LargeKnobLookAndFeel::LargeKnobLookAndFeel()
{
    setColour (juce::Slider::thumbColourId, EditorPalette::white);
    // Both arc colours are fully transparent, so the arcs are stroked but do not show; the dot
    // alone marks the value.
    setColour (juce::Slider::rotarySliderOutlineColourId, EditorPalette::invisibleWhite);
    setColour (juce::Slider::rotarySliderFillColourId, EditorPalette::invisibleWhite);
}

LargeKnobLookAndFeel::~LargeKnobLookAndFeel() = default;

void LargeKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    using namespace KnobPainting;

    fillBody (g, width, height, juce::Colour::fromString (EditorPalette::knobBodyText));

    const auto knob = measureKnob (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, 2.2f);
    // Pulls the arc in by half its stroke, so the stroke's outer edge sits on the radius. A 145 px
    // knob gives radius about 56.8, stroke 8, arc radius 52.8 and a 16 px dot.
    const auto arcRadius = knob.radius - knob.strokeWidth * 0.5f;
    strokeArcs (g, slider, knob, arcRadius, rotaryStartAngle, rotaryEndAngle);
    fillDot (g, slider, knob, arcRadius, 2.0f * knob.strokeWidth);
    drawRing (g, width, height, 1.0f);
}

juce::Slider::SliderLayout LargeKnobLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}
