#pragma once

#include <JuceHeader.h>

// The editor's colours, in one place. Each look-and-feel applies its own in its constructor.
namespace EditorPalette
{
inline constexpr const char* knobBodyText = "FF8e0503";
inline constexpr const char* sliderTrackBackgroundText = "FF8a8a8a";

inline const juce::Colour white { 0xffffffff };
inline const juce::Colour invisibleWhite { 0x00ffffff };
inline const juce::Colour black { 0xff000000 };
inline const juce::Colour comboOutline { 0x40000000 };
inline const juce::Colour menuHighlight { 0x26000000 };
} // namespace EditorPalette
