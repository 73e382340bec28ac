/*
 * Draws the editor's linear sliders: a grey background track, a white value track over it and a
 * round white thumb. Bar-style sliders are handed to drawBar, which fills a plain rectangle
 * instead. drawLinearSlider picks the value track's ends by slider style, and draws the thumb for
 * every style except the two-value ones.
 */
#include "editor/HorizontalSliderLookAndFeel.h"
#include "editor/EditorPalette.h"

namespace
{
// Line width shared by the background and value tracks; with rounded caps, each end reaches 1 px
// past its end point.
constexpr float trackThickness = 2.0f;
// Fixed for every slider, whatever its size.
constexpr int thumbRadius = 15;

bool isTwoValue (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
}

bool isThreeValue (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::ThreeValueVertical;
}

// One straight segment with rounded caps. It is drawn twice per slider, background first, so the
// value track lies on top.
void strokeTrack (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, juce::Colour colour)
{
    juce::Path track;
    track.startNewSubPath (from);
    track.lineTo (to);
    g.setColour (colour);
    g.strokePath (track, { trackThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}
} // namespace

HorizontalSliderLookAndFeel::HorizontalSliderLookAndFeel()
{
    setColour (juce::Slider::thumbColourId, EditorPalette::white);
    setColour (juce::Slider::backgroundColourId, juce::Colour::fromString (EditorPalette::sliderTrackBackgroundText));
    setColour (juce::Slider::trackColourId, EditorPalette::white);
}

HorizontalSliderLookAndFeel::~HorizontalSliderLookAndFeel() = default;

void HorizontalSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float minSliderPos, float maxSliderPos,
                                                    juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (slider.isBar())
    {
        // Bar styles get no track or thumb.
        drawBar (g, x, y, width, height, sliderPos, style, slider);
        return;
    }

    const auto horizontal = slider.isHorizontal();
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    // Horizontal tracks run left to right at mid-height. Vertical ones run bottom to top at
    // mid-width, so the value fill grows upward from the bottom.
    const auto start = horizontal ? juce::Point<float> (fx, fy + fh * 0.5f) : juce::Point<float> (fx + fw * 0.5f, fy + fh);
    const auto end = horizontal ? juce::Point<float> (fx + fw, start.y) : juce::Point<float> (start.x, fy);

    // The multi-value points are measured from the area's own edge, without x or y.
    const auto pointAt = [&] (float position) {
        return horizontal ? juce::Point<float> (position, fh * 0.5f) : juce::Point<float> (fw * 0.5f, position);
    };
    const auto valuePoint = horizontal ? juce::Point<float> (sliderPos, fy + fh * 0.5f)
                                       : juce::Point<float> (fx + fw * 0.5f, sliderPos);

    strokeTrack (g, start, end, slider.findColour (juce::Slider::backgroundColourId));

    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    // Value track: between the two outer thumbs for two-value styles, from the minimum thumb to
    // the middle one for three-value styles, and otherwise from the track start to the value.
    if (isTwoValue (style))
        strokeTrack (g, pointAt (minSliderPos), pointAt (maxSliderPos), trackColour);
    else if (isThreeValue (style))
        strokeTrack (g, pointAt (minSliderPos), pointAt (sliderPos), trackColour);
    else
        strokeTrack (g, start, valuePoint, trackColour);

    if (isTwoValue (style))
        return;

    const auto thumbCentre = isThreeValue (style) ? pointAt (sliderPos) : valuePoint;
    // The 15 returned as a radius is used as the full diameter, so the thumb is 15 px across.
    const auto thumbDiameter = (float) getSliderThumbRadius (slider);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (thumbCentre.x - thumbDiameter * 0.5f, thumbCentre.y - thumbDiameter * 0.5f,
                   thumbDiameter, thumbDiameter);
}

void HorizontalSliderLookAndFeel::drawBar (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    // Horizontal bars fill from the left edge to sliderPos, inset half a pixel top and bottom.
    // Vertical bars fill from sliderPos down to the bottom: y = 0, height = 100 and sliderPos = 30
    // give a 70 px tall fill.
    if (slider.isHorizontal())
        g.fillRect (juce::Rectangle<float> (fx, fy + 0.5f, sliderPos - fx, fh - 1.0f));
    else
        g.fillRect (juce::Rectangle<float> (fx + 0.5f, sliderPos, fw - 1.0f, fh - sliderPos + fy));

   #if JUCE_MAJOR_VERSION >= 8
    drawLinearSliderOutline (g, x, y, width, height, style, slider);
   #else
    juce::ignoreUnused (style); // JUCE 7 draws no outline around a bar
   #endif
}

int HorizontalSliderLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return thumbRadius;
}

juce::Slider::SliderLayout HorizontalSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // Calls the LookAndFeel_V2 version by qualified name, so any override of it between V2 and V4
    // is passed over.
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}
