/*
 * Geometry and paint steps for rotary knobs. measureKnob turns a slider's area and position into a
 * centre, radius, value angle and stroke width, and the other functions paint a body, outline and
 * value arcs, a dot and a ring from it. The body and ring ignore x and y and use only the
 * component's own width and height, while the arcs and dot follow the measured centre.
 */
#include "editor/KnobPainting.h"

namespace KnobPainting
{
namespace
{
// Kept clear on every side; an area narrower than 20 px yields a zero radius.
constexpr float areaMargin = 10.0f;
constexpr float maxStrokeWidth = 8.0f;
// π/2. JUCE arc angles start at twelve o'clock while cos and sin start at three o'clock, so
// fillDot subtracts this to put the dot on the arc's angle.
constexpr float quarterTurn = 1.5707964f;

juce::PathStrokeType arcStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

void strokeArc (juce::Graphics& g, const KnobGeometry& knob, float arcRadius, float fromAngle, float toAngle,
                juce::Colour colour, float strokeWidth)
{
    juce::Path arc;
    arc.addCentredArc (knob.centre.x, knob.centre.y, arcRadius, arcRadius, 0.0f, fromAngle, toAngle, true);
    g.setColour (colour);
    g.strokePath (arc, arcStroke (strokeWidth));
}
} // namespace

KnobGeometry measureKnob (int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, float radiusDivisor)
{
    const auto innerWidth = juce::jmax ((float) width - 2.0f * areaMargin, 0.0f);
    const auto innerHeight = juce::jmax ((float) height - 2.0f * areaMargin, 0.0f);
    // Example: a 53 x 53 area at x = y = 0 with divisor 2.2 gives inner 33, radius 15, stroke
    // width min(7.5, 8) = 7.5 and centre (26.5, 26.5).
    const auto radius = juce::jmin (innerWidth, innerHeight) / radiusDivisor;

    return { { innerWidth * 0.5f + ((float) x + areaMargin), innerHeight * 0.5f + ((float) y + areaMargin) },
             radius,
             (rotaryEndAngle - rotaryStartAngle) * sliderPos + rotaryStartAngle,
             juce::jmin (radius * 0.5f, maxStrokeWidth) };
}

juce::Rectangle<float> bodyArea (int width, int height)
{
    return { 1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f };
}

void fillBody (juce::Graphics& g, int width, int height, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (bodyArea (width, height));
}

void strokeArcs (juce::Graphics& g, juce::Slider& slider, const KnobGeometry& knob, float arcRadius,
                 float rotaryStartAngle, float rotaryEndAngle)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    strokeArc (g, knob, arcRadius, rotaryStartAngle, rotaryEndAngle, outline, knob.strokeWidth);

    if (slider.isEnabled())
        strokeArc (g, knob, arcRadius, rotaryStartAngle, knob.valueAngle, fill, knob.strokeWidth);
}

void fillDot (juce::Graphics& g, juce::Slider& slider, const KnobGeometry& knob, float distance, float diameter)
{
    const auto dotCentre = knob.centre.translated (distance * std::cos (knob.valueAngle - quarterTurn),
                                                   distance * std::sin (knob.valueAngle - quarterTurn));
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (dotCentre));
}

void drawRing (juce::Graphics& g, int width, int height, float thickness)
{
    g.setColour (juce::Colours::white);
    g.drawEllipse (bodyArea (width, height), thickness);
}
} // namespace KnobPainting
