#pragma once

#include <JuceHeader.h>

// Drawing steps shared by the two rotary knob looks: a filled body, two arcs, a value dot and a ring.
namespace KnobPainting
{
struct KnobGeometry
{
    juce::Point<float> centre;
    float radius;
    float valueAngle;
    float strokeWidth;
};

KnobGeometry measureKnob (int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, float radiusDivisor);

// The body and the ring share one rectangle, inset by one pixel from the component's own origin.
juce::Rectangle<float> bodyArea (int width, int height);

void fillBody (juce::Graphics& g, int width, int height, juce::Colour colour);

// The value arc is left out while the slider (or a parent) is disabled.
void strokeArcs (juce::Graphics& g, juce::Slider& slider, const KnobGeometry& knob, float arcRadius,
                 float rotaryStartAngle, float rotaryEndAngle);

void fillDot (juce::Graphics& g, juce::Slider& slider, const KnobGeometry& knob, float distance, float diameter);

void drawRing (juce::Graphics& g, int width, int height, float thickness);
} // namespace KnobPainting
