/*
 * Holds the shared constants the page pictures are drawn with: the page size, colours as ARGB
 * values, corner and type sizes with their kerning, and the knob sweep. Each is an inline constant
 * in one namespace, so every file that includes it sees one definition.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours and type sizes of the page pictures, in design pixels (1600 x 800).
namespace ArtworkStyle
{
inline constexpr int pageWidth = 1600;
inline constexpr int pageHeight = 800;

inline const juce::Colour backgroundTop { 0xff1c1e23 };
inline const juce::Colour backgroundBottom { 0xff0c0d10 };
inline const juce::Colour headerShade { 0xff121317 };
inline const juce::Colour hairline { 0xff2b2e35 };
inline const juce::Colour panelTop { 0xff23262c };
inline const juce::Colour panelBottom { 0xff17191d };
inline const juce::Colour panelBorder { 0xff34383f };
// Its alpha is 0x0f, about 6 percent, so this white only lightens whatever lies beneath it.
inline const juce::Colour panelHighlight { 0x0fffffff };
inline const juce::Colour captionText { 0xffb9bec8 };
inline const juce::Colour mutedText { 0xff8d929c };
inline const juce::Colour titleText { 0xfff2f2f2 };
inline const juce::Colour accent { 0xffdb4a36 };
inline const juce::Colour accentDeep { 0xff8e0503 };
inline const juce::Colour tick { 0xff4d525c };
inline const juce::Colour tickMajor { 0xff8a8f99 };
inline const juce::Colour knobWell { 0xff0a0b0d };
inline const juce::Colour linkOutline { 0xff3b3f48 };

inline constexpr float panelCornerSize = 18.0f;
inline constexpr float captionHeight = 27.0f;
inline constexpr float captionKerning = 0.32f;
inline constexpr float titleHeight = 66.0f;
inline constexpr float titleKerning = 0.42f;
inline constexpr float subtitleHeight = 26.0f;
inline constexpr float subtitleKerning = 0.5f;
inline constexpr float smallTextHeight = 22.0f;

// A rotary knob sweeps from 1.2 pi to 2.8 pi, 0 pointing up.
inline constexpr float rotaryStart = 1.2f * juce::MathConstants<float>::pi;
// The sweep spans 1.6 pi, 288 degrees, from 216 to 504 (that is, 144) degrees, leaving a 72-degree
// gap centred on the bottom.
inline constexpr float rotaryEnd = 2.8f * juce::MathConstants<float>::pi;
} // namespace ArtworkStyle
