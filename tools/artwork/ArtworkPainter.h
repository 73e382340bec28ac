#pragma once

#include <juce_graphics/juce_graphics.h>

// Paints the two 1600 x 800 page pictures behind the editor's controls, in design pixels. Panels,
// scales and links are placed from the editor's own layout table, so the art follows the controls.
class ArtworkPainter
{
public:
    explicit ArtworkPainter (juce::Typeface::Ptr typeface);

    juce::Image paintFrontPage() const;
    juce::Image paintAdvancedPage() const;

private:
    juce::Font font (float height, float kerning) const;
    void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                         const juce::Font& textFont, juce::Justification justification) const;

    void paintBackground (juce::Graphics& g) const;
    void paintTitle (juce::Graphics& g, float top, float titleHeight, const juce::String& subtitle) const;
    void paintMaker (juce::Graphics& g, juce::Rectangle<float> area, juce::Justification justification) const;
    void paintPageLink (juce::Graphics& g, bool onFrontPage) const;
    void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption) const;
    void paintKnobSeat (juce::Graphics& g, juce::Rectangle<float> knob) const;
    void paintDecayHalo (juce::Graphics& g, juce::Rectangle<float> knob) const;
    void paintSliderSlot (juce::Graphics& g, juce::Rectangle<float> slider, const juce::String& minText,
                          const juce::String& maxText) const;
    void paintBottomBand (juce::Graphics& g) const;
    void paintKnobSeatsOfPage (juce::Graphics& g, bool frontPage) const;

    juce::Typeface::Ptr typeface;
};
